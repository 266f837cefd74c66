// Copies of screen bitmaps and packed 24-bit DIBs made from them, for the
// imaging class, the template renderer, the center program's preview page
// and the scanner's user interface. Every operation is static.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/kernel/kernel.h"

class CBitmapUtil : public CObject {
 public:
  ~CBitmapUtil() override;

  // Replaces `dst` (deleted first) with a copy of `src` compatible with
  // `dc`; the caller owns the copy. 1, or 0 for a null or unreadable `src`
  // or when the copy cannot be made.
  static int CopyHBmp(HBITMAP src, HBITMAP& dst, CDC* dc);
  // The packed 24-bit DIB of `bmp` (header, then the rows bottom row first)
  // in one global block, at `dpi` dots per inch: the handle when `asHandle`
  // is set, else the header's address. `bmp` is deleted on success and
  // left alone on failure (null).
  static HGLOBAL CreateBitmapInfoStruct(HBITMAP bmp, int dpi, int asHandle);
  // The packed DIB of the top-left w x h of `src`, which stays with the
  // caller. Null when w, h or dpi is not above 0 or `src` is null.
  static HGLOBAL CreateHGlobalFromHBMP(HBITMAP src, int w, int h, int dpi, int asHandle);
};
