// The print-engine gate: loads the outside print engine library (module
// prefix + "RVKC", beside the rendering library), binds its functions,
// configures it for every page from the devmode, the device record and the
// printer's settings, and drives it through documents, pages and lines. The
// engine's printer data comes back through SendCommand, which writes it to
// the spooler.
#pragma once

#include "driver/render/Device.h"

#include <string>

namespace driver {

struct GateState {
  ULONG_PTR engine = 0;
  DWORD pixelsPerLine = 0;
  DWORD bytesPerLine = 0;
  DWORD printQuality = 0;
  DWORD paperCharacteristics = 0;
  DWORD mediaCode = 0;
  DWORD paperTray = 0;
  DWORD paperCode = 0;
  DWORD colorPreference = 0;
  DWORD halftoneAlgorithm = 0;
  DWORD topMargin = 0;
  DWORD leftMargin = 0;
  DWORD physicalWidth = 0;
  DWORD printableHeight = 0;
  DWORD resolution = 0;
  DWORD pageIntent = 0;
  char serialNumber[260] = {};
  DWORD cancel = 0;
  DWORD edgeDetection = 0;
  DWORD quickPick = 0;
  DWORD cartridgeCode[2] = {};
  DWORD cartridgePresent[2] = {};
  DWORD edgeToEdge = 0;
  DWORD useBothTrays = 0;
  DWORD maximumResolution = 0;
  DWORD grayscaleOutput = 0;
  DWORD sharpeningLevel = 0;
  DWORD pageCharacteristics = 0;
  // The first 40 statuses of the last setDvDataRec.
  LONG setStatuses[40] = {};
};

bool CreateGateState(DEVICE& device);
HMODULE RVKOpenLib(DEVICE& device);
void UnloadEngine();
void initDvDataRec(DEVICE& device);
void setDvDataRec(DEVICE& device);
BOOL NewDoc(DEVICE& device);
BOOL NewPage(DEVICE& device);
BOOL FinishPage(DEVICE& device);
BOOL FinishDoc(DEVICE& device);
LONG SendLine(DEVICE& device, const BYTE* pixels, LONG first, LONG last, LONG line);
void AbortJob(DEVICE& device);
void GetDrops(DEVICE& device);
// The engine's output: writes printer data to the spooler.
void SendCommand(void* context, const BYTE* bytes, DWORD count);

}  // namespace driver
