#include "center/controls/BrightnessSlider.h"

namespace {

constexpr int kMiddleStep = 3;

}  // namespace

const int CBrightnessSlider::kBrightness[3][kPositions] = {
    {188, 113, 38, 0, -150, -240, -338},
    {188, 113, 38, 0, -150, -240, -338},
    {360, 210, 60, 0, -165, -330, -495},
};

void CBrightnessSlider::Init(int position) {
  SetRange(0, kPositions - 1, FALSE);
  SetDefaultPos(position);
}

int CBrightnessSlider::SetDefaultPos(int position) {
  const int valid = IsValidPosition(position) ? 1 : 0;
  SetPos(valid ? position : kMiddleStep);
  return valid;
}

int CBrightnessSlider::SetBrightLevel(int value) {
  // A stored mode outside the table (GetBrightLevel keeps one, SetColorMode
  // takes any) reads the colour row, never past the table.
  const int* row = kBrightness[IsValidColorMode(m_ColorMode) ? m_ColorMode : AIO_COLOR_COLOR];
  for (int position = 0; position < kPositions; ++position)
    if (row[position] == value) {
      SetPos(position);
      return 1;
    }
  SetPos(kMiddleStep);
  return 0;
}

int CBrightnessSlider::GetBrightLevel(AIO_COLOR_INTENT mode) {
  const int position = GetPos();
  const bool step = IsValidPosition(position);
  if (IsValidColorMode(mode)) {
    if (step) return kBrightness[mode][position];
    m_ColorMode = mode;
    return kBrightness[mode][kMiddleStep];
  }
  // Another mode reads the colour row; at a step it is kept as the mode.
  if (step) {
    m_ColorMode = mode;
    return kBrightness[AIO_COLOR_COLOR][position];
  }
  return kBrightness[AIO_COLOR_COLOR][kMiddleStep];
}
