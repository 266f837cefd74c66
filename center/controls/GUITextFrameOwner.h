// What a text frame reads of the album that owns it: the paper the page is
// laid out on, so that a text shows on the page at the size its font gives
// on paper. A frame whose owner lacks it shows its text as the screen
// draws it.
#pragma once

class CGUITextFrameOwner {
 public:
  // The page's paper width and height in inches.
  virtual void GetPaperSize(float& width, float& height) = 0;

 protected:
  ~CGUITextFrameOwner() = default;
};
