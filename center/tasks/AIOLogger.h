// CAIOLogger: the debug log of the task framework and of the center. It is
// the utility library's CSpy with a second switch, "AIO_DEBUG_MSG" under
// HKLM "SOFTWARE\CORVEXA" (1: every record in a message box), a source
// location before each record, and dumps of the scan core's three records
// and of the panel request record. Every task holds one; the switch is read
// when a logger is made. Logging never throws to its caller.
#pragma once

#include "platform/classlib/classlib.h"
#include "scan/core/ScanCore.h"
#include "scan/shared/DevmonRequestData.h"
#include "ui/util/CSpy.h"

class CAIOLogger : public CSpy {
 public:
  CAIOLogger();
  ~CAIOLogger() override;

  BOOL OutputData(CImageInfo& record, const CString& unit, int line);
  BOOL OutputData(CImageInfo* record, const CString& unit, int line);
  BOOL OutputData(CScanInfo& record, const CString& unit, int line);
  BOOL OutputData(CScanInfo* record, const CString& unit, int line);
  BOOL OutputData(CSCSendInfo& record, const CString& unit, int line);
  BOOL OutputData(CSCSendInfo* record, const CString& unit, int line);
  BOOL OutputData(DEVMON_REQUEST_DATA* record, const CString& unit, int line);
  BOOL OutputData(int value, const CString& unit, int line);
  BOOL OutputData(DWORD value, const CString& unit, int line);
  BOOL OutputData(long value, const CString& unit, int line);
  BOOL OutputData(float value, const CString& unit, int line);
  BOOL OutputData(const CString& text, const CString& unit, int line);
  BOOL OutputData(const char* text, const CString& unit, int line);

  BOOL ShowsMessageBoxes() const { return m_bShowMsgBox; }

 protected:
  DWORD GetLogSetting();
  BOOL AddToBuffer(CImageInfo* record);
  BOOL AddToBuffer(CScanInfo* record);
  BOOL AddToBuffer(CSCSendInfo* record);
  BOOL AddToBuffer(DEVMON_REQUEST_DATA* record);
  BOOL AddToBuffer(const char* text);
  BOOL AddData(const CString& label, int value, BOOL newLine, BOOL tab);
  BOOL AddData(const CString& label, DWORD value, BOOL newLine, BOOL tab);
  BOOL AddData(const CString& label, const CString& value, BOOL newLine, BOOL tab);
  BOOL AddData(const CString& label, long value, BOOL newLine, BOOL tab);
  BOOL AddData(const CString& label, float value, BOOL newLine, BOOL tab);
  BOOL AddData(const CString& label, const char* value, BOOL newLine, BOOL tab);
  BOOL AddLocation(const CString& unit, int line);
  BOOL FormatLine(const CString& label, BOOL newLine, BOOL tab);
  BOOL Output();

 private:
  // One record: the location, the time stamp, what `add` appends, Output.
  template <class Add>
  BOOL Record(const CString& unit, int line, Add add);

  BOOL m_bShowMsgBox = FALSE;
};
