/*
 * Independent helpers that share no state and answer null input with a plain return, FALSE or an
 * empty string.
 */
#include "center/tasks/AIOFunctionUtil.h"

#include "center/tasks/AIOLogger.h"
#include "platform/gdi/gdi.h"
#include "platform/spooler/spooler.h"

#include <vector>

void SafeDeleteObject(HGDIOBJ object) {
  if (!object) return;
  if (DeleteObject(object)) return;
  CAIOLogger logger;
  logger.OutputData("::DeleteObject failed", CString("AIOFunctionUtil"), 113);
}

BOOL AreaToInches(float out[4], const LONG area[4], LONG dpiX, LONG dpiY) {
  if (!out || !area || dpiX <= 0 || dpiY <= 0) return FALSE;
  // Alternates so that x and width go by dpiX, y and height by dpiY: 2550 by 3300 at 300 gives 8.5
  // by 11.
  const LONG dpi[4] = {dpiX, dpiY, dpiX, dpiY};
  BOOL all = TRUE;
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<float>(static_cast<double>(area[i]) / static_cast<double>(dpi[i]));
    if (!(out[i] >= 0.0f)) all = FALSE;
  }
  return all;
}

void CopyBoundedName(char* to, std::size_t size, const char* from, std::size_t fromSize) {
  if (!to || size == 0) return;
  std::size_t at = 0;
  if (from) {
    while (at < fromSize && at + 1 < size && from[at] != '\0') {
      const bool lead = IsDBCSLeadByte(static_cast<BYTE>(from[at]));
      // A lead byte needs room for itself, its trail byte and the terminator: with size 4 and `at`
      // 2, 4 >= 4 ends the copy before the character.
      if (lead && (at + 2 >= size || at + 1 >= fromSize || from[at + 1] == '\0')) break;
      to[at] = from[at];
      ++at;
      if (lead) {
        to[at] = from[at];
        ++at;
      }
    }
  }
  to[at] = '\0';
}

CString ScanDeviceOfPrinter(const char* printer) {
  if (!printer || !*printer) return CString();
  CString device(printer);
  HANDLE handle = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer), &handle, nullptr)) return device;
  DWORD needed = 0;
  // Called without a buffer only to learn the size; its failure is expected and `needed` carries
  // the answer.
  GetPrinterA(handle, 2, nullptr, 0, &needed);
  // The spooler's own record: its size bounded all the same.
  if (needed >= sizeof(PRINTER_INFO_2A) && needed < (1u << 20)) {
    std::vector<BYTE> info(needed);
    if (GetPrinterA(handle, 2, info.data(), needed, &needed)) {
      const auto* record = reinterpret_cast<const PRINTER_INFO_2A*>(info.data());
      // pPortName points into `info`, so the text is copied into `device` before the buffer goes
      // out of scope.
      if (record->pPortName && *record->pPortName) device = record->pPortName;
    }
  }
  ClosePrinter(handle);
  return device;
}
