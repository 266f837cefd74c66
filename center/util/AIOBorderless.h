// Whether a copy or a print must use a borderless paper, and which one:
// from the area chosen on the glass, the page, the scale or output size and
// the printable area of the printer's paper; and the edition's borderless
// code of an ordinary paper when the edition offers that paper borderless.
// The copy and print tasks and the fit-to-size control each keep one per
// job.
//
// A printer's papers are read once and kept (CPrinterData). Once the
// edition is found not to offer borderless printing, every check answers 0
// for the object's life.
//
// Printable areas are those of CPrinterData: the offsets in left and top,
// the printable width and height in right and bottom, in printer pixels.
#pragma once

#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CPrinterData.h"
#include "ui/util/CSpy.h"
#include "ui/util/QzvProduct.h"

class CAIOBorderless : public CObject {
 public:
  CAIOBorderless();
  ~CAIOBorderless() override;
  CAIOBorderless(const CAIOBorderless&) = delete;
  CAIOBorderless& operator=(const CAIOBorderless&) = delete;

  // The area chosen on the glass, in inches.
  void SetScanAreaRect(FRECT area);
  void SetBorderless(int borderless);

  // Each answers 1 when a borderless paper is to be used, `paper` then
  // holding its code; 0 otherwise, `paper` unchanged.
  int CheckForBorderlessSize(short& paper);
  int CheckForBorderlessSize(char* printer, short& paper);
  // A picture of width x height inches at `scale` percent, or of outWidth x
  // outHeight inches when both are given.
  int CheckForBorderlessPrint(char* printer, short& paper, float width, float height, int scale, float outWidth,
                              float outHeight);
  // The chosen area copied onto a width x height inch page. An empty
  // `printable` is filled, with `dpi`, from the printer's paper; otherwise
  // the caller's are used.
  int CheckForBorderlessCopy(char* printer, short& paper, float width, float height, int scale, float outWidth,
                             float outHeight, CPoint& dpi, CRect& printable);

 private:
  int IsBorderlessAvailable();
  void GetSelectedAreaInPels(CPoint dpi, CRect& area);
  int TestBorderlessCopyRules(CRect printable, CRect selected, CRect page, float scale, int outWidth, int outHeight);
  void Log(const CString& text);

  CPrinterData m_PrinterData;
  FRECT m_ScanArea = {};
  int m_bBorderless = 1;
  CSpy m_Spy;
  QzvProduct m_Product;
};
