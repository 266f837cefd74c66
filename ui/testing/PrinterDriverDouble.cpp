// The printer driver double (pnqttdrv), both libraries of a driver in one:
// as the interface library it lists the papers of its printer's table
// (DrvDeviceCapabilities with DC_PAPERS) and keeps a settings record whose
// only setting is the paper (DrvDocumentProperties); as the rendering
// library it enables a device with the metrics of the record's paper, so
// that a printer context answers them, and prints: each page it receives
// is kept as a line of the root's kDoublePagesLog (PrinterDouble.h). The
// table and the resolution are the printer's data.
#include "platform/gdi/engine/ddi.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"
#include "ui/testing/PrinterDouble.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ui::testing::DoublePaper;

constexpr DWORD kFieldPaperSize = 0x00000002;  // dmFields: dmPaperSize is set
constexpr int kAnswerOk = 1;

std::vector<BYTE> printerData(HANDLE printer, const char* value) {
  DWORD type = 0;
  DWORD needed = 0;
  GetPrinterDataA(printer, const_cast<LPSTR>(value), &type, nullptr, 0, &needed);
  std::vector<BYTE> data(needed);
  if (needed &&
      GetPrinterDataA(printer, const_cast<LPSTR>(value), &type, data.data(), needed, &needed) != ERROR_SUCCESS)
    data.clear();
  return data;
}

std::vector<DoublePaper> papersOf(HANDLE printer) {
  const std::vector<BYTE> data = printerData(printer, ui::testing::kDoublePapers);
  std::vector<DoublePaper> papers(data.size() / sizeof(DoublePaper));
  if (!papers.empty()) std::memcpy(papers.data(), data.data(), papers.size() * sizeof(DoublePaper));
  return papers;
}

// A paper's context: its metrics at the printer's resolution.
struct Device {
  DoublePaper paper;
  SHORT color = 0;  // the record's dmColor
  DWORD dpiX = 0;
  DWORD dpiY = 0;
  std::string printer;
  HDEV engine = nullptr;
  HSURF surface = nullptr;
};

DHPDEV enablePdev(DEVMODEW* devmode, LPWSTR, ULONG, HSURF*, ULONG gdiInfoSize, ULONG* gdiInfoOut, ULONG, DEVINFO*, HDEV,
                  LPWSTR, HANDLE printer) {
  const std::vector<DoublePaper> papers = papersOf(printer);
  const std::vector<BYTE> resolution = printerData(printer, ui::testing::kDoubleResolution);
  const auto found = std::find_if(papers.begin(), papers.end(), [&](const DoublePaper& paper) {
    return devmode && paper.code == static_cast<WORD>(devmode->dmPaperSize);
  });
  if (found == papers.end() || resolution.size() != 2 * sizeof(DWORD) || gdiInfoSize < sizeof(GDIINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD dpi[2];
  std::memcpy(dpi, resolution.data(), sizeof dpi);
  GDIINFO info{};
  info.ulTechnology = DT_RASPRINTER;
  info.ulLogPixelsX = dpi[0];
  info.ulLogPixelsY = dpi[1];
  info.ulHorzRes = static_cast<ULONG>(found->printableWidth);
  info.ulVertRes = static_cast<ULONG>(found->printableHeight);
  info.szlPhysSize = SIZEL{found->physicalWidth, found->physicalHeight};
  info.ptlPhysOffset = POINTL{found->offsetX, found->offsetY};
  info.cBitsPixel = 24;
  info.cPlanes = 1;
  std::memcpy(gdiInfoOut, &info, sizeof info);
  auto* device = new Device;
  device->paper = *found;
  device->color = devmode->dmColor;
  device->dpiX = dpi[0];
  device->dpiY = dpi[1];
  for (int i = 0; i < 32 && devmode->dmDeviceName[i]; ++i)
    device->printer.push_back(devmode->dmDeviceName[i] < 0x80 ? static_cast<char>(devmode->dmDeviceName[i]) : '?');
  return device;
}

void completePdev(DHPDEV pdev, HDEV engine) { static_cast<Device*>(pdev)->engine = engine; }

void disablePdev(DHPDEV pdev) { delete static_cast<Device*>(pdev); }

HSURF enableSurface(DHPDEV pdev) {
  auto* device = static_cast<Device*>(pdev);
  const SIZEL size{std::max<LONG>(1, device->paper.printableWidth), std::max<LONG>(1, device->paper.printableHeight)};
  device->surface = EngCreateDeviceSurface(pdev, size, BMF_24BPP);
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

BOOL startPage(SURFOBJ*) { return TRUE; }

// The page as the printer received it: printer, paper, colour and the
// paper's size in device pixels at the resolution.
BOOL sendPage(SURFOBJ* surface) {
  const auto* device = surface ? static_cast<const Device*>(surface->dhpdev) : nullptr;
  if (!device) return FALSE;
  std::ofstream log(platform::rootPath() + "/" + ui::testing::kDoublePagesLog, std::ios::app);
  log << device->printer << '\t' << device->paper.code << '\t' << device->color << '\t'
      << device->paper.physicalWidth << '\t' << device->paper.physicalHeight << '\t' << device->dpiX << '\t'
      << device->dpiY << '\n';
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

extern "C" DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR, WORD capability, void* output, void*) {
  if (capability != DC_PAPERS) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return static_cast<DWORD>(-1);
  }
  const std::vector<DoublePaper> papers = papersOf(printer);
  if (output)
    for (std::size_t i = 0; i < papers.size(); ++i) static_cast<WORD*>(output)[i] = papers[i].code;
  return static_cast<DWORD>(papers.size());
}

// The record is the public part alone: the printer's name and the paper
// (the table's first, or the input's when it sets one).
extern "C" LONG DrvDocumentProperties(HWND, HANDLE printer, LPWSTR deviceName, void* output, void* input, DWORD mode) {
  const std::vector<BYTE> refuse = printerData(printer, ui::testing::kDoubleRefuseSettings);
  if (refuse.size() == sizeof(DWORD) && refuse[0] == 1) {
    SetLastError(ERROR_INVALID_DATA);
    return -1;
  }
  if (mode == 0 || !output) return sizeof(DEVMODEW);
  const std::vector<DoublePaper> papers = papersOf(printer);
  DEVMODEW record{};
  for (int i = 0; i < 31 && deviceName && deviceName[i]; ++i) record.dmDeviceName[i] = deviceName[i];
  record.dmSize = sizeof(DEVMODEW);
  record.dmFields = kFieldPaperSize;
  record.dmPaperSize = static_cast<SHORT>(papers.empty() ? 1 : papers.front().code);
  const auto* given = static_cast<const DEVMODEW*>(input);
  if ((mode & DM_IN_BUFFER) && given && (given->dmFields & kFieldPaperSize)) record.dmPaperSize = given->dmPaperSize;
  std::memcpy(output, &record, sizeof record);
  return kAnswerOk;
}
