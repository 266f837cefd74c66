// Seven brightness steps whose values depend on the colour mode: the
// center's scan pages and the TWAIN user interface's settings page subclass
// a slider with it and read the value of the chosen step.
#pragma once

#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"

class CBrightnessSlider : public CSliderCtrl {
 public:
  // The values by colour mode (black and white, grayscale, colour) and step.
  static constexpr int kPositions = 7;
  static const int kBrightness[3][kPositions];

  // Steps 0 to 6, at `position` (3 when that is no step).
  void Init(int position);
  // Moves to the first step of the colour mode's row with that value (1);
  // to the middle step when none has it (0). A colour mode outside 0 to 2
  // reads the colour row.
  int SetBrightLevel(int value);
  // The value of the slider's step in the row of `mode`. Off the steps: the
  // middle step's, and `mode` becomes the colour mode. A mode outside 0 to 2
  // reads the colour row and, at a step, becomes the colour mode.
  int GetBrightLevel(AIO_COLOR_INTENT mode);
  BOOL IsValidPosition(int position) const { return position >= 0 && position < kPositions; }
  BOOL IsValidColorMode(AIO_COLOR_INTENT mode) const { return mode >= 0 && mode <= 2; }
  AIO_COLOR_INTENT GetColorMode() const { return m_ColorMode; }
  void SetColorMode(AIO_COLOR_INTENT mode) { m_ColorMode = mode; }

 protected:
  // 1 when `position` is a step, else 0 and the middle step.
  int SetDefaultPos(int position);

 private:
  AIO_COLOR_INTENT m_ColorMode = AIO_COLOR_COLOR;
};
