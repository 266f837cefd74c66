// Helpers of the driver's tests.
#include "driver/testing/DriverPrinter.h"

#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

namespace driver::testing {

// Sets up a printer on the test driver, prints through it, and turns both the expected drawing and
// the captured output into images of one pixel form. A test installs the driver printer, prints,
// fetches the port's bytes and passes them through ParseStream and StreamPageImage; ReferencePage
// gives the picture to compare with. The drawing code of the test page is shared between a printer
// context and the reference bitmap, with just the text step swapped.
std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string text = path;
  // Keeps the text through the last backslash: "C:\t\a.exe" gives "C:\t\". Without a backslash,
  // npos + 1 wraps to 0 and the result is empty.
  return text.substr(0, text.find_last_of('\\') + 1);
}

std::string DriverFolder3() {
  char directory[MAX_PATH] = {};
  DWORD needed = 0;
  GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory), sizeof directory, &needed);
  const std::string folder = std::string(directory) + "\\3\\";
  // Creates the path one level at a time, since CreateDirectoryA makes only the last folder of a
  // path. The search starts at 3 to skip the root "C:\", and the trailing backslash makes the "3"
  // folder itself part of the walk. Results are ignored because folders that exist already also
  // report failure.
  for (std::size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1))
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
  return folder;
}

bool AddInterfaceLibrary() {
  const std::string program = ProgramFolder();
  const std::string driverPath = program + "PNQTDR5C.dll";
  const std::string configPath = program + "PNQTUI5C.dll";
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<LPSTR>(kDriverName);
  driver.pDriverPath = const_cast<LPSTR>(driverPath.c_str());
  driver.pConfigFile = const_cast<LPSTR>(configPath.c_str());
  if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver))) return false;
  // The model library takes the file name PNQTPCFG.so in the driver folder; FALSE lets the copy
  // replace a file already there.
  return CopyFileA((program + "PNQTPDMR.so").c_str(), (DriverFolder3() + "PNQTPCFG.so").c_str(), FALSE) != FALSE;
}

bool InstallDriverPrinter(const std::string& printer, const std::string& port, const std::string& doraTitle) {
  const std::string program = ProgramFolder();
  const std::string driverPath = program + "PNQTDR5C.dll";
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<LPSTR>(kDriverName);
  driver.pDriverPath = const_cast<LPSTR>(driverPath.c_str());
  if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver))) return false;
  // The configuration library is renamed on the way, from its own prefix to the driver's.
  if (!CopyFileA((program + "wxhdcfg.so").c_str(), (DriverFolder3() + "PNQTcfg.so").c_str(), FALSE)) return false;
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<LPSTR>(printer.c_str());
  info.pPortName = const_cast<LPSTR>(port.c_str());
  info.pDriverName = const_cast<LPSTR>(kDriverName);
  HANDLE handle = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!handle) return false;
  // The size counts the terminating null, so an empty title is stored as one byte rather than as
  // no data.
  const DWORD result = SetPrinterDataA(handle, const_cast<LPSTR>("DORA TITLE"), REG_SZ,
                                       reinterpret_cast<LPBYTE>(const_cast<char*>(doraTitle.c_str())),
                                       static_cast<DWORD>(doraTitle.size() + 1));
  ClosePrinter(handle);
  return result == ERROR_SUCCESS;
}

bool InstallTestMonitorPort(const std::string& port) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\PNQTtmon", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  // The value holds a single port name, so a second call replaces the port of the first. It is
  // written before the monitor is added, so it is already in place when the monitor's library
  // loads.
  RegSetValueExA(key, "Ports", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                 static_cast<DWORD>(port.size() + 1));
  RegCloseKey(key);
  MONITOR_INFO_2A monitor{const_cast<LPSTR>("Test Port Monitor"), nullptr, const_cast<LPSTR>("PNQTtmon.dll")};
  return AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor)) != FALSE;
}

std::vector<BYTE> TestMonitorOutput(const std::string& port) {
  // The port name is used unchanged as the file name, under the platform's root folder on the
  // host.
  return platform::testing::hostFileBytes<std::vector<BYTE>>(platform::rootPath() + "/tmon/" + port + ".out");
}

BlockPage PrintBlockPage(const std::string& printer, const DriverDevmode* devmode, DWORD bound) {
  BlockPage page;
  // The narrow call takes the narrow record.
  const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(devmode);
  HDC dc = CreateDCA("WINSPOOL", printer.c_str(), nullptr,
                     devmode ? reinterpret_cast<const DEVMODEA*>(narrowSettings.data()) : nullptr);
  if (!dc) return page;
  page.width = GetDeviceCaps(dc, HORZRES);
  page.height = GetDeviceCaps(dc, VERTRES);
  page.resolution = GetDeviceCaps(dc, LOGPIXELSX);
  // Right and bottom are exclusive: a page of 1000 x 1500 gives the block (100, 150) to (200,
  // 300).
  page.block = RECT{page.width / 10, page.height / 10, page.width / 5, page.height / 5};
  const RECT& block = page.block;
  DOCINFOA doc{sizeof(DOCINFOA), "Block page", nullptr, nullptr, 0};
  // The chain stops at the first call that fails, so EndDoc is reached only when the page was
  // drawn and ended.
  const bool drawn = StartDocA(dc, &doc) > 0 && StartPage(dc) > 0 &&
                     PatBlt(dc, block.left, block.top, block.right - block.left, block.bottom - block.top, BLACKNESS) &&
                     EndPage(dc) > 0 && EndDoc(dc) > 0;
  DeleteDC(dc);
  if (!drawn) return page;
  // The job is found as the highest id on the printer, not from StartDocA, so nothing else may
  // print there at the same time.
  page.job = NewestJob(printer);
  // A job that ends without the printed bit, or does not end within the bound, leaves printed
  // false; the status is kept for the test to look at.
  page.printed = page.job && platform::spooler::waitForJobEnd(page.job, bound, page.status) &&
                 (page.status & JOB_STATUS_PRINTED);
  return page;
}

DWORD NewestJob(const std::string& printer) {
  HANDLE handle = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &handle, nullptr)) return 0;
  DWORD needed = 0;
  DWORD returned = 0;
  // The first call has no buffer and only asks for the size. If the queue grows before the second
  // call, that call can fail and the answer is 0, as for an empty queue.
  EnumJobsA(handle, 0, 1000, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed ? needed : 1);
  DWORD newest = 0;
  if (needed && EnumJobsA(handle, 0, 1000, 1, buffer.data(), needed, &needed, &returned)) {
    const auto* jobs = reinterpret_cast<const JOB_INFO_1A*>(buffer.data());
    // Takes the largest id instead of the last entry, because the list follows queue order, which
    // need not be the order of creation.
    for (DWORD i = 0; i < returned; ++i) newest = std::max(newest, jobs[i].JobId);
  }
  ClosePrinter(handle);
  return newest;
}

namespace {

// Draws a line of text in the selected font at (x, y) (top left).
using TextDrawing = std::function<void(HDC dc, const LOGFONTA& font, int x, int y, const char* text)>;

// Draws everything in proportion to the area, so one routine serves different resolutions. The
// text goes through drawText with the font's description, since the reference page needs that to
// build an engine font.
void drawTestPage(HDC dc, int width, int height, const TextDrawing& drawText) {
  HPEN pen = CreatePen(PS_SOLID, std::max(1, width / 200), RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The right ends step further than the left ones, so the lines fan out: at height 1200 they
  // start 30 apart and end 40 apart.
  for (int i = 0; i < 8; ++i) {
    MoveToEx(dc, width / 20, height / 20 + i * height / 40, nullptr);
    LineTo(dc, width - width / 20, height / 10 + i * height / 30);
  }
  HBRUSH red = CreateSolidBrush(RGB(220, 30, 30));
  HGDIOBJ oldBrush = SelectObject(dc, red);
  Rectangle(dc, width / 10, height / 3, width / 2, height / 2);
  HBRUSH blue = CreateSolidBrush(RGB(20, 60, 200));
  SelectObject(dc, blue);
  Ellipse(dc, width / 2, height / 3, width - width / 10, height / 2 + height / 10);
  LOGFONTA description{};
  // A negative height asks for the character height without internal leading; at least 8 keeps the
  // text legible on small areas.
  description.lfHeight = -std::max(8, height / 25);
  description.lfWeight = 700;
  std::strcpy(description.lfFaceName, "DejaVu Sans");
  HFONT font = CreateFontIndirectA(&description);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 120, 0));
  drawText(dc, description, width / 10, height * 6 / 10, "Printed through the driver");
  // A small colour bitmap, stretched.
  std::uint32_t bits[16 * 16];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      bits[y * 16 + x] = (static_cast<std::uint32_t>(x * 16) << 16) | (static_cast<std::uint32_t>(y * 16) << 8) | 0x80;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 16;
  // The negative height marks the rows as top-down, matching the order in which bits was filled.
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(dc, width / 10, height * 7 / 10, width / 3, height / 5, 0, 0, 16, 16, bits, &info, DIB_RGB_COLORS,
                SRCCOPY);
  // The original objects go back in first, because a pen, brush or font must not be deleted while
  // selected. The red brush was already replaced by the blue one, so oldBrush covers both.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(font);
  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(pen);
}

}  // namespace

void DrawTestPage(HDC dc, int width, int height) {
  drawTestPage(dc, width, height, [](HDC dc, const LOGFONTA&, int x, int y, const char* text) {
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
  });
}

PageImage ReferencePage(int width, int height) {
  PageImage page;
  page.width = width;
  page.height = height;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = platform::createTopDownBitmap(width, height, &bits);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Sets each pixel to white, the paper colour that StreamPageImage also starts from.
  std::memset(bits, 0xFF, static_cast<std::size_t>(width) * height * 4);
  // The driver takes the text's glyphs as outlines: the graphics engine
  // fills them at the places a printer context gives them.
  drawTestPage(dc, width, height, [&](HDC dc, const LOGFONTA& description, int x, int y, const char* text) {
    // The engine writes straight into the bitmap's memory, so batched GDI drawing has to reach it
    // first.
    GdiFlush();
    using namespace platform::gdi::engine;
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    std::u16string characters;
    std::vector<POINTL> origins;
    for (int i = 0; text[i]; ++i) {
      SIZE before{};
      // The extent of the first i characters is the offset of character i, so the first one starts
      // exactly at x.
      GetTextExtentPoint32A(dc, text, i, &before);
      characters.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
      // TextOutA was given the top of the text, while glyph origins lie on the baseline, hence the
      // added ascent.
      origins.push_back(POINTL{x + before.cx, y + metrics.tmAscent});
    }
    StringObject string(characters, origins);
    FontObject font(description, std::labs(description.lfHeight));
    font.glyphMode = FO_PATHOBJ;
    BrushObject colour(GetTextColor(dc));
    // Wraps the same pixel memory in a second surface, so the engine's glyphs land in the picture
    // GDI has drawn. Its row length is width * 4 bytes, and it is deleted before the bitmap that
    // owns the memory.
    HBITMAP surface = EngCreateBitmap(SIZEL{width, height}, width * 4, BMF_32BPP, BMF_TOPDOWN, bits);
    SURFOBJ* object = EngLockSurface(reinterpret_cast<HSURF>(surface));
    // The low byte of the mix paints the glyphs in the brush colour; the high byte leaves the
    // background untouched.
    EngTextOut(object, &string, &font, nullptr, nullptr, nullptr, &colour, nullptr, nullptr,
               static_cast<MIX>(R2_COPYPEN | (R2_NOP << 8)));
    EngUnlockSurface(object);
    EngDeleteSurface(reinterpret_cast<HSURF>(surface));
  });
  GdiFlush();
  page.pixels.resize(static_cast<std::size_t>(width) * height);
  const auto* source = static_cast<const std::uint32_t*>(bits);
  // Drops the unused top byte, so that white compares equal to the 0xFFFFFF of StreamPageImage.
  for (std::size_t i = 0; i < page.pixels.size(); ++i) page.pixels[i] = source[i] & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return page;
}

namespace {

// A forward cursor over the stream's bytes. A read that would pass the end returns false and
// leaves the position alone. It keeps a reference, so the vector must outlive it.
class Reader {
 public:
  explicit Reader(const std::vector<BYTE>& bytes) : bytes_(bytes) {}
  bool tag(std::string& text) {
    if (at_ + 4 > bytes_.size()) return false;
    text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), 4);
    at_ += 4;
    return true;
  }
  bool value(DWORD& out) {
    if (at_ + 4 > bytes_.size()) return false;
    out = 0;
    // Values are little-endian: the bytes 2C 01 00 00 give 300.
    for (int i = 0; i < 4; ++i) out |= static_cast<DWORD>(bytes_[at_ + i]) << (8 * i);
    at_ += 4;
    return true;
  }
  bool data(std::size_t size, std::vector<BYTE>& out) {
    if (at_ + size > bytes_.size()) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
    at_ += size;
    return true;
  }
  bool done() const { return at_ == bytes_.size(); }
  // Compares what is left without moving on; extra or missing bytes make it false.
  bool rest(const std::vector<BYTE>& expected) const {
    return bytes_.size() - at_ == expected.size() &&
           std::equal(expected.begin(), expected.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at_));
  }

 private:
  const std::vector<BYTE>& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

// Reads tagged records until the document's end or the first record that is cut short, misplaced
// or unknown. What was read up to there is returned with complete still false, so a test can look
// at a broken stream too.
Stream ParseStream(const std::vector<BYTE>& bytes) {
  Stream stream;
  Reader reader(bytes);
  std::string tag;
  while (reader.tag(tag)) {
    if (tag == "RVKJ") {
      if (!reader.value(stream.basePrinter)) return stream;
    } else if (tag == "PAGE") {
      StreamPage page;
      if (!reader.value(page.width) || !reader.value(page.height) || !reader.value(page.resolution) ||
          !reader.value(page.media) || !reader.value(page.printQuality))
        return stream;
      stream.pages.push_back(page);
    } else if (tag == "LINE") {
      DWORD line = 0;
      DWORD first = 0;
      DWORD count = 0;
      std::vector<BYTE> pixels;
      // A pixel takes three bytes, so a count of 10 reads 30. The record's fields are consumed
      // before the check that a page exists.
      if (!reader.value(line) || !reader.value(first) || !reader.value(count) || !reader.data(count * 3, pixels) ||
          stream.pages.empty())
        return stream;
      // A line number sent twice on one page keeps the later content.
      stream.pages.back().lines[line] = {first, std::move(pixels)};
    } else if (tag == "ENDP") {
      if (stream.pages.empty() || !reader.value(stream.pages.back().linesSent)) return stream;
    } else if (tag == "ENDD") {
      if (!reader.value(stream.cancelled)) return stream;
      // The document counts as complete only if exactly these eight bytes follow the last record,
      // with nothing after them.
      stream.complete = reader.rest({0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC});
      return stream;
    } else {
      return stream;
    }
  }
  return stream;
}

PageImage StreamPageImage(const StreamPage& page, int width, int height, bool landscape) {
  PageImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * height, 0xFFFFFF);
  for (const auto& [line, content] : page.lines) {
    const auto& [first, pixels] = content;
    for (std::size_t i = 0; i < pixels.size() / 3; ++i) {
      // The stream holds blue first: the bytes 10 20 30 become the pixel 0x302010.
      const std::uint32_t pixel = (static_cast<std::uint32_t>(pixels[i * 3 + 2]) << 16) |
                                  (static_cast<std::uint32_t>(pixels[i * 3 + 1]) << 8) | pixels[i * 3];
      const long k = static_cast<long>(first + i);
      long x = 0;
      long y = 0;
      if (landscape) {
        x = static_cast<long>(line);
        // The first pixel of a landscape line is at the bottom: with height 100, k = 0 goes to row
        // 99 and k = 99 to row 0.
        y = height - 1 - k;
      } else {
        x = k;
        y = static_cast<long>(line);
      }
      // Pixels outside the requested size are dropped, so the image may be smaller than the page
      // sent.
      if (x >= 0 && x < width && y >= 0 && y < height) image.pixels[static_cast<std::size_t>(y) * width + x] = pixel;
    }
  }
  return image;
}

}  // namespace driver::testing
