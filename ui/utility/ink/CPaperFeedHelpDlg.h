// How to clean the paper-feed rollers: a heading, a sub-heading and up to
// five steps with three pictures, worded by the model's options (manual
// feed, a fourth step, and which printer button the steps name). Run
// modally from the ink-cartridges page; it sends nothing to the printer.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/COwnButton.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

// The texts of the press and release steps and the picture of the button by
// the button options: select, arrow, else the paper-feed button; the
// power-resume model names its own button whatever the others say.
struct PaperFeedWording {
  UINT pressStep;
  UINT releaseStep;
  UINT buttonPicture;
};
PaperFeedWording PaperFeedWordingFor(bool selectButton, bool arrowButton, bool powerResume);

class CPaperFeedHelpDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 6101;
  explicit CPaperFeedHelpDlg(CWnd* parent);
  ~CPaperFeedHelpDlg() override;

  COwnButton m_btnClose;
  CTransStaticBmp m_ButtonPicture;  // 6087
  CTransStaticBmp m_HeaderPicture;  // 6050
  CTransStaticBmp m_MarkPicture;    // 6089
  transbkstatic m_Heading;
  transbkstatic m_SubHeading;
  transbkstatic m_EmptyTrayStep;      // 6068
  transbkstatic m_WetClothStep;       // 6081
  transbkstatic m_PressButtonStep;    // 6086
  transbkstatic m_TurnRollersStep;    // 6110
  transbkstatic m_ReleaseButtonStep;  // 6088
  CPalette256 m_Palette;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override { EndDialog(0); }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSysColorChange();
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  DECLARE_MESSAGE_MAP()
};
