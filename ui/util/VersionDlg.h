// The "about" dialog of the older group: the software version, on request
// the versions of the main installed files (read from their version
// records), the copyright, a button that opens the legal notice and one
// that starts the web-update program. The printer utility window and the
// preferences run it modal from the host's resource library.
//
// The legal notice is a bare file name beside this library; the web-update
// program starts by its path in the product's folder with an argument
// vector.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CSpy.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/ProductProgram.h"
#include "ui/util/QzvIniFile.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/transbkstatic.h"

#include <string>

class VersionDlg : public CDialog {
 public:
  enum : UINT { IDD = 8020 };

  VersionDlg();
  ~VersionDlg() override;

  void Init(char* serial);

  // What the buttons would open or start, for hosts and tests; an empty
  // path when the options name something outside the product's folders.
  CString LegalNoticePath();
  util::ProductProgram WebUpdateProgram();
  CString GetDriverDirectory();

 protected:
  BOOL OnInitDialog() override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDetails();
  afx_msg void OnLegal();
  afx_msg void OnWebVantroze();
  afx_msg void OnPaletteChanged(CWnd* focus);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnSysColorChange();
  CString GetDriverVersion();
  CString GetFileVersion(CString fileName);
  DECLARE_MESSAGE_MAP()

 private:
  CString Option(LPCSTR name);
  void ShowDetails(bool shown);
  CRect ItemRect(int id);

  char m_szSerial[32] = {};
  CPalette256 m_Palette;
  BOOL m_bDetailsShown = FALSE;
  CGUIFont m_BoldFont;
  CGUIFont m_ButtonFont;
  QzvIniFile m_IniFile;
  QzvProduct m_Product;
  CSpy m_Spy;
  CTransStaticBmp m_Picture;
  // The texts lie on the painted frame and panel with no box of their own.
  transbkstatic m_VersionText;
  transbkstatic m_VersionLabel;
  transbkstatic m_DetailTexts[10];
  transbkstatic m_WebUpdateText;
  transbkstatic m_CopyrightText;
};
