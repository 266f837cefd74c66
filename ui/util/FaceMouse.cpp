/*
 * Keeps three flags, hover, captured and pressed, in step with the mouse and asks for a repaint
 * when the look changes. The caller tests whether the point is on the face and passes the result
 * in. The release functions return whether the click should go ahead.
 */
#include "ui/util/FaceMouse.h"

namespace ui::util {

void FaceMouse::capture(HWND window) {
  if (::GetCapture() != window) ::SetCapture(window);
  captured = TRUE;
}

void FaceMouse::release(HWND window) {
  if (::GetCapture() == window) ::ReleaseCapture();
  captured = FALSE;
}

void FaceMouse::followPress(bool onFace, const Repaint& repaint) {
  if (!captured || onFace == (pressed != FALSE)) return;
  pressed = onFace ? TRUE : FALSE;
  repaint();
}

bool FaceMouse::press(HWND window, bool onFace, const Repaint& repaint) {
  if (!onFace) return false;
  pressed = TRUE;
  repaint();
  capture(window);
  return true;
}

void FaceMouse::followHover(HWND window, bool onFace, const Repaint& repaint) {
  if (onFace) {
    capture(window);
    // While the button is pressed, the hover flag stays as it is, so moving about does not disturb
    // the pressed look.
    if (!hover && !pressed) {
      hover = TRUE;
      repaint();
    }
    return;
  }
  release(window);
  if (!pressed && hover) {
    hover = FALSE;
    repaint();
  }
}

bool FaceMouse::releaseLink(HWND window, bool onFace, bool hasPressedFace, const Repaint& repaint) {
  if (pressed) {
    pressed = FALSE;
    repaint();
  }
  // On the click path the capture is still held here, and letting it go is left to the caller.
  if (onFace || !hasPressedFace) return true;
  release(window);
  return false;
}

bool FaceMouse::releaseButton(HWND window, bool onFace, bool hasPressedFace, bool hasHoverFace,
                              const Repaint& repaint) {
  if (pressed) {
    pressed = FALSE;
    repaint();
  }
  if (!onFace && hasPressedFace) {
    release(window);
    return false;
  }
  captured = FALSE;
  // The look after a click is the one before the press, inverted: a mouse
  // click set the hover look on the way in.
  if (hasHoverFace) {
    hover = !hover;
    repaint();
  }
  return true;
}

}  // namespace ui::util
