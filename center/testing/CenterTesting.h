// What the center's tests share: the edition's configuration library and
// the outside libraries' doubles put where the system finds them (the
// system folder, the printer driver's folder), and printers of a chosen
// driver name on the layer's spooler.
#pragma once

#include <string>

namespace center::testing {

// The root's system folder ("C:\WINDOWS\system32") and the printer driver's
// folder of the NT line below it.
std::string systemFolder();
std::string driverFolder();

// Copies the module `file` (its file name in the program folder, such as
// "pnqtcfg.so") into `folder` of the root; false when it cannot.
bool installModule(const std::string& file, const std::string& folder);

// The edition's configuration library in the system folder, as the
// installation puts it.
bool installConfigLibrary();

// The serial-number double "pnqtCOMx" in the driver folder; it answers the
// root's setting kSerialSetting.
bool installSerialNumberLibrary();
inline constexpr const char* kSerialSetting = "comxserial";

// A printer whose driver has the name `driver` (the interface and
// rendering library being the layer's printer driver double).
bool addPrinter(const std::string& printer, const std::string& driver);

// The edition's product name: item 10001, a blank, item 10000.
inline constexpr const char* kProductName = "DV Sablequist R7430";

}  // namespace center::testing
