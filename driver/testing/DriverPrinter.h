// Helpers of the driver's tests: installing the rendering library as a
// printer's driver, drawing a test page, and reading back the print
// engine double's data stream as page images.
#pragma once

#include "driver/common/DriverDevmode.h"
#include "platform/base/base.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace driver::testing {

inline constexpr const char* kDriverName = "PNQT Test Driver";

// The program folder's Windows path, with its backslash.
std::string ProgramFolder();
// The driver folder's "\3\" (made when missing), with its backslash.
std::string DriverFolder3();

// Records the rendering library of the program folder as the driver
// kDriverName, puts the edition's configuration library into the driver
// folder under the driver's prefix, and adds the printer on `port` with
// its "DORA TITLE" printer data (empty: no job-status window).
bool InstallDriverPrinter(const std::string& printer, const std::string& port, const std::string& doraTitle = "");

// Gives the driver kDriverName its interface library as its configuration
// file (which completes an application's settings, as on an installed
// system) and, for its model, the one whose quality ids are the center's
// (DMRES values).
bool AddInterfaceLibrary();

// Registers the spooler's test monitor with one port.
bool InstallTestMonitorPort(const std::string& port);
// What the test monitor received on the port.
std::vector<BYTE> TestMonitorOutput(const std::string& port);

// The id of the newest job of the printer, 0 when none.
DWORD NewestJob(const std::string& printer);

// One page with a black block from a tenth to a fifth of the page's width
// and height, printed on the printer with the devmode (none: the printer's
// own settings); the job waited for until it ends (within `bound`
// milliseconds).
struct BlockPage {
  bool printed = false;  // the document was made and its job ended printed
  int width = 0;         // the page's size and resolution, as the context had them
  int height = 0;
  int resolution = 0;
  RECT block{};
  DWORD job = 0;
  DWORD status = 0;
};
BlockPage PrintBlockPage(const std::string& printer, const DriverDevmode* devmode, DWORD bound);

// A test page: lines, shapes, text and a bitmap, scaled to the area.
void DrawTestPage(HDC dc, int width, int height);

// A page as 32-bit pixels (0x00RRGGBB), white where nothing was drawn.
struct PageImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// The page drawn into a bitmap by the drawing module, its text as the
// rendering library has it drawn: filled glyph outlines.
PageImage ReferencePage(int width, int height);

// The engine double's stream, parsed.
struct StreamPage {
  DWORD width = 0;
  DWORD height = 0;
  DWORD resolution = 0;
  DWORD media = 0;
  DWORD printQuality = 0;  // the engine's output quality: 1 draft, 2 normal, 3 best, 4 most
  DWORD linesSent = 0;
  // Line number -> (first pixel, pixels blue-green-red).
  std::map<DWORD, std::pair<DWORD, std::vector<BYTE>>> lines;
};
struct Stream {
  bool complete = false;  // every record whole and the document ended
  DWORD basePrinter = 0;
  DWORD cancelled = 0;
  std::vector<StreamPage> pages;
};
Stream ParseStream(const std::vector<BYTE>& bytes);
// The page as the device would print it: portrait lines are rows; landscape
// lines are columns from left to right, each from the bottom up.
PageImage StreamPageImage(const StreamPage& page, int width, int height, bool landscape);

// Black and white as the one-bit band sees a pixel.
inline bool IsDark(std::uint32_t pixel) {
  const int red = (pixel >> 16) & 0xFF;
  const int green = (pixel >> 8) & 0xFF;
  const int blue = pixel & 0xFF;
  return (red * 30 + green * 59 + blue * 11) / 100 < 128;
}

// The smallest rectangle (right and bottom outside it) around the dark
// pixels of the page's first `rows` rows (all rows when `rows` is negative);
// all -1 when there are none.
struct PageBox {
  int left = -1, top = -1, right = -1, bottom = -1;
};
inline PageBox DarkBox(const PageImage& page, int rows = -1) {
  PageBox box;
  const int last = rows < 0 || rows > page.height ? page.height : rows;
  for (int y = 0; y < last; ++y)
    for (int x = 0; x < page.width; ++x) {
      if (!IsDark(page.at(x, y))) continue;
      if (box.left < 0) box = PageBox{x, y, x + 1, y + 1};
      box.left = x < box.left ? x : box.left;
      box.right = x + 1 > box.right ? x + 1 : box.right;
      box.bottom = y + 1;
    }
  return box;
}

}  // namespace driver::testing
