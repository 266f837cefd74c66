// What the two installation-media prompts share: the white skin with its
// 256-colour palette, the one skinned Continue button (6036) painted by the
// dialog, white control backgrounds, and Enter pressing the focused button.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CPalette256.h"

class CMediaPrompt : public CDialog {
 public:
  static constexpr int kContinue = 6036;
  explicit CMediaPrompt(UINT templateId) : CDialog(templateId) {}
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CPalette256 m_Palette;
  CGUIButton m_btnContinue;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()
};
