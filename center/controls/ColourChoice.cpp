#include "center/controls/ColourChoice.h"

#include "ui/util/CColourPopup.h"

namespace center::controls {

namespace {

constexpr UINT kCustomColourText = 24073;

// Texts of the controls' resource library, through the resource chain.
CString controlsText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

void openColourPopupUnder(CWnd* control, COLORREF current, UINT title) {
  CRect window;
  control->GetWindowRect(&window);
  const CString heading = controlsText(title);
  const CString custom = controlsText(kCustomColourText);
  new CColourPopup(CPoint(window.left, window.bottom + 1), current, control, heading, custom);
}

void takeChosenColour(COLORREF chosen, int& borderRequest, COLORREF& border, int& backgroundRequest,
                      COLORREF& background) {
  if (borderRequest) {
    border = chosen;
    borderRequest = 0;
  }
  if (backgroundRequest) {
    background = chosen;
    backgroundRequest = 0;
  }
}

}  // namespace center::controls
