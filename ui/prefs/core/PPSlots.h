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
inline constexpr int kPaperDefaultEnvelope = 10;
inline constexpr int kPaperLoadedSource = 12;
inline constexpr int kPaperMedia = 13;
inline constexpr int kPaperCategory = 17;
inline constexpr int kPaperRegion = 21;

inline constexpr int kLayoutNup = 0;
inline constexpr int kLayoutPosterRows = 1;
inline constexpr int kLayoutPosterColumns = 2;
inline constexpr int kLayoutJFOption = 3;
inline constexpr int kLayoutColor = 9;
inline constexpr int kLayoutDuplex = 10;
inline constexpr int kLayoutMirror = 12;

}  // namespace pp::slots
