// The skinned parts of the job progress window: background, progress bar,
// percentage, the cancel and options buttons and, when the skin draws its
// own frame, the close and minimise buttons. The progress window binds
// these controls to its own children and calls the panel to read a skin
// library (its pictures, fill direction and texts), to get the window's
// shape, to draw and to show a percent.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CBitmapProgressCtrl.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CProgressPercentageCtrl.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/CTransparentBmp.h"

class JSWSkinPanel {
 public:
  JSWSkinPanel() = default;
  ~JSWSkinPanel();
  JSWSkinPanel(const JSWSkinPanel&) = delete;
  JSWSkinPanel& operator=(const JSWSkinPanel&) = delete;

  // Reads the skin library at `skinPath` for a window whose client area is
  // `rect`; job kinds 2 and 3 choose the cancel caption.
  void Init(CString skinPath, CRect* rect, INT jobKind);
  void DrawSkin(CDC* pDC);
  void SetPercent(INT percent);
  // The shape of the last Init, made for the window: whoever sets it as
  // the window's region owns it. Null when the skin has no shape.
  HRGN GetSkinRegion();
  // Whether the skin draws its own close and minimise buttons (text 9005
  // other than "No").
  bool HasFrameButtons() const { return m_bFrameButtons; }
  INT GetPercent() const { return m_nPercent; }
  int GetFillDirection() const { return m_nFillDirection; }

  // Bound by the progress window's data exchange.
  CTransStaticBmp m_Background;          // 2023
  CGUIButton m_CancelButton;             // 2010
  CGUIButton m_OptionsButton;            // 1
  CGUIButton m_CloseButton;              // 1012
  CGUIButton m_MinimizeButton;           // 1011
  CProgressPercentageCtrl m_Percentage;  // 2043
  CBitmapProgressCtrl m_ProgressBar;     // 2000

 private:
  INT m_nPercent = 0;
  CString m_strSkinPath;
  CTransparentBmp m_ShapeBmp;
  INT m_nJobKind = 0;
  HRGN m_hWindowRgn = nullptr;
  bool m_bFrameButtons = true;
  int m_nFillDirection = CBitmapProgressCtrl::LeftToRight;
};

// The fill direction a skin's text 9000 names (horizontal for any other).
int FillDirectionOf(const CString& text);
