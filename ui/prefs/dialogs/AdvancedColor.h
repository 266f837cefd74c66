// The advanced colour dialog of the side menu: in the colour layout the
// colour mode (automatic or one of two chosen modes), grayscale and image
// smoothing; in the enhancement layout, which editions with the most-ink
// mode or manual sharpening get instead, those two. The dialog works on
// copies read at every opening and kept in step with what its buttons show;
// OK writes them, Cancel writes nothing.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PPTaskDialog.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/transbkstatic.h"

class AdvancedColor : public PPTaskDialog {
 public:
  AdvancedColor();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  void OnAutomatic();
  void OnModes();
  void OnMode1();
  void OnMode2();
  void OnGrayscale();
  void OnSmoothing();
  void OnMaxClaim();
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  bool Enhanced() const;
  void InitColorLayout();
  void InitEnhancementLayout();
  void Check(UINT id, bool checked);
  void Enable(std::initializer_list<UINT> ids, bool enabled);
  void DrawSeparator(CDC* dc, UINT title);

  LONG m_lColorMode = 3;
  LONG m_lColor = 2;
  LONG m_lSmoothing = 0;
  LONG m_lGrayscale = 0;
  LONG m_lMaxClaim = 0;
  LONG m_lAutoSharpening = 0;
  LONG m_lSharpening = 0;
  bool m_bClaimShown = false;
  bool m_bSharpeningShown = false;
  CGUIFont m_font;
  CGUIFont m_boldFont;
  transbkstatic m_claimTitle;
  transbkstatic m_sharpeningTitle;
  CSliderCtrl m_slider;
};
