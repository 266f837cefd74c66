// Lets the user pick one printer from the host's list: the names one after
// another, each ended by a zero byte, an empty name after the last. The
// dialog answers where the chosen name starts in the list (in bytes), or
// -1 when the user leaves without a choice. It keeps the place of at most
// 24 names; the list box scrolls when they do not fit.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

class CChoosePrinterDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 6163;
  // The names whose place is kept, and the closing empty name.
  static constexpr int kMaxNames = 24;

  explicit CChoosePrinterDlg(CWnd* parent = nullptr);
  ~CChoosePrinterDlg() override;

  // Counts the host's names and keeps their places; with the dialog's
  // window it also lists them. The walk ends at the empty name or when
  // the table of places is full.
  void FillPrinterList(const char* list);

  CListBox m_PrinterList;
  const char* m_pPrinterList = nullptr;
  int m_NumPrinters = 0;
  CGUIButton m_btnOK;
  CGUIButton m_btnCancel;
  CTransStaticBmp m_HeaderPicture;  // 6050
  CTransStaticBmp m_MarkPicture;    // 6089
  transbkstatic m_Heading;
  transbkstatic m_Text;
  CPalette256 m_Palette;
  int m_NameOffsets[kMaxNames + 1] = {};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { EndDialog(-1); }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnClose();
  afx_msg void OnSysColorChange();
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg BOOL OnQueryNewPalette();
  DECLARE_MESSAGE_MAP()

 private:
  void Accept();
  void AddName(const char* name);
};
