// A 256-entry logical palette taken from a picture's colour table, for
// windows that draw pictures on a display of 256 palette colours (the
// root's setting "displaybits" 8): selected and realised before drawing, it
// makes the display show the pictures in their own colours.
#pragma once

#include "platform/classlib/classlib.h"

class CPalette256 : public CPalette {
 public:
  CPalette256() = default;
  ~CPalette256() override = default;

  // From bitmap resource `nBitmapID` of the current resource module, or of
  // the first module of the resource chain that holds it.
  void CreatePalette256(UINT nBitmapID);
  // From a DIB section of up to 8 bits that the caller keeps.
  void CreatePalette256(HBITMAP hBitmap);
  CPalette* GetPalette() { return &m_palette; }

 private:
  CPalette m_palette;
};
