// Installing a printer whose driver has both libraries: the rendering
// library as its driver file and the interface library as its
// configuration file, both from the program folder, with the model and
// edition libraries in the driver folder.
#pragma once

#include <string>

namespace driver::testing {

bool InstallInterfacePrinter(const std::string& printer, const std::string& port);

}  // namespace driver::testing
