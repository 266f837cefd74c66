// The graphics engine's printer contexts: for a printer of the spooler with
// a recorded driver, the engine loads the driver's rendering library from
// the driver folder, enables it and its device, and drives it through each
// document. Pages are drawn by the drawing module into one page bitmap; a
// banding driver then receives the page band by band, each band copied into
// its banding surface in the surface's format.
#include "platform/gdi/engine/Surfaces.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "platform/spooler/spooler.h"

#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace platform::gdi::engine {
namespace {

std::u16string wide(const std::string& text) { return platform::resources::fromAnsi(text); }

class EnginePrinter;
std::mutex sessionsLock;
std::set<EnginePrinter*>& sessions() {
  static auto* table = new std::set<EnginePrinter*>;
  return *table;
}

// A band never exceeds the page: the loop ends after as many bands as the
// page has rows or columns, whatever origins the driver answers.
class EnginePrinter : public PrinterDriverSession {
 public:
  ~EnginePrinter() override {
    {
      std::lock_guard<std::mutex> guard(sessionsLock);
      sessions().erase(this);
    }
    if (inDoc_) endDoc(true);
    if (surface_ && disableSurface_) disableSurface_(pdev_);
    if (pdev_ && disablePdev_) disablePdev_(pdev_);
    if (module_) {
      if (auto disable = function<PFN_DrvDisableDriver>(module_, "DrvDisableDriver")) disable();
      FreeLibrary(module_);
    }
    if (printer_) ClosePrinter(printer_);
  }

  // Null with the last error 0 when the printer has no driver.
  static std::unique_ptr<EnginePrinter> open(const std::string& device, const void* devMode) {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(device.c_str()), &printer, nullptr)) {
      SetLastError(0);
      return nullptr;
    }
    auto session = std::unique_ptr<EnginePrinter>(new EnginePrinter);
    session->printer_ = printer;
    DWORD needed = 0;
    GetPrinterDriverA(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed ? needed : 1);
    if (!needed || !GetPrinterDriverA(printer, nullptr, 2, info.data(), needed, &needed)) {
      SetLastError(0);
      return nullptr;
    }
    const auto* driver = reinterpret_cast<const DRIVER_INFO_2A*>(info.data());
    if (!session->enable(device, driver->pDriverPath, static_cast<const DEVMODEW*>(devMode))) return nullptr;
    std::lock_guard<std::mutex> guard(sessionsLock);
    sessions().insert(session.get());
    return session;
  }

  PrinterPageLayout layout() const override { return layout_; }
  HMODULE driverModule() const override { return module_; }
  bool aborted() const { return aborted_; }

  bool startDoc(const char* documentName) override {
    // The job's datatype is the one the driver spools in (its page journal,
    // or raw printer data).
    std::string datatype = "RAW";
    if (querySpoolType_) {
      WCHAR answer[64] = {};
      if (querySpoolType_(pdev_, answer)) {
        datatype.clear();
        for (int i = 0; i < 63 && answer[i]; ++i) datatype.push_back(answer[i] < 0x80 ? static_cast<char>(answer[i]) : '?');
      }
    }
    DOC_INFO_1A doc{const_cast<LPSTR>(documentName), nullptr, datatype.data()};
    const DWORD job = StartDocPrinterA(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
    if (!job) return false;
    inDoc_ = true;
    aborted_ = false;
    std::u16string name = wide(documentName);
    if (!startDoc_ || !startDoc_(surfaceObject_, name.data(), job)) {
      const DWORD error = GetLastError();
      EndDocPrinter(printer_);
      inDoc_ = false;
      SetLastError(error ? error : ERROR_GEN_FAILURE);
      return false;
    }
    return true;
  }

  bool startPage() override { return startPage_ && startPage_(surfaceObject_); }

  bool endPage(const std::uint8_t* pixels, int width, int height, std::size_t stride) override {
    if (!banding_) {
      copyBand(pixels, width, height, stride, POINTL{0, 0});
      return sendPage_ && sendPage_(surfaceObject_);
    }
    POINTL origin{0, 0};
    if (!startBanding_ || !startBanding_(surfaceObject_, &origin)) return false;
    const long limit = static_cast<long>(width) + height + 2;
    for (long band = 0; band < limit; ++band) {
      if (origin.x == -1 && origin.y == -1) return true;
      copyBand(pixels, width, height, stride, origin);
      if (!nextBand_(surfaceObject_, &origin)) return false;
    }
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }

  bool endDoc(bool abort) override {
    if (!inDoc_) return true;
    if (abort) aborted_ = true;
    const BOOL ended = endDoc_ ? endDoc_(surfaceObject_, abort ? ED_ABORTDOC : 0) : FALSE;
    const DWORD error = GetLastError();
    EndDocPrinter(printer_);
    inDoc_ = false;
    if (!ended) SetLastError(error);
    return ended != FALSE;
  }

 private:
  EnginePrinter() = default;

  template <typename F>
  static F function(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }
  template <typename F>
  F entry(ULONG index) const {
    for (const DRVFN& each : table_)
      if (each.iFunc == index) return reinterpret_cast<F>(each.pfn);
    return nullptr;
  }

  bool enable(const std::string& device, const char* driverPath, const DEVMODEW* devMode) {
    module_ = LoadLibraryA(driverPath);
    if (!module_) return false;
    auto enableDriver = function<PFN_DrvEnableDriver>(module_, "DrvEnableDriver");
    DRVENABLEDATA data{};
    if (!enableDriver || !enableDriver(DDI_DRIVER_VERSION_NT5, sizeof data, &data)) {
      if (!GetLastError()) SetLastError(ERROR_BAD_DRIVER_LEVEL);
      return false;
    }
    table_.assign(data.pdrvfn, data.pdrvfn + data.c);
    auto enablePdev = entry<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV);
    auto completePdev = entry<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV);
    disablePdev_ = entry<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV);
    auto enableSurface = entry<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface);
    disableSurface_ = entry<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface);
    startDoc_ = entry<PFN_DrvStartDoc>(INDEX_DrvStartDoc);
    endDoc_ = entry<PFN_DrvEndDoc>(INDEX_DrvEndDoc);
    startPage_ = entry<PFN_DrvStartPage>(INDEX_DrvStartPage);
    sendPage_ = entry<PFN_DrvSendPage>(INDEX_DrvSendPage);
    startBanding_ = entry<PFN_DrvStartBanding>(INDEX_DrvStartBanding);
    nextBand_ = entry<PFN_DrvNextBand>(INDEX_DrvNextBand);
    querySpoolType_ = entry<PFN_DrvQuerySpoolType>(INDEX_DrvQuerySpoolType);
    if (!enablePdev || !enableSurface) {
      SetLastError(ERROR_BAD_DRIVER_LEVEL);
      return false;
    }
    std::vector<BYTE> info(1024);
    DWORD needed = 0;
    GetPrinterA(printer_, 2, info.data(), static_cast<DWORD>(info.size()), &needed);
    if (needed > info.size()) {
      info.resize(needed);
      GetPrinterA(printer_, 2, info.data(), needed, &needed);
    }
    const char* port = needed ? reinterpret_cast<const PRINTER_INFO_2A*>(info.data())->pPortName : nullptr;
    std::u16string portName = wide(port ? port : "");
    std::u16string deviceName = wide(device);
    GDIINFO gdiInfo{};
    DEVINFO devInfo{};
    SetLastError(0);
    pdev_ = enablePdev(const_cast<DEVMODEW*>(devMode), port ? portName.data() : nullptr, 0, nullptr, sizeof gdiInfo,
                       reinterpret_cast<ULONG*>(&gdiInfo), sizeof devInfo, &devInfo, reinterpret_cast<HDEV>(this),
                       deviceName.data(), printer_);
    if (!pdev_) {
      if (!GetLastError()) SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    if (completePdev) completePdev(pdev_, reinterpret_cast<HDEV>(this));
    surface_ = enableSurface(pdev_);
    if (!surface_) {
      if (!GetLastError()) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    Surface* record = findSurface(surface_);
    if (!record) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    surfaceObject_ = &record->object;
    // The driver's calls on the surface find its device through it.
    surfaceObject_->dhpdev = pdev_;
    banding_ = record->banding;
    if (banding_ && !nextBand_) {
      SetLastError(ERROR_BAD_DRIVER_LEVEL);
      return false;
    }
    layout_.dpiX = static_cast<int>(gdiInfo.ulLogPixelsX);
    layout_.dpiY = static_cast<int>(gdiInfo.ulLogPixelsY);
    layout_.printableWidth = static_cast<int>(gdiInfo.ulHorzRes);
    layout_.printableHeight = static_cast<int>(gdiInfo.ulVertRes);
    layout_.physicalWidth = gdiInfo.szlPhysSize.cx;
    layout_.physicalHeight = gdiInfo.szlPhysSize.cy;
    layout_.offsetX = gdiInfo.ptlPhysOffset.x;
    layout_.offsetY = gdiInfo.ptlPhysOffset.y;
    if (layout_.dpiX <= 0 || layout_.dpiY <= 0 || layout_.printableWidth <= 0 || layout_.printableHeight <= 0) {
      SetLastError(ERROR_INVALID_DATA);
      return false;
    }
    return true;
  }

  // The page's pixels under the band at `origin` into the band surface;
  // what lies outside the page stays white.
  void copyBand(const std::uint8_t* pixels, int width, int height, std::size_t stride, POINTL origin) {
    SURFOBJ& band = *surfaceObject_;
    if (!band.pvScan0) return;
    const LONG bandWidth = band.sizlBitmap.cx;
    const LONG bandHeight = band.sizlBitmap.cy;
    const bool mono = band.iBitmapFormat == BMF_1BPP;
    for (LONG y = 0; y < bandHeight; ++y) {
      BYTE* row = static_cast<BYTE*>(band.pvScan0) + static_cast<std::ptrdiff_t>(y) * band.lDelta;
      const std::size_t rowBytes = formatRowBytes(band.iBitmapFormat, bandWidth);
      std::memset(row, 0xFF, rowBytes);
      const LONG pageY = origin.y + y;
      if (pageY < 0 || pageY >= height) continue;
      const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(pageY) * stride);
      const LONG first = std::max<LONG>(0, -origin.x);
      const LONG last = std::min<LONG>(bandWidth, width - origin.x);
      for (LONG x = first; x < last; ++x) {
        const std::uint32_t pixel = source[origin.x + x];
        const BYTE red = static_cast<BYTE>(pixel >> 16);
        const BYTE green = static_cast<BYTE>(pixel >> 8);
        const BYTE blue = static_cast<BYTE>(pixel);
        if (mono) {
          // Set bits are white (palette entry 1).
          if ((red * 30 + green * 59 + blue * 11) / 100 < 128) row[x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
        } else {
          row[x * 3] = blue;
          row[x * 3 + 1] = green;
          row[x * 3 + 2] = red;
        }
      }
    }
  }

  HANDLE printer_ = nullptr;
  HMODULE module_ = nullptr;
  std::vector<DRVFN> table_;
  DHPDEV pdev_ = nullptr;
  HSURF surface_ = nullptr;
  SURFOBJ* surfaceObject_ = nullptr;
  bool banding_ = false;
  bool inDoc_ = false;
  bool aborted_ = false;
  PrinterPageLayout layout_;
  PFN_DrvDisablePDEV disablePdev_ = nullptr;
  PFN_DrvDisableSurface disableSurface_ = nullptr;
  PFN_DrvStartDoc startDoc_ = nullptr;
  PFN_DrvEndDoc endDoc_ = nullptr;
  PFN_DrvStartPage startPage_ = nullptr;
  PFN_DrvSendPage sendPage_ = nullptr;
  PFN_DrvStartBanding startBanding_ = nullptr;
  PFN_DrvNextBand nextBand_ = nullptr;
  PFN_DrvQuerySpoolType querySpoolType_ = nullptr;
};

// Printer contexts of every program that links the engine get drivers.
const bool installed = [] {
  setPrinterDriverFactory([](const std::string& device, const void* devMode) -> std::unique_ptr<PrinterDriverSession> {
    return EnginePrinter::open(device, devMode);
  });
  return true;
}();

}  // namespace
}  // namespace platform::gdi::engine

BOOL EngCheckAbort(SURFOBJ* surface) {
  using platform::gdi::engine::EnginePrinter;
  if (!surface) return FALSE;
  auto* session = reinterpret_cast<EnginePrinter*>(surface->hdev);
  std::lock_guard<std::mutex> guard(platform::gdi::engine::sessionsLock);
  return platform::gdi::engine::sessions().count(session) && session->aborted() ? TRUE : FALSE;
}

HMODULE platform::gdi::printerDriverModule(HDC dc) {
  PrinterDriverSession* session = printerDriverSession(dc);
  return session ? session->driverModule() : nullptr;
}
