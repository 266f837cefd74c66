// What the contact and advanced pages of the utility window share: the
// white skin painted off screen with the palette of bitmap 6025, the ink
// gauges, the keys of every utility page (Enter presses the focused button;
// Ctrl with Tab, Page Up or Page Down cannot turn the hidden tabs), help on
// F1, and the footer of four buttons that the edition's order-buttons
// option and the window's changed settings arrange.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUIInkTank.h"
#include "ui/util/CPalette256.h"

// The footer's controls by role. With the order-buttons option the page
// shows "Close", "Help" and "Order ink" on the last three; without it
// "Close" and "Help" until a setting changes, then apply and discard.
struct FooterIds {
  int close;
  int reorderOrHelp;
  int applyOrClose;
  int helpOrDiscard;
};

class CXKUSettingsPage : public CPropertyPage {
 public:
  CXKUSettingsPage(UINT templateId, FooterIds footer);
  ~CXKUSettingsPage() override;

  CGUIInkDisplay m_InkDisplay;
  // The ink display's gauges in its order.
  CGUIInkTank m_FirstGauge;   // 2026
  CGUIInkTank m_SecondGauge;  // 2025
  CGUIInkTank m_ThirdGauge;   // 2027
  CGUIInkTank m_FourthGauge;  // 2028
  CPalette256 m_Palette;

 protected:
  static constexpr COLORREF kGreen = RGB(0, 255, 0);
  static bool OrderButtons();
  static void SetText(CWnd& control, UINT id);
  // Ten times the number in string `id`: the size of a heading font.
  static int HeadingSize(UINT id);

  // Messages the host's loop dispatches run in this library's module
  // state, so that its strings and pictures are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The page's own commands; FALSE for one it does not know.
  virtual BOOL OnPageCommand(UINT id) = 0;
  // The page's pictures, links and buttons on the off-screen context.
  virtual void DrawPage(CDC* memory) = 0;
  // Shows the footer as the option and the window's settings say and, with
  // a context, draws the shown buttons on it.
  void ArrangeFooter(CDC* memory);
  // Repaints the footer's place, so that the next paint arranges it.
  void InvalidateFooter();
  CGUIButton* FooterButton(int id);

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

  FooterIds m_Footer;
  CGUIButton m_btnClose;
  CGUIButton m_btnReorderOrHelp;
  CGUIButton m_btnApplyOrClose;
  CGUIButton m_btnHelpOrDiscard;
};
