// The transparent window over a scan's preview picture: the user draws,
// moves and resizes one selection on it, shown as running ants with eight
// handles, or the owner shows several fixed areas at once. It converts
// between its pixels and inches of the scan bed and tells its parent
// (message 1627, lParam an FRECT in inches valid during the call) after
// every drag step and at the end of a drag. The owner paints the picture in
// the parent window; this control only draws the marquee, the handles and
// the rubber band over it. The center's scan preview page and the TWAIN
// user interface's preview dialog subclass a static of their template
// (SS_NOTIFY, so that the mouse reaches it) with it.
//
// Areas from the owner are bounded: at most kMaxAreas (the scan core's
// limit), and the count always matches the array held (0 without one).
#pragma once

#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CTransStaticBmp.h"

class CPreviewControl : public CTransStaticBmp {
 public:
  // The notification to the parent: WM_USER + 603.
  static constexpr UINT kSelectionMessage = WM_USER + 603;
  static constexpr int kMaxAreas = 20;

  // What a press at the mouse point would do (the hit zone).
  enum Zone : int {
    kZoneNone = -1,  // selection disabled
    kZoneNew = 0,
    kZoneLeft = 1,
    kZoneRight = 2,
    kZoneTop = 3,
    kZoneBottom = 4,
    kZoneTopLeft = 5,
    kZoneTopRight = 6,
    kZoneBottomRight = 7,
    kZoneBottomLeft = 8,
    kZoneMove = 9,
  };
  enum MouseState : int { kIdle = 1, kPressed = 2, kDragging = 3 };

  CPreviewControl();
  ~CPreviewControl() override;

  void SetScanbedDimensions(float width, float height);
  void SetScanPreviewResolution(int dpi);
  void SetDrawHandles(int draw);

  void EnableSelection(int enable);
  // Client pixels.
  void EnableSelection(int enable, int x, int y, int width, int height);
  // Inches from the top-left corner of the bed.
  void EnableSelection(int enable, float x, float y, float width, float height);
  // Dots at the preview resolution, the vertical axis upward from the
  // bed's bottom edge (r.bottom is the upper edge).
  void EnableSelection(int enable, RECT r);

  CRect GetAntsRect() const;
  FRECT CalculateSelectedPhysicalArea() const;
  FRECT GetPhyArea() const;
  void GetPhyArea(float* left, float* top, float* width, float* height) const;

  void StartRunningAnts();
  void StopRunningAnts();
  void FreeRectArray();
  // `areas` is a global-memory handle of `count` rectangles in dots at the
  // preview resolution, vertical axis upward (top is the upper edge). Once
  // copied the handle is freed by the control; otherwise it stays the
  // caller's. A count below 0 or above kMaxAreas, or a block smaller than
  // the count says, is refused and changes nothing. A null handle clears
  // the areas.
  void SetRectArrayInfo(int count, RECT* areas);
  void ShowMultipleSelectionAreas();
  // `areas`: null, or the block of an earlier call, which is freed first.
  // The new block (GlobalFree) is the caller's.
  void GetRectArrayInfo(int& count, FRECT*& areas);

  // For the tests and the owner's diagnostics.
  int GetHitZone() const { return m_nHitZone; }
  int GetMouseState() const { return m_nMouseState; }
  int GetAreaCount() const { return m_nAreaCount; }
  int IsSingleMode() const { return m_bSingleMode; }

 protected:
  void DoDataExchange(CDataExchange*) override {}

  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  // W x H and L, T, R, B of the interface: the window rectangle, in pixels
  // and in client coordinates.
  CRect windowInClient() const;
  void updateHitZone(CPoint point);
  CRect draggedRect(CPoint point) const;
  void notifyParent();
  void drawAnts();
  void drawHandles(CDC& dc) const;

  CRect m_rcSelection{0, 0, 0, 0};
  CPoint m_ptLast{0, 0};
  CPoint m_ptAnchor{0, 0};
  int m_bSelectionEnabled = 0;
  int m_bAntsPhase = 0;
  int m_bDrawHandles = 1;
  int m_nResolution = 75;
  float m_fBedWidth = 1.0f;
  float m_fBedHeight = 1.0f;
  int m_nHitZone = kZoneNew;
  int m_nMouseState = kIdle;
  int m_bSingleMode = 1;
  int m_nAreaCount = 0;
  RECT* m_pAreas = nullptr;
};
