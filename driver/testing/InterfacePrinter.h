// Installing a printer whose driver has both libraries: the rendering
// library as its driver file and the interface library as its
// configuration file, both from the program folder, with the model and
// edition libraries in the driver folder.
#pragma once

#include "driver/common/DriverDevmode.h"

#include <string>

namespace driver::testing {

bool InstallInterfacePrinter(const std::string& printer, const std::string& port);

// Makes `record` the printer's own settings (SetPrinter level 2), which a
// device context made by the printer's name alone prints with.
bool SetPrintersOwnSettings(const std::string& printer, const DriverDevmode& record);

}  // namespace driver::testing
