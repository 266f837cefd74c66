/*
 * Repairs a settings record in place: a field outside its accepted values gets the locale's
 * default, the nearest limit or the record's own current value, and the number of replacements is
 * returned, 0 for a record that was valid throughout. Fields are checked one after another, and
 * some fall back on a field checked earlier, so the order of the checks matters.
 */
#include "ui/prefs/core/DevModeCheck.h"

#include "ui/prefs/core/EnvelopeSizes.h"
#include "ui/prefs/core/LocaleDefaults.h"
#include "ui/prefs/core/PaperSizes.h"

#include <algorithm>
#include <initializer_list>

namespace prefs {
namespace {

bool oneOf(LONG value, std::initializer_list<LONG> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool flag(LONG value) { return value == 0 || value == 1; }

// 0 is not accepted here; only the remembered quality may be 0, which its own check allows for.
bool quality(LONG value) { return oneOf(value, {-1, -2, -3, -4, -99}); }

// Plain, transparency and glossy of the public values, and the driver's own
// codes from 256 upward.
bool media(LONG value) { return (value >= 1 && value <= 3) || value >= 256; }

}  // namespace

int CheckDevMode(TZDEVMODE& record, const std::string& localeText) {
  const TZDEVMODE defaults = DefaultDevMode(localeText);
  int replaced = 0;
  auto keep = [&](LONG TZDEVMODE::*field, bool valid, LONG fallback) {
    if (valid) return;
    record.*field = fallback;
    ++replaced;
  };
  auto check = [&](LONG TZDEVMODE::*field, bool (*valid)(LONG)) { keep(field, valid(record.*field), defaults.*field); };

  // The current orientation is repaired before the remembered one, which falls back on it; in the
  // other order a bad value could be copied. Quality and collation keep the same order.
  check(&TZDEVMODE::dmOrientation, [](LONG v) { return v == 1 || v == 2; });
  // A remembered value of 0 is none (the factory record remembers nothing).
  keep(&TZDEVMODE::dmSaveOrientation, record.dmSaveOrientation >= 0 && record.dmSaveOrientation <= 2,
       record.dmOrientation);
  // A custom size without area is no size.
  const bool customArea = record.dmCustomPaperLength != 0 && record.dmCustomPaperWidth != 0;
  // A custom size with a width or length of 0 fails here, for the current and the remembered paper
  // alike.
  auto paper = [&](LONG size) { return IsKnownPaperSize(size) && (size != kCustomPaperSize || customArea); };
  keep(&TZDEVMODE::dmPaperSize, paper(record.dmPaperSize), defaults.dmPaperSize);
  keep(&TZDEVMODE::dmSavePaperSize1, record.dmSavePaperSize1 == 0 || paper(record.dmSavePaperSize1),
       defaults.dmSavePaperSize1);
  check(&TZDEVMODE::dmCustomPaperUnits, [](LONG v) { return v == 1 || v == 2; });
  // Copies go to the nearest limit instead of the default, so a count that is too high stays as
  // high as allowed. A remembered count may be 0, and -5 becomes 0.
  if (record.dmCopies < kMinCopies || record.dmCopies > kMaxCopies) {
    record.dmCopies = std::clamp(record.dmCopies, kMinCopies, kMaxCopies);
    ++replaced;
  }
  if (record.dmSaveCopies < 0 || record.dmSaveCopies > kMaxCopies) {
    record.dmSaveCopies = std::clamp(record.dmSaveCopies, LONG{0}, kMaxCopies);
    ++replaced;
  }
  check(&TZDEVMODE::dmPrintQuality, quality);
  keep(&TZDEVMODE::dmSavePrintQuality, record.dmSavePrintQuality == 0 || quality(record.dmSavePrintQuality),
       record.dmPrintQuality);
  check(&TZDEVMODE::dmColor, [](LONG v) { return v == 1 || v == 2; });
  check(&TZDEVMODE::dmDuplex, [](LONG v) { return v >= 1 && v <= 3; });
  check(&TZDEVMODE::dmCollate, flag);
  keep(&TZDEVMODE::dmSaveCollate, flag(record.dmSaveCollate), record.dmCollate);
  check(&TZDEVMODE::dmMirror, flag);
  check(&TZDEVMODE::dmColorMode, [](LONG v) { return v >= 1 && v <= 3; });
  // 5 and 6 are rejected although 7 is accepted, so a plain range test would not do.
  check(&TZDEVMODE::dmJFOption, [](LONG v) { return oneOf(v, {0, 1, 2, 3, 4, 7}); });
  check(&TZDEVMODE::dmAutoMedia, flag);
  check(&TZDEVMODE::dmMediaType, media);
  check(&TZDEVMODE::dmMediaType1, media);
  check(&TZDEVMODE::dmMediaType2, media);
  check(&TZDEVMODE::dmUpdateMediaType2, flag);
  check(&TZDEVMODE::dmPosterRows, [](LONG v) { return v >= 2 && v <= 4; });
  check(&TZDEVMODE::dmPosterColumns, [](LONG v) { return v >= 2 && v <= 4; });
  check(&TZDEVMODE::dmPosterCropMarks, flag);
  check(&TZDEVMODE::dmNupPageBorders, flag);
  check(&TZDEVMODE::dmWebSmoothing, flag);
  check(&TZDEVMODE::dmAutoImageSharpening, flag);
  // Each bad tile counts by itself, so this one array can raise the result by more than one.
  for (LONG& tile : record.dmPosterPages) {
    if (flag(tile)) continue;
    tile = 0;
    ++replaced;
  }
  return replaced;
}

}  // namespace prefs
