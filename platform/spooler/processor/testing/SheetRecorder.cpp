// A rendering library for the print processor's tests (PNQTtshr): a
// device of 600 x 800 pixels at 100 dots per inch (800 x 600 when the
// devmode says landscape) whose surface the engine draws, and which keeps
// each sheet it is sent as a line of the root's "processor-sheets.log":
// the sheet's width and height, then each dark rectangle on it (left, top,
// right, bottom), found row by row from its top left pixel.
#include "platform/gdi/engine/ddi.h"
#include "platform/spooler/spooler.h"

#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

namespace {

constexpr LONG kShort = 600;
constexpr LONG kLong = 800;
constexpr ULONG kDpi = 100;
constexpr SHORT kLandscape = 2;  // dmOrientation

struct Device {
  LONG width = kShort;
  LONG height = kLong;
  HDEV engine = nullptr;
  HSURF surface = nullptr;
};

DHPDEV enablePdev(DEVMODEW* devmode, LPWSTR, ULONG, HSURF*, ULONG gdiInfoSize, ULONG* gdiInfoOut, ULONG, DEVINFO*, HDEV,
                  LPWSTR, HANDLE) {
  if (gdiInfoSize < sizeof(GDIINFO)) return nullptr;
  auto* device = new Device;
  if (devmode && devmode->dmOrientation == kLandscape) std::swap(device->width, device->height);
  GDIINFO info{};
  info.ulTechnology = DT_RASPRINTER;
  info.ulLogPixelsX = kDpi;
  info.ulLogPixelsY = kDpi;
  info.ulHorzRes = static_cast<ULONG>(device->width);
  info.ulVertRes = static_cast<ULONG>(device->height);
  info.szlPhysSize = SIZEL{device->width, device->height};
  info.cBitsPixel = 24;
  info.cPlanes = 1;
  std::memcpy(gdiInfoOut, &info, sizeof info);
  return device;
}

void completePdev(DHPDEV pdev, HDEV engine) { static_cast<Device*>(pdev)->engine = engine; }

void disablePdev(DHPDEV pdev) { delete static_cast<Device*>(pdev); }

HSURF enableSurface(DHPDEV pdev) {
  auto* device = static_cast<Device*>(pdev);
  HBITMAP bitmap =
      EngCreateBitmap(SIZEL{device->width, device->height}, 0, BMF_24BPP, BMF_TOPDOWN | BMF_USERMEM, nullptr);
  device->surface = reinterpret_cast<HSURF>(bitmap);
  if (device->surface && !EngAssociateSurface(device->surface, device->engine, 0)) {
    EngDeleteSurface(device->surface);
    device->surface = nullptr;
  }
  return device->surface;
}

void disableSurface(DHPDEV pdev) {
  auto* device = static_cast<Device*>(pdev);
  if (device->surface) EngDeleteSurface(device->surface);
  device->surface = nullptr;
}

BOOL startDoc(SURFOBJ*, LPWSTR, DWORD) { return TRUE; }
BOOL endDoc(SURFOBJ*, FLONG) { return TRUE; }

BOOL startPage(SURFOBJ* surface) {
  RECTL all{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy};
  return EngEraseSurface(surface, &all, 0xFFFFFFFF);
}

// Plain bytes and pointers, not vector<bool>: this library is built
// unoptimised with the tests, and sheets are visited pixel by pixel.
BOOL sendPage(SURFOBJ* surface) {
  const LONG width = surface->sizlBitmap.cx, height = surface->sizlBitmap.cy;
  const auto* bits = static_cast<const BYTE*>(surface->pvScan0);
  auto dark = [&](LONG x, LONG y) {
    const BYTE* p = bits + y * surface->lDelta + 3 * x;
    return p[0] < 128 && p[1] < 128 && p[2] < 128;
  };
  std::vector<BYTE> takenPixels(static_cast<std::size_t>(width) * height);
  BYTE* const taken = takenPixels.data();
  std::ofstream log(platform::rootPath() + "/processor-sheets.log", std::ios::app);
  log << width << ' ' << height;
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < width; ++x) {
      if (taken[y * width + x] || !dark(x, y)) continue;
      LONG right = x, bottom = y;
      while (right < width && dark(right, y)) ++right;
      while (bottom < height && dark(x, bottom)) ++bottom;
      for (LONG v = y; v < bottom; ++v) std::memset(taken + v * width + x, 1, static_cast<std::size_t>(right - x));
      log << ' ' << x << ',' << y << ',' << right << ',' << bottom;
    }
  log << '\n';
  return log.good() ? TRUE : FALSE;
}

DRVFN functions[] = {
    {INDEX_DrvEnablePDEV, reinterpret_cast<PFN>(&enablePdev)},
    {INDEX_DrvCompletePDEV, reinterpret_cast<PFN>(&completePdev)},
    {INDEX_DrvDisablePDEV, reinterpret_cast<PFN>(&disablePdev)},
    {INDEX_DrvEnableSurface, reinterpret_cast<PFN>(&enableSurface)},
    {INDEX_DrvDisableSurface, reinterpret_cast<PFN>(&disableSurface)},
    {INDEX_DrvStartDoc, reinterpret_cast<PFN>(&startDoc)},
    {INDEX_DrvEndDoc, reinterpret_cast<PFN>(&endDoc)},
    {INDEX_DrvStartPage, reinterpret_cast<PFN>(&startPage)},
    {INDEX_DrvSendPage, reinterpret_cast<PFN>(&sendPage)},
};

}  // namespace

extern "C" BOOL DrvEnableDriver(ULONG, ULONG size, DRVENABLEDATA* data) {
  if (!data || size < sizeof(DRVENABLEDATA)) return FALSE;
  data->iDriverVersion = DDI_DRIVER_VERSION_NT5;
  data->c = sizeof functions / sizeof functions[0];
  data->pdrvfn = functions;
  return TRUE;
}

extern "C" void DrvDisableDriver() {}
