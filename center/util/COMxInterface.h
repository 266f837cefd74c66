// Reads the attached printer's serial number from the serial-number library
// ("pnqt" + "COMx.dll"), an outside library in the printer driver's folder.
// An object answers one query: once its library is loaded, later queries
// answer an empty text; callers make one object per query.
#pragma once

#include "platform/classlib/classlib.h"

// "GetPrinterSerialNumber"(model name, buffer, size in and out): 0 and the
// number as a NUL-ended text in the buffer.
using GetPrinterSerialNumberFunction = DWORD (*)(char* model, BYTE* buffer, DWORD* size);
inline constexpr const char* kGetPrinterSerialNumberName = "GetPrinterSerialNumber";

class CCOMxInterface {
 public:
  CCOMxInterface();
  virtual ~CCOMxInterface();
  CCOMxInterface(const CCOMxInterface&) = delete;
  CCOMxInterface& operator=(const CCOMxInterface&) = delete;

  // Empty when the number cannot be had.
  CString GetPrinterSerialNumber();

 protected:
  // The driver folder before a non-empty `name`: the system folder, then
  // "\" on Windows 9x, "\spool\drivers\w32x86\2\" on NT 4 and
  // "\spool\drivers\w32x86\3\" on later systems.
  int ExpandDllPath(CString& name);
  // The library's entry, when this object has not loaded it yet.
  GetPrinterSerialNumberFunction Init();

 private:
  HMODULE m_hModule = nullptr;
};

inline constexpr const char* kSerialNumberLibrary = "pnqtCOMx.dll";
