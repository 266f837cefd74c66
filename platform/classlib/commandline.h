// The class library's command-line information (part of classlib.h;
// include that): CWinApp::ParseCommandLine hands each token of the
// program's command line to ParseParam, which programs override to read
// their own switches.
#pragma once

class CCommandLineInfo : public CObject {
 public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

  // `param` without its leading '-' or '/' when `flag`; `last` for the
  // final token. The default: "pt" prints to the next three tokens'
  // printer, driver and port, "p" prints, "dde", "Embedding" /
  // "Automation", "Unregister" / "Unregserver" and "nologo" set what they
  // name; the first token that is not a flag is the file to open.
  virtual void ParseParam(LPCSTR param, BOOL flag, BOOL last);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  int m_nShellCommand = FileNew;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;

 private:
  int printToPending_ = 0;  // tokens still owed to "/pt"
};

// The tokens of a command line: separated by blanks, double quotes group
// blanks into a token and are dropped ("a \"b c\"" is a, b c).
void AfxSplitCommandLine(LPCSTR commandLine, CStringArray& tokens);
