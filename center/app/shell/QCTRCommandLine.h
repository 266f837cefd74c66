// CQCTRCommandLine: reads the center's command line ("/m", "/t", "/f",
// "/d", "/dbg"), forwards it to a center already running for the device, or
// works out the start page that the main dialog opens with. Start-up uses
// one for the whole start, the main dialog one per forwarded line.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/user/user.h"
#include "ui/util/CSpy.h"

class CQCTRCommandLine : public CObject {
 public:
  // The value of an option that was not given.
  static constexpr int kNotGiven = 9999;

  CQCTRCommandLine();
  ~CQCTRCommandLine() override;
  CQCTRCommandLine(const CQCTRCommandLine&) = delete;
  CQCTRCommandLine& operator=(const CQCTRCommandLine&) = delete;

  // TRUE when the caller goes on to the main dialog; FALSE when the center
  // ends (or a running center has nothing more to do).
  BOOL ProcessCommandLine(const char* cmdLine, HWND hwndRunning, BOOL fromRunningCenter);
  // Whether the line asks for the application search; leaves the object reset.
  BOOL IsAppSearchMode(const char* cmdLine);

  CString m_strCmdLine;
  int m_nMode = kNotGiven;
  int m_nTask = kNotGiven;
  CString m_strFile;
  CString m_strDir;
  int m_nDebugLevel = 0;
  int m_nStartPage = 0;

 private:
  BOOL ParseCmdLine();
  void ParseToken(const CString& token);
  int GetNumber(CString& value);
  BOOL HasKey(const CString& key);
  void ComputeStartPage();
  void Reset();
  void Log(LPCSTR text) { m_spy.OutputData(CString(text)); }

  CSpy m_spy;
};
