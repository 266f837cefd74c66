// The picture frame: one image file fitted into a frame in one of three
// modes (the whole picture inside, the frame filled, original size), turned
// in quarter turns, panned with the mouse where it overflows, dragged out
// as a file (the album's private drag format), and written back into the
// frame's template item so that a stored page comes back as it was. The
// album owns most of them; the 3D picture frame derives from it; the save
// dialog of the task dialogs shows a stand-alone one (CreatePicFrame).
//
// Outside input: a picture's size and resolution come from its file, so
// they are checked against the image bound before anything is scaled or
// turned, and a picture that cannot be loaded leaves the frame as it was,
// path included. A picture without a resolution counts as 96 dots per
// inch. Picture paths of template items are loaded only when they are
// absolute paths on a drive without a ".." part.
#pragma once

#include "center/controls/GUIFrameCtrl.h"
#include "center/util/imaging/GUIDIB.h"

#include <memory>

class CGUIPicFrame : public CGUIFrameCtrl {
 public:
  // What the mouse over the frame would do (the cursor shown).
  enum CursorKind : int { kCursorArrow = 0, kCursorSizeWE, kCursorSizeNS, kCursorSizeAll };

  CGUIPicFrame();
  ~CGUIPicFrame() override;

  // Makes a stand-alone frame of this object's window (or of a new one):
  // `fit` 0 fills, 1 shows the whole picture, other values original size.
  int CreatePicFrame(CWnd* owner, int orientation, int fit, int withTooltip);

  int CreateBitmap(CString file, CGUIFrameCtrl* source, TemplateItem* item, int copyBitmap) override;
  TemplateItem* GetTemplateItem() override;
  void ScaleBitmap() override;
  void CalculateDefaultPictureRect() override;
  void DeleteBitmap() override;

  void ShowFullImage(int fill);
  void ShowOriginalSizeImage();
  afx_msg void OnShowFullImage();
  afx_msg void OnSlideImage();
  afx_msg void OnOriginalSizeImage();

  void SetPreviewRes(float x, float y) {
    m_fPreviewResX = x;
    m_fPreviewResY = y;
  }
  int GetHasBitmap() const { return m_bForcedMenu; }
  void SetHasBitmap(int has) { m_bForcedMenu = has; }
  void SetDragDropEnabled(int enabled) { m_bDragOutEnabled = enabled; }
  void CTActivateToolTip();
  void CTShowContextMenu();
  void DoDragFile();

  // What the frame shows, for its host and its tests.
  int IsFill() const { return m_bFill; }
  int IsOriginalSize() const { return m_bOriginalSize; }
  int IsFittedToWidth() const { return m_bFittedWidth; }
  int IsFittedToHeight() const { return m_bFittedHeight; }
  int IsPanning() const { return m_bPanning; }
  int GetCursorKind() const { return m_nCursorKind; }
  UINT GetFileDragFormat() const { return m_cfFileDrag; }
  float GetPixelsPerMMX() const { return m_fPelsPerMMX; }
  float GetPixelsPerMMY() const { return m_fPelsPerMMY; }

  // Whether a template item's picture path may be loaded: an absolute path
  // on a drive, shorter than MAX_PATH, without a ".." part.
  static bool IsLoadablePicturePath(const char* path);

 protected:
  int CreateBitmap(CGUIPicFrame* source, int copyBitmap);
  void SetProperty();
  void SetProperty(CGUIPicFrame* source);
  void SetProperty(TemplateItem* item);
  void GetWidthHeight(int& width, int& height);
  CRect TransformRect(CRect rect, int width, int height, int angle);
  void AutoRotate();
  void UpdatePicRect(UINT flags, CPoint point);
  void SetPopupMenuChecks();

  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave();
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  void chooseCursor(CPoint point);
  void pan(CPoint current);
  void cancelLeaveTracking();
  bool clientHas(CPoint point);

  CPoint m_ptLast{0, 0};
  CPoint m_ptCurrent{0, 0};
  int m_bPanning = 0;
  int m_bResizing = 0;
  int m_bFittedWidth = 0;
  int m_bFittedHeight = 0;
  int m_bFill = 1;
  int m_bOriginalSize = 0;
  int m_bInteractive = 1;
  int m_bTracking = 0;
  int m_bForcedMenu = 0;
  int m_nCursorKind = kCursorArrow;
  int m_nHitZone = 0;
  UINT m_cfFileDrag = 0;
  std::unique_ptr<CGUIDIB> m_pDib;
  float m_fPelsPerMMX = 0;
  float m_fPelsPerMMY = 0;
  float m_fPreviewResX = 0;
  float m_fPreviewResY = 0;
  CRect m_rcSavedVisible{0, 0, 0, 0};
  int m_bDragOutEnabled = 0;
};
