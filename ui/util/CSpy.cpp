#include "ui/util/CSpy.h"

#include "platform/files/files.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/SharedConstants.h"

#include <cstring>

namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

}  // namespace

CSpy::CSpy() : m_strLogFileName(CString("c:\\") + kProductPrefix + "gui.log") { GetSpySetting(); }

CSpy::~CSpy() {
  // The file handle closes with m_LogFile.
  m_bFileOpen = FALSE;
}

void CSpy::GetSpySetting() {
  m_bLogToFile = m_bLogToMsgBox = m_bSpyOn = FALSE;
  // Reading needs no more than read access: a user without administrator
  // rights must be able to turn the log on too.
  if (!m_Registry.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, KEY_READ)) return;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  bool read = true;
  try {
    m_Registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, "GUILOG");
  } catch (CRegistryException* error) {
    error->Delete();
    read = false;
  }
  m_Registry.Close();
  if (!read || type != REG_DWORD || size != sizeof value) return;
  m_bLogToFile = value == 1 || value == 3;
  m_bLogToMsgBox = value == 2 || value == 3;
  m_bSpyOn = m_bLogToFile || m_bLogToMsgBox;
}

CString CSpy::GetTimeStamp() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  CString stamp;
  const int month = now.wMonth >= 1 && now.wMonth <= 12 ? now.wMonth - 1 : 0;
  stamp.Format("%02u:%02u:%02u <%s %02u, %04u>", now.wHour, now.wMinute, now.wSecond, kMonths[month], now.wDay,
               now.wYear);
  return stamp;
}

void CSpy::AddTimeStamp() { m_strBuffer += GetTimeStamp() + "  "; }

void CSpy::AddToBuffer(int value) { m_strBuffer.AppendFormat("(int)%d\n", value); }

// The value is shown as the system's signed 32-bit number.
void CSpy::AddToBuffer(DWORD value) { m_strBuffer.AppendFormat("(DWORD)%d\n", static_cast<LONG>(value)); }

void CSpy::AddToBuffer(long value) { m_strBuffer.AppendFormat("(long)%ld\n", value); }

void CSpy::AddToBuffer(float value) { m_strBuffer.AppendFormat("(float)%f\n", static_cast<double>(value)); }

void CSpy::AddToBuffer(CString text) { m_strBuffer += "(char)" + text + "\n"; }

void CSpy::AddToBuffer(const BYTE* data, int length) {
  m_strBuffer += "(LPBYTE)";
  if (!data) {
    m_strBuffer += "NULL\n";
    return;
  }
  for (int i = 0; i < length; ++i) m_strBuffer.AppendFormat("%x  ", data[i]);
  m_strBuffer += "\n";
}

void CSpy::AddToBufferBase16(DWORD value) { m_strBuffer.AppendFormat("(DWORD)%x\n", value); }

void CSpy::AddBounded(const char* text, std::size_t size) {
  AddToBuffer(CString(text, static_cast<int>(strnlen(text, size))));
}

void CSpy::Field(LPCSTR name) { m_strBuffer += CString("\t") + name; }

void CSpy::AddToBuffer(const INKINFO* r) {
  m_strBuffer += "(LPINKINFO)\n";
  const std::pair<const char*, const LONG*> percents[] = {
      {"InkPercent1", r ? &r->InkPercent1 : nullptr}, {"InkPercent2", r ? &r->InkPercent2 : nullptr},
      {"InkPercent3", r ? &r->InkPercent3 : nullptr}, {"InkPercent4", r ? &r->InkPercent4 : nullptr},
      {"InkPercent5", r ? &r->InkPercent5 : nullptr}, {"InkPercent6", r ? &r->InkPercent6 : nullptr},
      {"InkPercent7", r ? &r->InkPercent7 : nullptr}, {"InkPercent8", r ? &r->InkPercent8 : nullptr},
      {"InkPercent9", r ? &r->InkPercent9 : nullptr}, {"InkPercent10", r ? &r->InkPercent10 : nullptr}};
  const std::pair<const char*, const DWORD*> cartridges[] = {
      {"iChangedCartCount1", r ? &r->iChangedCartCount1 : nullptr},
      {"iChangedCartCount2", r ? &r->iChangedCartCount2 : nullptr},
      {"iLogCartID1", r ? &r->iLogCartID1 : nullptr},
      {"iLogCartID2", r ? &r->iLogCartID2 : nullptr},
      {"iPhysCartID1", r ? &r->iPhysCartID1 : nullptr},
      {"iPhysCartID2", r ? &r->iPhysCartID2 : nullptr},
      {"iSavedCartID1", r ? &r->iSavedCartID1 : nullptr},
      {"iSavedCartID2", r ? &r->iSavedCartID2 : nullptr},
      {"iCart1AlignRequired", r ? &r->iCart1AlignRequired : nullptr},
      {"iCart2AlignRequired", r ? &r->iCart2AlignRequired : nullptr}};
  Field("InkStyle");
  r ? AddToBuffer(r->InkStyle) : AddToBuffer(CString("NULL"));
  for (const auto& [name, value] : percents) {
    Field(name);
    value ? AddToBuffer(static_cast<long>(*value)) : AddToBuffer(CString("NULL"));
  }
  for (const auto& [name, value] : cartridges) {
    Field(name);
    value ? AddToBuffer(*value) : AddToBuffer(CString("NULL"));
  }
}

void CSpy::AddToBuffer(const ALIGNINFO* r) {
  m_strBuffer += "(LPALIGNINFO)\n";
  Field("iAlignmentType");
  r ? AddToBuffer(r->iAlignmentType) : AddToBuffer(CString("NULL"));
  DWORD values[17] = {};
  if (r) std::memcpy(values, &r->iAlign1, sizeof values);
  for (int i = 0; i < 17; ++i) {
    m_strBuffer.AppendFormat("\tiAlign%d", i + 1);
    r ? AddToBuffer(values[i]) : AddToBuffer(CString("NULL"));
  }
}

void CSpy::AddToBuffer(const STATUSINFO* r) {
  m_strBuffer += "(LPSTATUSINFO)\n";
  if (!r) {
    for (const char* name : {"iStatus", "lpStatusError->lpAlertStatusBytes", "iMedia", "iMedia2", "lpInk", "lpAlign"}) {
      Field(name);
      AddToBuffer(CString("NULL"));
    }
    return;
  }
  Field("iStatus");
  AddToBuffer(static_cast<int>(r->iStatus));
  Field("lpStatusError->lpAlertStatusBytes");
  // A missing status error prints as absent bytes.
  if (r->lpStatusError) {
    AddToBuffer(r->lpStatusError->lpAlertStatusBytes, r->lpStatusError->iAlertStatusLength);
  } else {
    AddToBuffer(static_cast<const BYTE*>(nullptr), 0);
  }
  Field("iMedia");
  AddToBuffer(static_cast<int>(r->iMedia));
  Field("iMedia2");
  AddToBuffer(static_cast<int>(r->iMedia2));
  Field("lpInk");
  if (r->lpInk) {
    AddToBuffer(r->lpInk);
  } else {
    AddToBuffer(CString("NULL"));
  }
  Field("lpAlign");
  if (r->lpAlign) {
    AddToBuffer(r->lpAlign);
  } else {
    AddToBuffer(CString("NULL"));
  }
}

void CSpy::AddToBuffer(const PORTINFO* r) {
  m_strBuffer += "(LPPORTINFO)\n";
  Field("iPortType");
  r ? AddToBuffer(r->iPortType) : AddToBuffer(CString("NULL"));
  Field("iBidiLevel");
  r ? AddToBuffer(r->iBidiLevel) : AddToBuffer(CString("NULL"));
  Field("SerialNumber[32]");
  r ? AddBounded(r->SerialNumber, sizeof r->SerialNumber) : AddToBuffer(CString("NULL"));
  Field("iRes");
  r ? AddToBuffer(r->iRes) : AddToBuffer(CString("NULL"));
}

void CSpy::AddToBuffer(const UPDPROXYINFO* r) {
  m_strBuffer += "(LPUPDPROXYINFO)\n";
  Field("lpProxy");
  AddToBuffer(CString(r && r->lpProxy ? r->lpProxy : "NULL"));
  Field("iPort");
  r ? AddToBuffer(static_cast<int>(r->iPort)) : AddToBuffer(CString("NULL"));
}

void CSpy::AddToBuffer(const SUBNETINFO* r) {
  m_strBuffer += "(LPSUBNETINFO)\n";
  Field("Subnet[16]");
  r ? AddBounded(r->Subnet, sizeof r->Subnet) : AddToBuffer(CString("NULL"));
}

void CSpy::AddToBuffer(const PRINTERPORTINFO* r) {
  m_strBuffer += "(LPPRINTERPORTINFO)\n";
  Field("PortName[32]");
  r ? AddBounded(r->PortName, sizeof r->PortName) : AddToBuffer(CString("NULL"));
  Field("IPAddress[16]");
  r ? AddBounded(r->IPAddress, sizeof r->IPAddress) : AddToBuffer(CString("NULL"));
  Field("Model[32]");
  r ? AddBounded(r->Model, sizeof r->Model) : AddToBuffer(CString("NULL"));
  Field("MACAddress[32]");
  r ? AddBounded(r->MACAddress, sizeof r->MACAddress) : AddToBuffer(CString("NULL"));
  Field("Printer_installed");
  r ? AddToBuffer(static_cast<int>(r->Printer_installed)) : AddToBuffer(CString("NULL"));
  Field("Printer_configured");
  r ? AddToBuffer(static_cast<int>(r->Printer_configured)) : AddToBuffer(CString("NULL"));
}

void CSpy::AddToBuffer(const TZDEVMODE* r) {
  m_strBuffer += "(LPTZDEVMODE)\n";
  Field("dmPrinterFriendlyName");
  r ? AddBounded(r->dmPrinterFriendlyName, sizeof r->dmPrinterFriendlyName) : AddToBuffer(CString("NULL"));
  struct Printed {
    const char* name;
    LONG TZDEVMODE::*field;
  };
  static constexpr Printed kFields[] = {{"dmReturnState", &TZDEVMODE::dmReturnState},
                                        {"dmOrientation", &TZDEVMODE::dmOrientation},
                                        {"dmPageOrder", &TZDEVMODE::dmPageOrder},
                                        {"dmPaperSize", &TZDEVMODE::dmPaperSize},
                                        {"dmCustomPaperLength", &TZDEVMODE::dmCustomPaperLength},
                                        {"dmCustomPaperWidth", &TZDEVMODE::dmCustomPaperWidth},
                                        {"dmCustomPaperUnits", &TZDEVMODE::dmCustomPaperUnits},
                                        {"dmCopies", &TZDEVMODE::dmCopies},
                                        {"dmDefaultSource", &TZDEVMODE::dmDefaultSource},
                                        {"dmPrintQuality", &TZDEVMODE::dmPrintQuality},
                                        {"dmColor", &TZDEVMODE::dmColor},
                                        {"dmDuplex", &TZDEVMODE::dmDuplex},
                                        {"dmCollate", &TZDEVMODE::dmCollate},
                                        {"dmPaperCategory", &TZDEVMODE::dmPaperCategory},
                                        {"dmMediaType", &TZDEVMODE::dmMediaType},
                                        {"dmPrintInstructionSheet", &TZDEVMODE::dmPrintInstructionSheet},
                                        {"dmColorMode", &TZDEVMODE::dmColorMode},
                                        {"dmHalftoning", &TZDEVMODE::dmHalftoning},
                                        {"dmMirror", &TZDEVMODE::dmMirror},
                                        {"dmJFOption", &TZDEVMODE::dmJFOption},
                                        {"dmAutoMedia", &TZDEVMODE::dmAutoMedia},
                                        {"dmMediaType1", &TZDEVMODE::dmMediaType1},
                                        {"dmMediaType2", &TZDEVMODE::dmMediaType2},
                                        {"dmUpdateMediaType2", &TZDEVMODE::dmUpdateMediaType2},
                                        {"dmRegion", &TZDEVMODE::dmRegion},
                                        {"dmPosterRows", &TZDEVMODE::dmPosterRows},
                                        {"dmPosterColumns", &TZDEVMODE::dmPosterColumns},
                                        {"dmPosterCropMarks", &TZDEVMODE::dmPosterCropMarks},
                                        {"dmPosterOverlap", &TZDEVMODE::dmPosterOverlap},
                                        {"dmNupPages", &TZDEVMODE::dmNupPages},
                                        {"dmNupPageBorders", &TZDEVMODE::dmNupPageBorders},
                                        {"dmBookletSheetsPerBundle", &TZDEVMODE::dmBookletSheetsPerBundle},
                                        {"dmBookletUnscaledPaperSize", &TZDEVMODE::dmBookletUnscaledPaperSize},
                                        {"dmBookletScaledPaperSize", &TZDEVMODE::dmBookletScaledPaperSize},
                                        {"dmBookletBookScaled", &TZDEVMODE::dmBookletBookScaled},
                                        {"dmBookletFoldMarks", &TZDEVMODE::dmBookletFoldMarks},
                                        {"dmWebSmoothing", &TZDEVMODE::dmWebSmoothing},
                                        {"dmFitToPaperSize", &TZDEVMODE::dmFitToPaperSize},
                                        {"dmSequenceBeginRight", &TZDEVMODE::dmSequenceBeginRight},
                                        {"dmSequenceBeginBottom", &TZDEVMODE::dmSequenceBeginBottom},
                                        {"dmSequenceVertical", &TZDEVMODE::dmSequenceVertical},
                                        {"dmSaveCollate", &TZDEVMODE::dmSaveCollate},
                                        {"dmSavePageOrder", &TZDEVMODE::dmSavePageOrder},
                                        {"dmSaveCopies", &TZDEVMODE::dmSaveCopies},
                                        {"dmSavePrintQuality", &TZDEVMODE::dmSavePrintQuality},
                                        {"dmSaveOrientation", &TZDEVMODE::dmSaveOrientation},
                                        {"dmSaveMediaType", &TZDEVMODE::dmSaveMediaType},
                                        {"dmSavePaperSize1", &TZDEVMODE::dmSavePaperSize1},
                                        {"dmAutoImageSharpening", &TZDEVMODE::dmAutoImageSharpening},
                                        {"dmManualImageSharpeningValue", &TZDEVMODE::dmManualImageSharpeningValue},
                                        {"dmClaimPrintMode", &TZDEVMODE::dmClaimPrintMode}};
  for (const auto& printed : kFields) {
    Field(printed.name);
    if (!r) {
      AddToBuffer(CString("NULL"));
    } else if (printed.field == &TZDEVMODE::dmPaperCategory) {
      AddToBufferBase16(static_cast<DWORD>(r->*printed.field));
    } else {
      AddToBuffer(static_cast<DWORD>(r->*printed.field));
    }
  }
}

template <class Add>
int CSpy::Entry(Add add) {
  // An entry that goes nowhere is not composed: it would be emptied unseen.
  if (!m_bLogToFile && !m_bLogToMsgBox) return 0;
  AddTimeStamp();
  add();
  WriteBuffer();
  m_strBuffer.Empty();
  return 0;
}

int CSpy::OutputData(int value) {
  return Entry([&] { AddToBuffer(value); });
}
int CSpy::OutputData(DWORD value) {
  return Entry([&] { AddToBuffer(value); });
}
int CSpy::OutputData(long value) {
  return Entry([&] { AddToBuffer(value); });
}
int CSpy::OutputData(float value) {
  return Entry([&] { AddToBuffer(value); });
}
int CSpy::OutputData(CString text) {
  return Entry([&] { AddToBuffer(text); });
}
int CSpy::OutputData(BYTE* data, int length) {
  return Entry([&] { AddToBuffer(static_cast<const BYTE*>(data), length); });
}
int CSpy::OutputData(INKINFO* record) {
  return Entry([&] { AddToBuffer(static_cast<const INKINFO*>(record)); });
}
int CSpy::OutputData(ALIGNINFO* record) {
  return Entry([&] { AddToBuffer(static_cast<const ALIGNINFO*>(record)); });
}
int CSpy::OutputData(STATUSINFO* record) {
  return Entry([&] { AddToBuffer(static_cast<const STATUSINFO*>(record)); });
}
int CSpy::OutputData(PORTINFO* record) {
  return Entry([&] { AddToBuffer(static_cast<const PORTINFO*>(record)); });
}
int CSpy::OutputData(TZDEVMODE* record) {
  return Entry([&] { AddToBuffer(static_cast<const TZDEVMODE*>(record)); });
}
int CSpy::OutputData(UPDPROXYINFO* record) {
  return Entry([&] { AddToBuffer(static_cast<const UPDPROXYINFO*>(record)); });
}
int CSpy::OutputData(SUBNETINFO* record) {
  return Entry([&] { AddToBuffer(static_cast<const SUBNETINFO*>(record)); });
}
int CSpy::OutputData(PRINTERPORTINFO* record) {
  return Entry([&] { AddToBuffer(static_cast<const PRINTERPORTINFO*>(record)); });
}

void CSpy::WriteBuffer() {
  if (m_bLogToFile) WriteLogfile();
  if (m_bLogToMsgBox) DisplayMsgBox();
}

void CSpy::WriteLogfile() {
  if (!m_bFileOpen) {
    // Append-only: each entry is one write at the end, whoever else writes.
    HANDLE file =
        CreateFileA(m_strLogFileName, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      m_FileException = CFileException(CFileException::OsErrorToException(static_cast<LONG>(::GetLastError())),
                                       static_cast<LONG>(::GetLastError()), m_strLogFileName);
      return;  // tried again at the next entry
    }
    m_LogFile.m_hFile = file;
    m_bFileOpen = TRUE;
  }
  try {
    m_LogFile.Write(m_strBuffer.GetString(), static_cast<UINT>(m_strBuffer.GetLength()));
  } catch (CFileException& error) {
    m_FileException = error;
  }
}

void CSpy::DisplayMsgBox() { MessageBoxA(nullptr, m_strBuffer, "GUI debug", MB_OK); }
