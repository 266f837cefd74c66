// A plain stand-in of the center's main dialog (template 102): start-up
// runs it modally as the program's main window and hands it the start page
// and file the command line or a start code chose, until the main dialog
// itself is built.
#pragma once

#include "platform/classlib/classlib.h"

class AIOMainDlgStandIn : public CDialog {
 public:
  AIOMainDlgStandIn() : CDialog(102u, nullptr) {}

  void SetStartPage(int startPage, const CString& file) {
    m_nStartPage = startPage;
    m_strStartFile = file;
  }
  void SetPanelValue(int value) { m_nPanelValue = value; }

  int m_nStartPage = 0;
  CString m_strStartFile;
  int m_nPanelValue = 0;
};
