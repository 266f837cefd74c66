#include "center/tasks/AIOLogger.h"

#include "platform/registry/registry.h"

#include <new>

namespace {

constexpr const char* kDebugKey = "SOFTWARE\\CORVEXA";
constexpr const char* kDebugValue = "AIO_DEBUG_MSG";

}  // namespace

CAIOLogger::CAIOLogger() { m_bShowMsgBox = GetLogSetting() == 1; }

CAIOLogger::~CAIOLogger() = default;

// Opened for reading only: a user without administrator rights turns the
// boxes on as well, and reading never asks for more.
DWORD CAIOLogger::GetLogSetting() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDebugKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (RegQueryValueExA(key, kDebugValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      size != sizeof value)
    value = 0;
  RegCloseKey(key);
  return value;
}

template <class Add>
BOOL CAIOLogger::Record(const CString& unit, int line, Add add) {
  BOOL added = FALSE;
  try {
    AddLocation(unit, line);
    AddTimeStamp();
    added = add();
  } catch (const std::bad_alloc&) {
    m_strBuffer.Empty();
    return FALSE;
  }
  if (!added) {
    m_strBuffer.Empty();
    return FALSE;
  }
  return Output();
}

BOOL CAIOLogger::OutputData(CImageInfo& record, const CString& unit, int line) {
  return OutputData(&record, unit, line);
}
BOOL CAIOLogger::OutputData(CScanInfo& record, const CString& unit, int line) {
  return OutputData(&record, unit, line);
}
BOOL CAIOLogger::OutputData(CSCSendInfo& record, const CString& unit, int line) {
  return OutputData(&record, unit, line);
}

BOOL CAIOLogger::OutputData(CImageInfo* record, const CString& unit, int line) {
  if (!record) return FALSE;
  return Record(unit, line, [&] { return AddToBuffer(record); });
}

BOOL CAIOLogger::OutputData(CScanInfo* record, const CString& unit, int line) {
  if (!record) return FALSE;
  return Record(unit, line, [&] { return AddToBuffer(record); });
}

BOOL CAIOLogger::OutputData(CSCSendInfo* record, const CString& unit, int line) {
  if (!record) return FALSE;
  return Record(unit, line, [&] { return AddToBuffer(record); });
}

BOOL CAIOLogger::OutputData(DEVMON_REQUEST_DATA* record, const CString& unit, int line) {
  if (!record) return FALSE;
  return Record(unit, line, [&] { return AddToBuffer(record); });
}

BOOL CAIOLogger::OutputData(int value, const CString& unit, int line) {
  return Record(unit, line, [&] {
    CSpy::AddToBuffer(value);
    return TRUE;
  });
}

BOOL CAIOLogger::OutputData(DWORD value, const CString& unit, int line) {
  return Record(unit, line, [&] {
    CSpy::AddToBuffer(value);
    return TRUE;
  });
}

BOOL CAIOLogger::OutputData(long value, const CString& unit, int line) {
  return Record(unit, line, [&] {
    CSpy::AddToBuffer(value);
    return TRUE;
  });
}

BOOL CAIOLogger::OutputData(float value, const CString& unit, int line) {
  return Record(unit, line, [&] {
    CSpy::AddToBuffer(value);
    return TRUE;
  });
}

BOOL CAIOLogger::OutputData(const CString& text, const CString& unit, int line) {
  return Record(unit, line, [&] {
    CSpy::AddToBuffer(text);
    return TRUE;
  });
}

BOOL CAIOLogger::OutputData(const char* text, const CString& unit, int line) {
  if (!text) return FALSE;
  return Record(unit, line, [&] { return AddToBuffer(text); });
}

BOOL CAIOLogger::AddToBuffer(const char* text) {
  if (!text) return FALSE;
  try {
    CSpy::AddToBuffer(CString(text));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CAIOLogger::FormatLine(const CString& label, BOOL newLine, BOOL tab) {
  if (newLine) m_strBuffer += "\n";
  if (tab) m_strBuffer += "\t";
  m_strBuffer += label;
  m_strBuffer += ": ";
  return TRUE;
}

BOOL CAIOLogger::AddData(const CString& label, int value, BOOL newLine, BOOL tab) {
  FormatLine(label, newLine, tab);
  CSpy::AddToBuffer(value);
  return TRUE;
}

BOOL CAIOLogger::AddData(const CString& label, DWORD value, BOOL newLine, BOOL tab) {
  FormatLine(label, newLine, tab);
  CSpy::AddToBuffer(value);
  return TRUE;
}

BOOL CAIOLogger::AddData(const CString& label, const CString& value, BOOL newLine, BOOL tab) {
  FormatLine(label, newLine, tab);
  CSpy::AddToBuffer(value);
  return TRUE;
}

BOOL CAIOLogger::AddData(const CString& label, long value, BOOL newLine, BOOL tab) {
  FormatLine(label, newLine, tab);
  CSpy::AddToBuffer(value);
  return TRUE;
}

BOOL CAIOLogger::AddData(const CString& label, float value, BOOL newLine, BOOL tab) {
  FormatLine(label, newLine, tab);
  CSpy::AddToBuffer(value);
  return TRUE;
}

BOOL CAIOLogger::AddData(const CString& label, const char* value, BOOL newLine, BOOL tab) {
  return AddData(label, CString(value ? value : ""), newLine, tab);
}

BOOL CAIOLogger::AddLocation(const CString& unit, int line) {
  if (!unit.IsEmpty()) AddData(CString("Source File"), unit, TRUE, FALSE);
  if (line != 0) AddData(CString("Line Number"), line, FALSE, FALSE);
  return TRUE;
}

BOOL CAIOLogger::AddToBuffer(CImageInfo* record) {
  if (!record) return FALSE;
  FormatLine("CImageInfo", TRUE, FALSE);
  AddData("Color Mode", record->GetColorMode(), TRUE, TRUE);
  AddData("Dither Index", record->GetDitherIndex(), FALSE, TRUE);
  AddData("Threshold", record->GetThreshold(), FALSE, TRUE);
  AddData("Gamma", static_cast<int>(record->GetGamma()), FALSE, TRUE);
  AddData("Brightness", record->GetBrightness(), FALSE, TRUE);
  AddData("Contrast", record->GetContrast(), FALSE, TRUE);
  AddData("Invert", record->GetInvert(), FALSE, TRUE);
  AddData("Rotate Angle", record->GetRotateAngle(), FALSE, TRUE);
  AddData("Auto Crop Tolerance", record->GetAutoCrop(), FALSE, TRUE);
  AddData("HueAngle", record->GetHueAngle(), FALSE, TRUE);
  AddData("Saturation", record->GetSaturation(), FALSE, TRUE);
  AddData("Sharpness", record->GetSharpness(), FALSE, TRUE);
  AddData("White Point", record->GetWhitePoint(), FALSE, TRUE);
  return TRUE;
}

BOOL CAIOLogger::AddToBuffer(CScanInfo* record) {
  if (!record) return FALSE;
  FormatLine("CScanInfo", TRUE, FALSE);
  AddData("Status Callback", record->GetStatusCallback() ? 1 : 0, TRUE, TRUE);
  AddData("Row Length InInches", static_cast<int>(record->GetRowLengthInInches()), FALSE, TRUE);
  AddData("Window Height InInches", static_cast<int>(record->GetWindowHeightInInches()), FALSE, TRUE);
  AddData("Row Length In Pixels", record->GetRowLengthInPixels(), FALSE, TRUE);
  AddData("Window Height InPixels", record->GetWindowHeightInPixels(), FALSE, TRUE);
  AddData("X Pos In Pixels", record->GetXPosInPixels(), FALSE, TRUE);
  AddData("Y Pos In Pixels", record->GetYPosInPixels(), FALSE, TRUE);
  AddData("X Extent In Pixels", record->GetXExtentInPixels(), FALSE, TRUE);
  AddData("Y Extent In Pixels", record->GetYExtentInPixels(), FALSE, TRUE);
  AddData("Bytes Per Row", record->GetBytesPerRow(), FALSE, TRUE);
  return TRUE;
}

BOOL CAIOLogger::AddToBuffer(CSCSendInfo* record) {
  if (!record) return FALSE;
  FormatLine("CSCSendInfo", TRUE, FALSE);
  AddData("Send Destination", record->GetSendDestination(), TRUE, TRUE);
  AddData("InFile Name", record->GetInFile(), FALSE, TRUE);
  AddData("Number O fImages", record->GetNumOfImages(), FALSE, TRUE);
  AddData("Image Out File", record->GetImageOutFile(), FALSE, TRUE);
  AddData("Do OCR", static_cast<int>(record->GetDoOCR()), FALSE, TRUE);
  AddData("Do Fast Path Copy", static_cast<int>(record->GetDoFastPathCopy()), FALSE, TRUE);
  AddData("App Name", record->GetAppName(), FALSE, TRUE);
  AddData("Printer Driver Name", record->GetPrinterDriverName(), FALSE, TRUE);
  AddData("Printer Name", record->GetPrinterName(), FALSE, TRUE);
  AddData("Print Job Name", record->GetPrintJobName(), FALSE, TRUE);
  return TRUE;
}

BOOL CAIOLogger::AddToBuffer(DEVMON_REQUEST_DATA* record) {
  if (!record) return FALSE;
  FormatLine("Device Monitor Request Data", TRUE, FALSE);
  AddData("DEVMON_REQUEST", record->Request, TRUE, TRUE);
  // The name is a fixed field of a record read from the registry: bounded.
  AddData("Friendly Name", CString(record->FriendlyName, static_cast<int>(strnlen(record->FriendlyName, 260))), FALSE,
          TRUE);
  AddData("Pin", record->Pin, FALSE, TRUE);
  AddData("DPI x", static_cast<long>(record->DPI.x), FALSE, TRUE);
  AddData("DPI y", static_cast<long>(record->DPI.y), FALSE, TRUE);
  AddData("Area xPos", static_cast<long>(record->Area.xPos), FALSE, TRUE);
  AddData("Area yPos", static_cast<long>(record->Area.yPos), FALSE, TRUE);
  AddData("Area xExtent", static_cast<long>(record->Area.xExtent), FALSE, TRUE);
  AddData("Area yExtent", static_cast<long>(record->Area.yExtent), FALSE, TRUE);
  AddData("Color Format", record->ColorMode, FALSE, TRUE);
  AddData("Button ID", record->ButtonID, FALSE, TRUE);
  AddData("App Index", record->AppIndex, FALSE, TRUE);
  AddData("Content", record->Content, FALSE, TRUE);
  return TRUE;
}

BOOL CAIOLogger::Output() {
  BOOL result = TRUE;
  if (m_bShowMsgBox && MessageBoxA(nullptr, m_strBuffer, "", MB_ICONINFORMATION) == 0) result = FALSE;
  try {
    WriteBuffer();
  } catch (CFileException* error) {
    error->Delete();
    result = FALSE;
  } catch (const CFileException&) {
    result = FALSE;
  }
  m_strBuffer.Empty();
  return result;
}
