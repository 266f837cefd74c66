/*
 * Makes, compares, hands back and checks the print records that the advanced settings work on. The
 * two makers copy the public part of a raw device mode block into a local record, add their own
 * settings and assign the caller's record only on success. After editing, applyPrintChanges copies
 * the working record over the caller's if a compared field differs. The check is separate: none of
 * the other functions here calls it.
 */
#include "center/app/settings/AdvPrintSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace center::settings {

namespace {

// A public part shorter than this does not state its sizes and fields.
constexpr size_t kSmallestPublicPart = offsetof(DEVMODEA, dmFields) + sizeof(DWORD);

bool isOneOf(int value, std::initializer_list<int> allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// Zero passes, while negative, infinite and NaN values fail.
bool isSize(float value) { return std::isfinite(value) && value >= 0.0f; }

}  // namespace

// The block must reach the end of dmFields before its dmSize is read, and that declared size must
// reach as far too. Reading with memcpy means the block needs no particular alignment.
DWORD copyPublicDevMode(const void* block, size_t size, DEVMODEA& target) {
  if (!block || size < kSmallestPublicPart) return ERROR_INVALID_PARAMETER;
  WORD declared = 0;
  std::memcpy(&declared, static_cast<const BYTE*>(block) + offsetof(DEVMODEA, dmSize), sizeof declared);
  if (declared < kSmallestPublicPart) return ERROR_INVALID_PARAMETER;
  // An older, shorter public part is followed by the driver's own bytes.
  const size_t count = std::min({size, sizeof(DEVMODEA), static_cast<size_t>(declared)});
  // Members beyond the copied bytes stay zero. A 500-byte block that declares 148 has 148 bytes
  // copied, and the rest of the structure is zero.
  DEVMODEA copy{};
  std::memcpy(&copy, block, count);
  // The copy carries no driver bytes, so it must declare the full public size and no extra;
  // otherwise a reader would look for data behind it.
  copy.dmSize = sizeof(DEVMODEA);
  copy.dmDriverExtra = 0;
  target = copy;
  return ERROR_SUCCESS;
}

DWORD makePageBasePrintSettings(const void* devMode, size_t size, SHORT paperSize, int paperPageMode,
                                AIO_ADV_PRINT_SETTINGS& record) {
  AIO_ADV_PRINT_SETTINGS made{};
  const DWORD copied = copyPublicDevMode(devMode, size, made.devMode);
  if (copied != ERROR_SUCCESS) return copied;
  // A paper size of 0 means none was given and keeps the one from the block.
  if (paperSize != 0) made.devMode.dmPaperSize = paperSize;
  made.nPaperPageMode = paperPageMode;
  record = made;
  return ERROR_SUCCESS;
}

DWORD makeCopyPanelPrintSettings(const AIO_PRINT_LAYOUT& output, const void* devMode, size_t size,
                                 AIO_ADV_PRINT_SETTINGS& record) {
  AIO_ADV_PRINT_SETTINGS made{};
  const DWORD copied = copyPublicDevMode(devMode, size, made.devMode);
  if (copied != ERROR_SUCCESS) return copied;
  // Collation is on here whatever the block says, while the layout is taken over whole from the
  // caller.
  made.devMode.dmCollate = 1;
  made.output = output;
  made.nPaperPageMode = AIO_PAPER_PAGE_FULL;
  record = made;
  return ERROR_SUCCESS;
}

// Only four device mode members count, those the paper page writes; a difference in copies, say,
// goes unnoticed. A newly editable field has to be added here, or a change to it alone would not
// reach the caller. Sizes are compared exactly, without tolerance.
bool printSettingsDiffer(const AIO_ADV_PRINT_SETTINGS& a, const AIO_ADV_PRINT_SETTINGS& b) {
  const AIO_PRINT_LAYOUT& x = a.output;
  const AIO_PRINT_LAYOUT& y = b.output;
  const bool outputDiffers = x.layoutKind != y.layoutKind || x.position != y.position || x.percentage != y.percentage ||
                             x.outputWidth != y.outputWidth || x.outputHeight != y.outputHeight ||
                             x.paperWidth != y.paperWidth || x.paperHeight != y.paperHeight ||
                             x.rotation != y.rotation || x.unread != y.unread || x.posterSize != y.posterSize ||
                             x.posterCropMarks != y.posterCropMarks || x.pagesPerSheet != y.pagesPerSheet ||
                             x.pageOrder != y.pageOrder || x.keepPaperSize != y.keepPaperSize;
  return outputDiffers || a.nPaperPageMode != b.nPaperPageMode || a.devMode.dmPaperSize != b.devMode.dmPaperSize ||
         a.devMode.dmMediaType != b.devMode.dmMediaType || a.devMode.dmPrintQuality != b.devMode.dmPrintQuality ||
         a.devMode.dmCollate != b.devMode.dmCollate;
}

bool applyPrintChanges(const AIO_ADV_PRINT_SETTINGS& working, AIO_ADV_PRINT_SETTINGS& caller) {
  if (!printSettingsDiffer(working, caller)) return false;
  // The whole record is copied, including members the comparison skips.
  caller = working;
  return true;
}

// Some rules depend on the layout: the percentage must be 25 to 400 only in the percentage layout,
// and the poster size 2 to 4 only for posters. Pages per sheet must be 0 outside its own layout,
// so a leftover 4 there is refused.
DWORD checkPrintSettings(const AIO_ADV_PRINT_SETTINGS& record, const char** field) {
  const AIO_PRINT_LAYOUT& out = record.output;
  const SHORT quality = record.devMode.dmPrintQuality;
  const struct {
    bool valid;
    const char* name;
  } checks[] = {
      {out.layoutKind >= 0 && out.layoutKind <= AIO_LAYOUT_PAGES_PER_SHEET, "nOutputMode"},
      {out.position >= 0 && out.position <= AIO_POSITION_CENTER, "nImagePlacement"},
      {out.layoutKind != AIO_LAYOUT_PERCENTAGE || (out.percentage >= 25 && out.percentage <= 400), "nZoomPercent"},
      {isSize(out.outputWidth), "fOutputWidth"},
      {isSize(out.outputHeight), "fOutputHeight"},
      {isSize(out.paperWidth), "fPaperOutputWidth"},
      {isSize(out.paperHeight), "fPaperOutputHeight"},
      {isOneOf(out.rotation, {0, 90, 180, 270}), "nRotation"},
      {out.layoutKind != AIO_LAYOUT_POSTER || (out.posterSize >= 2 && out.posterSize <= 4), "nPosterSize"},
      {out.layoutKind == AIO_LAYOUT_PAGES_PER_SHEET ? isOneOf(out.pagesPerSheet, {2, 3, 4, 8, 16})
                                                    : out.pagesPerSheet == 0,
       "nPagesPerSheet"},
      {record.nPaperPageMode >= AIO_PAPER_PAGE_FULL && record.nPaperPageMode <= AIO_PAPER_PAGE_ALBUM, "nPaperPageMode"},
      {record.devMode.dmCollate == 0 || record.devMode.dmCollate == 1, "dmCollate"},
      {quality >= kHighQuality, "dmPrintQuality"},
  };
  // The first failed entry decides the name reported, so table order matters: a poster of size 5
  // with pages per sheet 4 reports "nPosterSize". The field pointer may be null, and on success
  // its target is left untouched.
  for (const auto& check : checks) {
    if (check.valid) continue;
    if (field) *field = check.name;
    return ERROR_INVALID_DATA;
  }
  return ERROR_SUCCESS;
}

}  // namespace center::settings
