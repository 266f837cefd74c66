// A modal notice about a cartridge problem: a title, three lines, two
// pictures and one button that closes it with 0.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/COwnButton.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

class CCartProblemDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 6368;
  static constexpr int kCloseButton = 6186;

  explicit CCartProblemDlg(CWnd* parent);
  ~CCartProblemDlg() override;

  COwnButton m_btnClose;
  CTransStaticBmp m_bmpPicture;
  CTransStaticBmp m_bmpCorner;
  transbkstatic m_Headline;
  transbkstatic m_Message;
  transbkstatic m_Hint;
  CPalette256 m_Palette;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  DECLARE_MESSAGE_MAP()
};
