#include "center/controls/ColourChoice.h"

#include "center/controls/ChainText.h"
#include "ui/util/CColourPopup.h"

namespace center::controls {

namespace {

constexpr UINT kCustomColourText = 24073;

}  // namespace

void openColourPopupUnder(CWnd* control, COLORREF current, UINT title) {
  CRect window;
  control->GetWindowRect(&window);
  const CString heading = center::controls::chainText(title);
  const CString custom = center::controls::chainText(kCustomColourText);
  new CColourPopup(CPoint(window.left, window.bottom + 1), current, control, heading, custom);
}

void takeChosenColour(COLORREF chosen, int& borderRequest, COLORREF& border, int& backgroundRequest,
                      COLORREF& background) {
  // The popup's top box answers "the default", no colour: a part takes the
  // colour it starts with (a black border on white), never CLR_DEFAULT,
  // which would paint and print black.
  const bool standard = chosen == CLR_DEFAULT;
  if (borderRequest) {
    border = standard ? RGB(0, 0, 0) : chosen;
    borderRequest = 0;
  }
  if (backgroundRequest) {
    background = standard ? RGB(255, 255, 255) : chosen;
    backgroundRequest = 0;
  }
}

}  // namespace center::controls
