#include "ui/utility/postinstall/CInstallBackendCartPage2.h"

#include "ui/util/CompanionLibrary.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"

IMPLEMENT_DYNAMIC(CInstallBackendCartPage2, CInstallBackendValuePage)

CInstallBackendCartPage2::CInstallBackendCartPage2()
    : CInstallBackendValuePage({kTemplate, true, false, 0x848484}, {{1096, 1132, 0, 14, 7, &ALIGNINFO::iAlign1},
                                                                    {1099, 1135, 0, 14, 7, &ALIGNINFO::iAlign2},
                                                                    {1098, 1134, 0, 20, 10, &ALIGNINFO::iAlign5},
                                                                    {1097, 1133, 0, 20, 10, &ALIGNINFO::iAlign6},
                                                                    {6040, 6041, 0, 4, 2, &ALIGNINFO::iAlign12}}) {}

CInstallBackendCartPage2::~CInstallBackendCartPage2() = default;

UINT CInstallBackendCartPage2::Picture() { return 6381; }

void CInstallBackendCartPage2::Store(CXKUTabDlg& window) {
  ALIGNINFO& record = window.m_AlignInfo;
  StoreValues(record);
  record.iAlign3 = record.iAlign5;
  record.iAlign4 = record.iAlign6;
}

void CInstallBackendCartPage2::ShowHelp() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  // The folder of the loaded library the edition names, from its module
  // handle; the help file is a bare name of that folder.
  CString help = postinstall::Option("IDO_XKU_HELPFILE");
  if (help == "ERROR" || !util::isBareFileName(help)) help = utility::kHelpFileName;
  const CString folder = utility::FolderOfModule(postinstall::Option("IDO_XKU_DLL")).c_str();
  CatsWinHelp(nullptr, folder + help, HELP_CONTEXT, kAlignmentHelpContext, window->m_PortInfo.SerialNumber);
}
