// The numbers under which other libraries import the utility library's
// plain functions; the module layer resolves an ordinal through this table.
#include "platform/modules/modules.h"

extern "C" const OrdinalExport PnqtOrdinalExports[] = {{1, "Get32CountryLanguage"},
                                                       {2, "QzvMessageBox"},
                                                       {3, "IsDeviceInstallInProgress"},
                                                       {4, "SetUserDefinedData"},
                                                       {5, "FindDlgWindow"},
                                                       {6, "GetDecimalLangID"},
                                                       {7, "QzvWinHelp"},
                                                       {8, "QzvCatsWinHelp"},
                                                       {9, "CatsWinHelp"},
                                                       {0, nullptr}};
