// The quality group's slots, by the record field each one carries (the
// group is read slot by slot; it has no accessors of its own), and the
// paper group's slot of the record's region, which no accessor names.
#pragma once

namespace prefs {

enum QualitySlot : int {
  kColorMode = 0,
  kOrientation = 1,
  kSaveOrientation = 2,
  kPrintQuality = 3,
  kSavePrintQuality = 4,
  kPrintInstructionSheet = 5,
  kCopies = 6,
  kSaveCopies = 7,
  kPageOrder = 8,
  kSavePageOrder = 9,
  kCollate = 10,
  kSaveCollate = 11,
  kHalftoning = 12,
  kAutoMedia = 13,
  // Set together with kAutoMedia; not stored in the record.
  kAutoMediaWork = 14,
  kAutoImageSharpening = 15,
  kClaimPrintMode = 16,
  kManualImageSharpening = 17,
};

inline constexpr int kPaperRegionSlot = 21;

}  // namespace prefs
