#include "platform/gdi/gdi.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"
#include "scan/director/ImageForms.h"
#include "scan/director/PackedDib.h"
#include "scan/director/Senders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace scan {

namespace {

// The printer driver's escape that prints the job as a copy: raw, no page
// break between its pages. Its value is the driver's.
constexpr int kFastPathCopyEscape = 0x4003;

// Deletes a printer context once.
class PrinterContext {
 public:
  explicit PrinterContext(HDC dc) : dc_(dc) {}
  ~PrinterContext() {
    if (dc_) DeleteDC(dc_);
  }
  PrinterContext(const PrinterContext&) = delete;
  PrinterContext& operator=(const PrinterContext&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// The part of the image that prints (its rows counted from the top).
platform::DibImage cropped(const platform::DibImage& image, int left, int top, int width, int height) {
  const platform::DibImage whole = rgb24Of(image);
  platform::DibImage part;
  makeImage(width, height, 24, part);
  part.header.biXPelsPerMeter = image.header.biXPelsPerMeter;
  part.header.biYPelsPerMeter = image.header.biYPelsPerMeter;
  const std::size_t inRow = whole.rowBytes();
  const std::size_t outRow = part.rowBytes();
  for (int y = 0; y < height; ++y) {
    const int from = whole.height() - 1 - (top + y);
    const int to = height - 1 - y;
    std::memcpy(part.bits.data() + static_cast<std::size_t>(to) * outRow,
                whole.bits.data() + static_cast<std::size_t>(from) * inRow + static_cast<std::size_t>(left) * 3,
                static_cast<std::size_t>(width) * 3);
  }
  return part;
}

std::string defaultPrinter() {
  char name[MAX_PATH] = {};
  DWORD size = sizeof name;
  return GetDefaultPrinterA(name, &size) ? std::string(name) : std::string();
}

// The record as the printer's driver completes it: a caller that changed
// its public fields (paper, quality, colour) left the driver's own part
// (its quality id, its page geometry) as it was, and the driver brings that
// part in line with them. A record without a driver's part has nothing
// to bring in line and is the driver's to read as it stands. Empty then,
// and when the driver refuses the record.
std::vector<BYTE> driverSettings(HANDLE printer, const std::string& name, const DEVMODEA* given) {
  std::vector<BYTE> merged;
  if (!given || given->dmSize == 0 || given->dmDriverExtra == 0) return merged;
  LPSTR device = const_cast<LPSTR>(name.c_str());
  const LONG size = DocumentPropertiesA(nullptr, printer, device, nullptr, nullptr, 0);
  if (size < static_cast<LONG>(sizeof(DEVMODEA))) return merged;
  // The driver reads a copy, never the buffer it writes.
  std::vector<BYTE> input(static_cast<std::size_t>(given->dmSize) + given->dmDriverExtra);
  std::memcpy(input.data(), given, input.size());
  merged.resize(static_cast<std::size_t>(size));
  if (DocumentPropertiesA(nullptr, printer, device, reinterpret_cast<DEVMODEA*>(merged.data()),
                          reinterpret_cast<DEVMODEA*>(input.data()), DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
    merged.clear();
  return merged;
}

}  // namespace

Placement placeOnPage(const PrintGeometry& page, int imageWidth, int imageHeight, double imageDpiX, double imageDpiY,
                      const SendRecord& record) {
  // The image's own size in the printer's pixels.
  const double naturalWidth = imageWidth * page.dpiX / imageDpiX;
  const double naturalHeight = imageHeight * page.dpiY / imageDpiY;
  const double fitArea = std::min(page.pageWidth / naturalWidth, page.pageHeight / naturalHeight);
  double width = naturalWidth;
  double height = naturalHeight;
  Placement placed;
  placed.sourceWidth = imageWidth;
  placed.sourceHeight = imageHeight;
  const double boxWidth = record.customWidth() * page.dpiX;
  const double boxHeight = record.customHeight() * page.dpiY;
  const bool box = boxWidth >= 1 && boxHeight >= 1;
  switch (record.printSizeMode()) {
    case SC_PRINT_AUTOFIT:
      width = naturalWidth * fitArea;
      height = naturalHeight * fitArea;
      break;
    case SC_PRINT_PERCENTAGE: {
      const int percent = record.printPercentage() > 0 ? std::min(record.printPercentage(), 1000) : 100;
      width = naturalWidth * percent / 100.0;
      height = naturalHeight * percent / 100.0;
      break;
    }
    case SC_PRINT_CUSTOMSIZE:
      if (box) {
        const double scale = std::min(boxWidth / naturalWidth, boxHeight / naturalHeight);
        width = naturalWidth * scale;
        height = naturalHeight * scale;
      }
      break;
    case SC_PRINT_CUSTOMSIZE_CLIP:
      if (box) {
        // Fills the box; the image's middle part that the box shows.
        const double scale = std::max(boxWidth / naturalWidth, boxHeight / naturalHeight);
        width = boxWidth;
        height = boxHeight;
        placed.sourceWidth =
            std::clamp(static_cast<int>(std::lround(imageWidth * boxWidth / (naturalWidth * scale))), 1, imageWidth);
        placed.sourceHeight = std::clamp(
            static_cast<int>(std::lround(imageHeight * boxHeight / (naturalHeight * scale))), 1, imageHeight);
        placed.sourceX = (imageWidth - placed.sourceWidth) / 2;
        placed.sourceY = (imageHeight - placed.sourceHeight) / 2;
      }
      break;
    default:
      if (fitArea < 1) {
        width = naturalWidth * fitArea;
        height = naturalHeight * fitArea;
      }
      break;
  }
  placed.width = std::max(1, static_cast<int>(std::lround(width)));
  placed.height = std::max(1, static_cast<int>(std::lround(height)));
  const int spareX = page.pageWidth - placed.width;
  const int spareY = page.pageHeight - placed.height;
  switch (record.printPosition()) {
    case SC_PRINT_MARGIN_ADJUST:
      placed.x = -page.offsetX;
      placed.y = -page.offsetY;
      break;
    case SC_PRINT_TOP_CENTER:
      placed.x = spareX / 2;
      break;
    case SC_PRINT_TOP_RIGHT:
      placed.x = spareX;
      break;
    case SC_PRINT_CENTER_LEFT:
      placed.y = spareY / 2;
      break;
    case SC_PRINT_CENTER_CENTER:
      placed.x = spareX / 2;
      placed.y = spareY / 2;
      break;
    case SC_PRINT_CENTER_RIGHT:
      placed.x = spareX;
      placed.y = spareY / 2;
      break;
    case SC_PRINT_BOTTOM_LEFT:
      placed.y = spareY;
      break;
    case SC_PRINT_BOTTOM_CENTER:
      placed.x = spareX / 2;
      placed.y = spareY;
      break;
    case SC_PRINT_BOTTOM_RIGHT:
      placed.x = spareX;
      placed.y = spareY;
      break;
    default:
      break;  // top left
  }
  return placed;
}

// Each page on a page of one print job on the record's printer (its
// settings the record's devmode); a copy asks the driver's fast-path copy
// first.
int PrintSender::deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) {
  const bool copy = copy_ || record.fastPathCopy();
  const std::string printer = record.printerName().empty() ? defaultPrinter() : record.printerName();
  if (printer.empty()) return DDS_ERROR_SEND;
  // A context for a name the spooler does not know prints nowhere and
  // still succeeds: the printer must be there.
  HANDLE known = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &known, nullptr)) return DDS_ERROR_SEND;
  const std::vector<BYTE> settings = driverSettings(known, printer, record.devmode());
  ClosePrinter(known);
  Progress progress(record);
  if (!progress.report(0)) return DDS_ERROR_CANCELLED;
  // A record the driver would not complete goes as it stands.
  const DEVMODEA* devmode =
      settings.empty() ? record.devmode() : reinterpret_cast<const DEVMODEA*>(settings.data());
  PrinterContext dc(CreateDCA("WINSPOOL", printer.c_str(), nullptr, devmode));
  if (!dc.get()) return DDS_ERROR_SEND;
  if (copy) {
    const DWORD on = 1;
    // A driver without it prints the copy as any page.
    ExtEscape(dc.get(), kFastPathCopyEscape, sizeof on, reinterpret_cast<LPCSTR>(&on), 0, nullptr);
  }
  PrintGeometry page;
  page.pageWidth = GetDeviceCaps(dc.get(), HORZRES);
  page.pageHeight = GetDeviceCaps(dc.get(), VERTRES);
  page.offsetX = GetDeviceCaps(dc.get(), PHYSICALOFFSETX);
  page.offsetY = GetDeviceCaps(dc.get(), PHYSICALOFFSETY);
  page.paperWidth = GetDeviceCaps(dc.get(), PHYSICALWIDTH);
  page.paperHeight = GetDeviceCaps(dc.get(), PHYSICALHEIGHT);
  page.dpiX = GetDeviceCaps(dc.get(), LOGPIXELSX);
  page.dpiY = GetDeviceCaps(dc.get(), LOGPIXELSY);
  if (page.pageWidth < 1 || page.pageHeight < 1 || page.dpiX < 1 || page.dpiY < 1) return DDS_ERROR_SEND;

  const std::string jobName = record.jobName().empty() ? std::string("Scan") : record.jobName();
  DOCINFOA document{sizeof(DOCINFOA), jobName.c_str(), nullptr, nullptr, 0};
  if (StartDocA(dc.get(), &document) <= 0) return DDS_ERROR_SEND;
  const int count = static_cast<int>(pages.size());
  for (int i = 0; i < count; ++i) {
    const platform::DibImage& image = pages[static_cast<std::size_t>(i)];
    if (!progress.report(90 * i / count)) {
      AbortDoc(dc.get());
      return DDS_ERROR_CANCELLED;
    }
    const Placement placed = placeOnPage(page, image.width(), image.height(), resolutionX(image, kDefaultDpi),
                                         resolutionY(image, kDefaultDpi), record);
    const bool whole = placed.sourceX == 0 && placed.sourceY == 0 && placed.sourceWidth == image.width() &&
                       placed.sourceHeight == image.height();
    platform::DibImage part;
    if (!whole) part = cropped(image, placed.sourceX, placed.sourceY, placed.sourceWidth, placed.sourceHeight);
    const platform::DibImage& drawn = whole ? image : part;
    const std::vector<BYTE> info = platform::bitmapInfoOf(drawn);
    SetStretchBltMode(dc.get(), HALFTONE);
    const bool drawnWell =
        StartPage(dc.get()) > 0 &&
        StretchDIBits(dc.get(), placed.x, placed.y, placed.width, placed.height, 0, 0, drawn.width(), drawn.height(),
                      drawn.bits.data(), reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                      SRCCOPY) > 0 &&
        EndPage(dc.get()) > 0;
    if (!drawnWell) {
      AbortDoc(dc.get());
      return DDS_ERROR_SEND;
    }
  }
  if (EndDoc(dc.get()) <= 0) return DDS_ERROR_SEND;
  progress.finished();
  return DDS_SUCCESS;
}

}  // namespace scan
