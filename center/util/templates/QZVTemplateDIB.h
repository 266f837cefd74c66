// Renders a filled template into a 24-bit DIB at the template's resolution:
// the page background and border, then each frame from the back to the
// front with its picture or text placed, turned and bordered. Used by the
// album, the template print and copy tasks and the center program.
//
// The caller's template is never changed: the rendering works on a deep
// copy, so a page rendered twice (preview, then print) comes out the same
// and the album's frame order stays as it was.
#pragma once

#include "center/util/IPTKInterface.h"
#include "center/util/templates/QZVTemplate.h"
#include "platform/classlib/classlib.h"
#include "platform/kernel/kernel.h"

namespace Gdiplus {
struct GpBitmap;
}

class CQZVTemplateDIB : public CObject {
 public:
  struct RectF {
    float X;
    float Y;
    float Width;
    float Height;
  };

  CQZVTemplateDIB();
  ~CQZVTemplateDIB() override;
  CQZVTemplateDIB(const CQZVTemplateDIB&) = delete;
  CQZVTemplateDIB& operator=(const CQZVTemplateDIB&) = delete;

  // The page as a packed 24-bit DIB in a global block for the caller;
  // null for a page whose size at its resolution no bitmap can hold.
  HGLOBAL CreateTemplateDIB(QZVTemplate* t);
  int QZVTemplateToImage(char* path, QZVTemplate* t);
  int CreateBMPFile(char* path, BITMAPINFO* dib);
  HBITMAP DIB2DDB(HGLOBAL dib);

  // A resolution below 1 renders at this.
  static constexpr int kDefaultResolution = 200;

 private:
  friend class QZVTemplateDIBSteps;

  int LoadBitmapFromFile(char* path);
  int LoadBitmapFromHBITMAP(HBITMAP bmp);
  int GetImage(HDC dc, QZVTemplate* t, int item, RectF& src);
  int GetText(HDC dc, QZVTemplate* t, int item, RectF& out, RectF& src);
  int ValidateTemplateItem(TemplateItem* item);
  void NormalizeAngle(int* angle);
  // Four corners for the caller (delete[]).
  POINT* RotateRect(double angle, RectF r);
  int GetResolutionOfImage(int* x, int* y);
  int ResResize(HDC dc, int xres, int yres, int target);
  int GetImageWidth();
  int GetImageHeight();
  void releaseCurrent();
  void drawFrame(HDC dc, QZVTemplate& t, int index);

  HGLOBAL m_hDib = nullptr;
  Gdiplus::GpBitmap* m_pCurrent = nullptr;
  CIPTKInterface m_iptk;
};
