// The 3D page's preview of the composed picture: a static control that
// plays the page's image files as a loop (each for 500 ms, the last for
// 2000 ms), or, in adjust mode, shows one image with a dotted binding
// rectangle that the user moves and resizes with the mouse (keeping its
// aspect, inside the image area, never under a quarter inch). The page
// reads the rectangle back in its own units (GetBindingRect).
#pragma once

#include "center/util/imaging/GUIDIB.h"
#include "platform/classlib/classlib.h"
#include "ui/util/QzvToolTipCtrl.h"

class ThreeDPreviewCtrl : public CStatic {
 public:
  static constexpr UINT kAdjustMode = 2;
  static constexpr UINT_PTR kPlayTimer = 1;
  static constexpr UINT kImageInterval = 500;
  static constexpr UINT kLastImageInterval = 2000;

  // Drag states and hit zones.
  enum DragState : int { kIdle = 1, kPressed = 2, kDragging = 3 };
  enum HitZone : int { kNoZone = -1, kLeftEdge = 1, kRightEdge = 2, kTopEdge = 3, kBottomEdge = 4, kInside = 9 };

  ThreeDPreviewCtrl();
  ~ThreeDPreviewCtrl() override;

  void Initialize3DControl(float width, float height);
  int InitializeImages(CStringList& files, UINT type, DWORD paperSize, float width, float height, CRect area,
                       CRect binding);
  void ClearImages();
  void PlayPreview();
  void StopPreview();
  CRect GetBindingRect(int scaled);
  int HasBndRectChanged() const { return m_bBindingChanged; }
  CRect RectScaleUp(CRect& rect, int scaled);

  BOOL PreTranslateMessage(MSG* message) override;

  // What the control shows, for its page and its tests.
  const CStringList& GetImageFiles() const { return m_files; }
  // The file of the image on display; empty before the first.
  CString GetShownFile() const { return m_strShown; }
  // The period of the running play timer; 0 when it is stopped.
  UINT GetTimerInterval() const { return m_nInterval; }
  HBITMAP GetScaledBitmap() const { return m_hScaled; }
  CRect GetBindingPixels() const { return m_rcBinding; }
  CRect GetImageArea() const { return m_rcImageArea; }
  int GetDragState() const { return m_nDragState; }
  int GetHitZone() const { return m_nHitZone; }
  float GetAspect() const { return m_fAspect; }
  SIZE GetMinimumSize() const { return SIZE{m_nMinWidth, m_nMinHeight}; }
  QzvToolTipCtrl& GetToolTip() { return m_toolTip; }

 protected:
  CRect RectScaleDown(CRect& rect);

  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowCurrentImage();
  void DrawBindingRect();
  CRect CalculateDraggedRect(CPoint point);
  void SetCursorType(CPoint point);
  void showZoneCursor();
  void startTimer(UINT interval);
  void stopTimer();

  HBITMAP m_hScaled = nullptr;  // belongs to m_image
  CStringList m_files;
  POSITION m_posCurrent = nullptr;
  POSITION m_posLast = nullptr;
  UINT m_nPreviewType = 0;
  CGUIDIB m_image;
  CRect m_rcBinding{0, 0, 0, 0};
  CPoint m_ptLast{0, 0};
  CPoint m_ptPress{0, 0};
  int m_nDragState = kIdle;
  int m_nHitZone = kNoZone;
  float m_fAspect = 1.0f;
  int m_bBindingChanged = 1;
  CRect m_rcImageArea{0, 0, 0, 0};
  float m_fHeight = 0;
  float m_fWidth = 0;
  int m_nMinWidth = 0;
  int m_nMinHeight = 0;
  QzvToolTipCtrl m_toolTip;
  CString m_strShown;
  UINT m_nInterval = 0;
};
