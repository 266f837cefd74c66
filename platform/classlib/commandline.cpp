// CCommandLineInfo and CWinApp::ParseCommandLine.
#include "platform/classlib/classlib.h"

void CCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL last) {
  (void)last;
  const CString text(param ? param : "");
  if (flag) {
    if (text.CompareNoCase("pt") == 0) {
      m_nShellCommand = FilePrintTo;
      printToPending_ = 3;
    } else if (text.CompareNoCase("p") == 0) {
      m_nShellCommand = FilePrint;
    } else if (text.CompareNoCase("dde") == 0) {
      m_nShellCommand = FileDDE;
    } else if (text.CompareNoCase("Embedding") == 0) {
      m_bRunEmbedded = TRUE;
      m_bShowSplash = FALSE;
    } else if (text.CompareNoCase("Automation") == 0) {
      m_bRunAutomated = TRUE;
      m_bShowSplash = FALSE;
    } else if (text.CompareNoCase("Unregister") == 0 || text.CompareNoCase("Unregserver") == 0) {
      m_nShellCommand = AppUnregister;
    } else if (text.CompareNoCase("nologo") == 0) {
      m_bShowSplash = FALSE;
    }
    return;
  }
  if (printToPending_ > 0 && !m_strFileName.IsEmpty()) {
    CString* const targets[] = {&m_strPrinterName, &m_strDriverName, &m_strPortName};
    *targets[3 - printToPending_--] = text;
    return;
  }
  if (m_strFileName.IsEmpty()) {
    m_strFileName = text;
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    m_bShowSplash = FALSE;
  }
}

void AfxSplitCommandLine(LPCSTR commandLine, CStringArray& tokens) {
  tokens.RemoveAll();
  if (!commandLine) return;
  CString token;
  bool inToken = false;
  bool quoted = false;
  for (const char* c = commandLine; *c; ++c) {
    if (*c == '"') {
      quoted = !quoted;
      inToken = true;
    } else if ((*c == ' ' || *c == '\t') && !quoted) {
      if (inToken) tokens.Add(token);
      token.Empty();
      inToken = false;
    } else {
      token += *c;
      inToken = true;
    }
  }
  if (inToken) tokens.Add(token);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  CStringArray tokens;
  AfxSplitCommandLine(m_lpCmdLine, tokens);
  for (int i = 0; i < tokens.GetSize(); ++i) {
    const CString token = tokens.GetAt(i);
    const bool flag = token.GetLength() > 1 && (token[0] == '-' || token[0] == '/');
    info.ParseParam(flag ? token.Mid(1) : token, flag, i == tokens.GetUpperBound());
  }
}
