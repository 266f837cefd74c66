// A printer of the layer's spooler whose driver is a test double
// (pnqttdrv), for the code that asks a printer what it offers: the double
// is both the driver's interface library (DeviceCapabilitiesA with DC_PAPERS,
// DocumentPropertiesA) and its rendering library (printer contexts), and it
// answers from the paper table and resolution the test gives, kept as the
// printer's data. A paper's context has the paper's metrics; a paper whose
// printable size is 0 cannot have a context (the engine refuses it), and the
// data value "TestRefuseSettings" set to 1 makes DocumentPropertiesA fail.
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

namespace ui::testing {

// One paper of the double's table, in device pixels; stored as it is in the
// printer's data value "TestPapers".
struct DoublePaper {
  WORD code;
  WORD reserved;
  LONG physicalWidth;
  LONG physicalHeight;
  LONG offsetX;
  LONG offsetY;
  LONG printableWidth;
  LONG printableHeight;
};
static_assert(sizeof(DoublePaper) == 28);

// The printer data values the double reads.
inline constexpr const char* kDoublePapers = "TestPapers";
inline constexpr const char* kDoubleResolution = "TestResolution";  // two DWORDs: x and y dots per inch
inline constexpr const char* kDoubleRefuseSettings = "TestRefuseSettings";

// The pages the double's printers received, one line each in this file of
// the root: printer, paper code, dmColor, the paper's physical width and
// height (device pixels), x and y dots per inch, tab-separated.
inline constexpr const char* kDoublePagesLog = "printer-double-pages.log";

// Installs the printer `name` on the port "LPT1:" with the double as its
// driver ("PNQT Double Driver"), answering `papers` at `dpiX` by `dpiY`.
bool InstallDoublePrinter(const std::string& name, const std::vector<DoublePaper>& papers, DWORD dpiX, DWORD dpiY);

// Gives a printer of the double (whatever its driver's name) its paper
// table and resolution.
bool SetDoublePapers(const std::string& printer, const std::vector<DoublePaper>& papers, DWORD dpiX, DWORD dpiY);

// Sets a DWORD value of the printer's data.
bool SetPrinterNumber(const std::string& printer, const char* value, DWORD number);

}  // namespace ui::testing
