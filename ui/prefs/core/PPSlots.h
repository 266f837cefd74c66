// The settings manager's slots by their meaning, for the dialogs that read
// and write them by number: the quality, paper and layout groups.
#pragma once

namespace pp::slots {

inline constexpr int kQualityOrientation = 1;
inline constexpr int kQualitySaveOrientation = 2;
inline constexpr int kQualityPrint = 3;
inline constexpr int kQualityAutoMedia = 13;
inline constexpr int kQualityAutoMediaWork = 14;

inline constexpr int kPaperSource = 0;
inline constexpr int kPaperSize = 1;
inline constexpr int kPaperUnits = 4;
// The category before a banner or photo setting took the paper (a work slot).
inline constexpr int kPaperPreviousCategory = 5;
inline constexpr int kPaperSavedMedia = 6;
// The remembered plain size, and the plain size for photo media.
inline constexpr int kPaperSavedSize = 7;
inline constexpr int kPaperDefaultPlain = 9;
inline constexpr int kPaperDefaultEnvelope = 10;
// The source before a setting took tray 1.
inline constexpr int kPaperSavedSource = 12;
inline constexpr int kPaperMedia = 13;
inline constexpr int kPaperCategory = 17;
inline constexpr int kPaperGrayscale = 20;
inline constexpr int kPaperRegion = 21;

inline constexpr int kLayoutNup = 0;
inline constexpr int kLayoutPosterRows = 1;
inline constexpr int kLayoutPosterColumns = 2;
inline constexpr int kLayoutJFOption = 3;
// The two-sided setting before a banner took the paper (not in the record).
inline constexpr int kLayoutSavedDuplex = 7;
inline constexpr int kLayoutBorders = 8;
inline constexpr int kLayoutColor = 9;
inline constexpr int kLayoutDuplex = 10;
inline constexpr int kLayoutSheetsPerBundle = 11;
inline constexpr int kLayoutMirror = 12;
inline constexpr int kLayoutSmoothing = 13;
inline constexpr int kLayoutCropMarks = 14;

// The layout choice of kLayoutJFOption (dmJFOption).
inline constexpr int kJFNormal = 0;
inline constexpr int kJFNup = 1;
inline constexpr int kJFBooklet = 2;
inline constexpr int kJFPoster = 4;

}  // namespace pp::slots
