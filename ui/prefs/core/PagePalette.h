// The 256-colour palette of the preferences' main dialog, pages and
// dialogs, made from the tab selector's first picture. On a display of 256 palette colours a
// window selects and realises it before it paints its background and before
// its picture buttons draw themselves, realises it again when the system's
// colours change, and answers the palette messages with it. In true colour
// it changes nothing.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CPalette256.h"

class PagePalette {
 public:
  // Made once, from the bitmap library's picture 5009.
  void Create();
  // On a 256-colour context: selects and realises the palette there.
  void Use(CDC* dc);
  // The palette's part of `window`'s messages, called before its own
  // handling: the item context of an owner-drawn control, the system
  // colours and the palette messages. True when the message is answered
  // (with `*result`); otherwise the window goes on as usual.
  bool OnMessage(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  CPalette256& Palette() { return m_palette; }

 private:
  CPalette256 m_palette;
};
