// The scan side of the advanced settings sheet: AIO_ADV_SCAN_SETTINGS, the
// task framework's record that a scan or copy task applies when it runs, is
// owned by the panel that opens the sheet (the copy panel, the scan panel,
// the screen tester). These functions make the creators' records, write the
// choices whose fields go together, and clamp, compare and check records as
// the sheet does.
#pragma once

#include "center/tasks/AIOTaskTypes.h"
#include "platform/base/base.h"

#include <cstddef>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<AIO_ADV_SCAN_SETTINGS>);
static_assert(offsetof(AIO_ADV_SCAN_SETTINGS, fGamma) == 84);
static_assert(offsetof(AIO_ADV_SCAN_SETTINGS, nWhitePoint) == 120);

namespace center::settings {

inline constexpr int kScanSettingsSize = 136;
// The area of automatic crop.
inline constexpr AIO_SCAN_AREA kAutomaticArea{-1.0f, -1.0f, -1.0f, -1.0f, 0};
// The crop tolerance the creators start with, and the value that says no
// automatic crop.
inline constexpr int kDefaultCropTolerance = 128;
inline constexpr int kNoCropTolerance = -1000;

// The copy panel's record: all zero, then its colour intent, area (automatic
// crop when all four floats are -1), resolution, crop tolerance 128, no text
// recognition, its brightness and whether the sheet leaves out the scan page.
AIO_ADV_SCAN_SETTINGS makeCopyPanelScanSettings(int colorIntent, const AIO_SCAN_AREA& area, int resolution,
                                                int brightness, int noScanPage);
// The scan panel's record: as the copy panel's, with the selected
// application's text recognition and neither brightness nor a page left out.
AIO_ADV_SCAN_SETTINGS makeScanPanelScanSettings(int colorIntent, const AIO_SCAN_AREA& area, int resolution, int ocr);
// The screen tester's record: all zero but 200 dpi and gamma 1.0.
AIO_ADV_SCAN_SETTINGS makeScreenTesterScanSettings();

// Both resolution fields, which always hold the same value.
void setScanResolution(AIO_ADV_SCAN_SETTINGS& record, int resolution);
// The crop choice: automatic crop takes the automatic area and `tolerance`;
// a chosen area takes `area` and the no-crop tolerance.
void setScanCrop(AIO_ADV_SCAN_SETTINGS& record, bool autoCrop, int tolerance, const AIO_SCAN_AREA& area);
// A processing switch and its level: the level is written only when the
// switch is on, so an unused level keeps the value it had.
template <typename Level>
void setSwitchedLevel(int& onOff, Level& level, bool on, std::type_identity_t<Level> value) {
  onOff = on ? 1 : 0;
  if (on) level = value;
}

// The sheet's bounds on the levels whose switch is on (crop tolerance 0-255,
// sharpness 0-1000, text edge 90-100, white point 200-255, dither 0-3,
// descreen source 0-2, gamma 1.0-4.0); a level below its range becomes the
// low bound, above it the high bound, and a gamma that is no number 1.0.
void clampScanSettings(AIO_ADV_SCAN_SETTINGS& record);

// Every field but the size, the spare word after bAppListChanged,
// bNoScanPage and the area's last word; floats as floats.
bool scanSettingsDiffer(const AIO_ADV_SCAN_SETTINGS& a, const AIO_ADV_SCAN_SETTINGS& b);

// The sheet's OK: with `takeAppListChanged` the caller's bAppListChanged
// takes the working copy's first; then, when the compared fields differ, the
// whole working copy replaces the caller's record; true then.
bool applyScanChanges(const AIO_ADV_SCAN_SETTINGS& working, AIO_ADV_SCAN_SETTINGS& caller, bool takeAppListChanged);

// ERROR_SUCCESS when every field lies in its range, else ERROR_INVALID_DATA
// with the first field out of range named in `*field` (when given): colour
// intent 0 to 2, a positive resolution given twice alike, with automatic
// crop a tolerance of 0 to 255, otherwise an area of finite floats that is
// empty or lies on the glass (left and top not below 0, width and height
// above 0), and each level whose switch is on within the sheet's bounds.
DWORD checkScanSettings(const AIO_ADV_SCAN_SETTINGS& record, const char** field = nullptr);

}  // namespace center::settings
