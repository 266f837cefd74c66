// The mouse rules both skinned buttons follow: hover, capture and the
// pressed look, where only the face's opaque pixels count as the button.
// Each button asks for its own repaint (its own window, or its owner's
// picture of it).
#pragma once

#include "platform/classlib/classlib.h"

#include <functional>

namespace ui::util {

class FaceMouse {
 public:
  using Repaint = std::function<void()>;

  BOOL hover = FALSE;     // the mouse is over the face
  BOOL captured = FALSE;  // the button holds the mouse capture
  BOOL pressed = FALSE;   // drawn pressed

  void capture(HWND window);
  void release(HWND window);
  // A button without a hover face: while it holds the mouse, the pressed
  // look follows whether the pointer is on the face.
  void followPress(bool onFace, const Repaint& repaint);
  // A press on the face: pressed, and the mouse held. False off the face,
  // where the press is dropped.
  bool press(HWND window, bool onFace, const Repaint& repaint);
  // Over the face the button holds the mouse and shows its hover look;
  // off it, it lets the mouse go and drops the look (unless pressed).
  void followHover(HWND window, bool onFace, const Repaint& repaint);
  // A link's release: true when the click follows (the caller then lets
  // the mouse go); off the link, one with a pressed face gives no click.
  bool releaseLink(HWND window, bool onFace, bool hasPressedFace, const Repaint& repaint);
  // A release: true when the control's own handling (the click) follows;
  // off the face a button with a pressed face gives no click.
  bool releaseButton(HWND window, bool onFace, bool hasPressedFace, bool hasHoverFace, const Repaint& repaint);
};

}  // namespace ui::util
