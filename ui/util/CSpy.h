// The debug log of the older user-interface group. Off unless the DWORD
// "GUILOG" under HKLM "SOFTWARE\CORVEXA" turns it on (1 file, 2 message box,
// 3 both); each call then writes one entry: a time stamp, two blanks and the
// value, to "c:\pnqtgui.log" and/or a message box. Every class that logs
// holds its own object; derived logs build entries with the protected steps.
//
// The file is opened for appending: each entry is one write at the file's
// end as it then is, so concurrent writers (objects, threads, processes)
// never overwrite each other's entries, and nothing earlier is truncated.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CRegistry.h"
#include "ui/util/HostRecords.h"
#include "driver/common/TzDevMode.h"

class CSpy : public CObject {
 public:
  CSpy();
  ~CSpy() override;
  CSpy(const CSpy&) = delete;
  CSpy& operator=(const CSpy&) = delete;

  int OutputData(int value);
  int OutputData(DWORD value);
  int OutputData(long value);
  int OutputData(float value);
  int OutputData(CString text);
  int OutputData(BYTE* data, int length);
  int OutputData(INKINFO* record);
  int OutputData(ALIGNINFO* record);
  int OutputData(STATUSINFO* record);
  int OutputData(PORTINFO* record);
  int OutputData(TZDEVMODE* record);
  int OutputData(UPDPROXYINFO* record);
  int OutputData(SUBNETINFO* record);
  int OutputData(PRINTERPORTINFO* record);

  BOOL IsSpyOn() const { return m_bSpyOn; }

 protected:
  void AddToBuffer(int value);
  void AddToBuffer(DWORD value);
  void AddToBuffer(long value);
  void AddToBuffer(float value);
  void AddToBuffer(CString text);
  void AddToBuffer(const BYTE* data, int length);
  void AddToBuffer(const INKINFO* record);
  void AddToBuffer(const ALIGNINFO* record);
  void AddToBuffer(const STATUSINFO* record);
  void AddToBuffer(const PORTINFO* record);
  void AddToBuffer(const TZDEVMODE* record);
  void AddToBuffer(const UPDPROXYINFO* record);
  void AddToBuffer(const SUBNETINFO* record);
  void AddToBuffer(const PRINTERPORTINFO* record);
  void AddToBufferBase16(DWORD value);
  void AddTimeStamp();
  CString GetTimeStamp();
  void WriteBuffer();
  void WriteLogfile();
  void DisplayMsgBox();
  void GetSpySetting();

  CString m_strBuffer;
  BOOL m_bFileOpen = FALSE;
  CFile m_LogFile;

 private:
  // One entry: the time stamp, what `add` appends, the outputs, an empty buffer.
  template <class Add>
  int Entry(Add add);
  // A field line: a tab and the printed name, then the value part.
  void Field(LPCSTR name);
  // The value part of text held in a fixed field: read up to its zero or end.
  void AddBounded(const char* text, std::size_t size);

  BOOL m_bLogToFile = FALSE;
  BOOL m_bLogToMsgBox = FALSE;
  BOOL m_bSpyOn = FALSE;
  CRegistry m_Registry;
  CString m_strLogFileName;
  CFileException m_FileException;
};
