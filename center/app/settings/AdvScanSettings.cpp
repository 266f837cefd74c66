/*
 * Builds scan records for the panels and holds the rules by which a record is changed, bounded,
 * compared, copied back and checked. One table of levels serves both clampScanSettings and
 * checkScanSettings, so a level clamped while its switch is on also passes the check. The work is
 * done on records passed in or returned, with no state kept between calls. A sheet's edit would
 * run through the setters, then the clamp, then applyScanChanges.
 */
#include "center/app/settings/AdvScanSettings.h"

#include <algorithm>
#include <cmath>

namespace center::settings {

namespace {

// A level the sheet keeps in bounds while its switch is on.
struct Bounds {
  // Pointers to members let one loop reach every switch and its level in whichever record it is
  // given.
  int AIO_ADV_SCAN_SETTINGS::*onOff;
  int AIO_ADV_SCAN_SETTINGS::*level;
  int low;
  int high;
  // Handed out through `field` by checkScanSettings, so it has to outlive the call, as a string
  // literal does.
  const char* name;
};

// Both bounds are inclusive. The order matters to checkScanSettings, which reports the first entry
// that fails.
constexpr Bounds kLevelBounds[] = {
    {&AIO_ADV_SCAN_SETTINGS::bAutoCrop, &AIO_ADV_SCAN_SETTINGS::nAutoCropTolerance, 0, 255, "nAutoCropTolerance"},
    {&AIO_ADV_SCAN_SETTINGS::bSharpness, &AIO_ADV_SCAN_SETTINGS::nSharpness, 0, 1000, "nSharpness"},
    {&AIO_ADV_SCAN_SETTINGS::bTextEdge, &AIO_ADV_SCAN_SETTINGS::nTextEdge, 90, 100, "nTextEdge"},
    {&AIO_ADV_SCAN_SETTINGS::bWhitePoint, &AIO_ADV_SCAN_SETTINGS::nWhitePoint, 200, 255, "nWhitePoint"},
    {&AIO_ADV_SCAN_SETTINGS::bDither, &AIO_ADV_SCAN_SETTINGS::nDither, 0, 3, "nDither"},
    {&AIO_ADV_SCAN_SETTINGS::bDescreen, &AIO_ADV_SCAN_SETTINGS::nDescreenSource, 0, 2, "nDescreenSource"},
};

// Gamma has no bound in the sheet's table, yet the task hands it to the
// image processing as it stands: a gamma of 0 or no number spoils the image.
constexpr float kLowGamma = 1.0f;
constexpr float kHighGamma = 4.0f;

// The area's last word is not looked at. A NaN compares unequal to 0, so an area holding one is
// not empty.
bool isEmpty(const AIO_SCAN_AREA& area) {
  return area.left == 0 && area.top == 0 && area.width == 0 && area.height == 0;
}

// Only the lower limits are tested; no largest width or height is applied.
bool liesOnGlass(const AIO_SCAN_AREA& area) {
  return std::isfinite(area.left) && std::isfinite(area.top) && std::isfinite(area.width) &&
         std::isfinite(area.height) && area.left >= 0 && area.top >= 0 && area.width > 0 && area.height > 0;
}

AIO_ADV_SCAN_SETTINGS panelRecord(int colorIntent, const AIO_SCAN_AREA& area, int resolution) {
  AIO_ADV_SCAN_SETTINGS record{};
  record.nSize = kScanSettingsSize;
  record.nColorIntent = colorIntent;
  record.area = area;
  record.bAutoCrop = IsWholeBedArea(area) ? 1 : 0;
  // Set to 128 for a chosen area too, whereas setScanCrop writes -1000 there. Passing such a
  // record through setScanCrop with the same area thus makes it differ from the original.
  record.nAutoCropTolerance = kDefaultCropTolerance;
  setScanResolution(record, resolution);
  return record;
}

}  // namespace

AIO_ADV_SCAN_SETTINGS makeCopyPanelScanSettings(int colorIntent, const AIO_SCAN_AREA& area, int resolution,
                                                int brightness, int noScanPage) {
  AIO_ADV_SCAN_SETTINGS record = panelRecord(colorIntent, area, resolution);
  record.nBrightness = brightness;
  record.bNoScanPage = noScanPage;
  return record;
}

AIO_ADV_SCAN_SETTINGS makeScanPanelScanSettings(int colorIntent, const AIO_SCAN_AREA& area, int resolution, int ocr) {
  AIO_ADV_SCAN_SETTINGS record = panelRecord(colorIntent, area, resolution);
  record.bOcr = ocr;
  return record;
}

AIO_ADV_SCAN_SETTINGS makeScreenTesterScanSettings() {
  // nSize stays 0 here, unlike in the panels' records, and bGamma stays 0 although fGamma is set.
  AIO_ADV_SCAN_SETTINGS record{};
  setScanResolution(record, 200);
  record.fGamma = 1.0f;
  return record;
}

void setScanResolution(AIO_ADV_SCAN_SETTINGS& record, int resolution) {
  record.nResolution = resolution;
  record.nResolution2 = resolution;
}

void setScanCrop(AIO_ADV_SCAN_SETTINGS& record, bool autoCrop, int tolerance, const AIO_SCAN_AREA& area) {
  record.bAutoCrop = autoCrop ? 1 : 0;
  // The tolerance is taken as given; bringing it into 0 to 255 is left to clampScanSettings.
  record.nAutoCropTolerance = autoCrop ? tolerance : kNoCropTolerance;
  record.area = autoCrop ? kAutomaticArea : area;
}

void clampScanSettings(AIO_ADV_SCAN_SETTINGS& record) {
  for (const Bounds& bounds : kLevelBounds) {
    // The switch is tested first because an unused level may lie outside on purpose: a tolerance
    // of -1000 without automatic crop must not turn into 0.
    if (record.*bounds.onOff) record.*bounds.level = std::clamp(record.*bounds.level, bounds.low, bounds.high);
  }
  if (record.bGamma) {
    // std::clamp would return a NaN unchanged, since its comparisons are all false, so that case
    // is caught first. Infinity becomes 4.0.
    record.fGamma = std::isnan(record.fGamma) ? kLowGamma : std::clamp(record.fGamma, kLowGamma, kHighGamma);
  }
}

bool scanSettingsDiffer(const AIO_ADV_SCAN_SETTINGS& a, const AIO_ADV_SCAN_SETTINGS& b) {
  // Compared field by field because a byte comparison would count the left-out fields and tell
  // -0.0 from 0.0. A NaN differs even from itself, so it counts as a change. A field missing from
  // this list would not by itself get the working copy written back.
  return a.bAppListChanged != b.bAppListChanged || a.nColorIntent != b.nColorIntent || a.nResolution != b.nResolution ||
         a.nResolution2 != b.nResolution2 || a.bAutoCrop != b.bAutoCrop ||
         a.nAutoCropTolerance != b.nAutoCropTolerance || a.area.left != b.area.left || a.area.top != b.area.top ||
         a.area.width != b.area.width || a.area.height != b.area.height || a.bOcr != b.bOcr ||
         a.bExtraOption != b.bExtraOption || a.bDeskew != b.bDeskew || a.bSharpness != b.bSharpness ||
         a.nSharpness != b.nSharpness || a.nBrightness != b.nBrightness || a.bGamma != b.bGamma ||
         a.fGamma != b.fGamma || a.bDither != b.bDither || a.nDither != b.nDither || a.bDescreen != b.bDescreen ||
         a.bDescreenHigh != b.bDescreenHigh || a.nDescreenSource != b.nDescreenSource || a.bTextEdge != b.bTextEdge ||
         a.nTextEdge != b.nTextEdge || a.bWhitePoint != b.bWhitePoint || a.nWhitePoint != b.nWhitePoint ||
         a.spare2[0] != b.spare2[0] || a.spare2[1] != b.spare2[1] || a.spare2[2] != b.spare2[2];
}

bool applyScanChanges(const AIO_ADV_SCAN_SETTINGS& working, AIO_ADV_SCAN_SETTINGS& caller, bool takeAppListChanged) {
  // Taken over before the comparison, so a changed flag alone reaches the caller but returns
  // false.
  if (takeAppListChanged) caller.bAppListChanged = working.bAppListChanged;
  if (!scanSettingsDiffer(working, caller)) return false;
  // Also brings over the fields that the comparison leaves out, such as bNoScanPage.
  caller = working;
  return true;
}

DWORD checkScanSettings(const AIO_ADV_SCAN_SETTINGS& record, const char** field) {
  const auto fail = [field](const char* name) {
    if (field) *field = name;
    return ERROR_INVALID_DATA;
  };
  if (record.nColorIntent < AIO_COLOR_BLACK_WHITE || record.nColorIntent > AIO_COLOR_COLOR) {
    return fail("nColorIntent");
  }
  if (record.nResolution <= 0) return fail("nResolution");
  if (record.nResolution2 != record.nResolution) return fail("nResolution2");
  // With automatic crop the area is not checked. Without it, the automatic area of -1 values
  // fails, as it is neither empty nor on the glass.
  if (!record.bAutoCrop && !isEmpty(record.area) && !liesOnGlass(record.area)) return fail("area");
  for (const Bounds& bounds : kLevelBounds) {
    const int level = record.*bounds.level;
    if (record.*bounds.onOff && (level < bounds.low || level > bounds.high)) return fail(bounds.name);
  }
  // Written as a negated range test so that a NaN, for which both comparisons are false, is
  // refused as well.
  if (record.bGamma && !(record.fGamma >= kLowGamma && record.fGamma <= kHighGamma)) return fail("fGamma");
  return ERROR_SUCCESS;
}

}  // namespace center::settings
