// The alignment wizard's decisions: which pages it holds for the
// cartridges in the printer, which pattern file it prints, which usage
// events go with it and which page follows the print.
#pragma once

#include "ui/util/HostRecords.h"

#include <optional>
#include <vector>

enum class AlignPage {
  Manual1,           // first manual page
  Style1Values1,     // ink style 1, first value page
  Style1Values2,     // ink style 1, second value page
  CartValues,        // two cartridges
  SingleCartValues,  // one cartridge
  PhotoCartValues,   // colour and photo cartridges
  Auto1,             // first automatic page
  AutoFinish,        // automatic finish page
};

// The value page of a manual alignment for the ink record's cartridges
// (logical ids): the first one for ink style 1, else the one for the
// cartridges in the printer; none for an ink style that is not aligned.
// The post-install wizard takes its alignment page by it too.
std::optional<AlignPage> AlignmentValuePage(const INKINFO& ink);

// The pages, in index order, for the ink record's cartridges (logical ids).
std::vector<AlignPage> AlignmentPageSet(const INKINFO& ink, bool automaticAlignment);

inline constexpr WORD kUsageColourAligned = 0x202C;
inline constexpr WORD kUsageBlackAligned = 0x302C;
inline constexpr WORD kUsagePhotoAligned = 0x402C;

struct AlignmentPrint {
  const char* fileOption = nullptr;  // null: nothing to print
  int result = 1;                    // the page that follows, by the automatic set's indexes
  std::vector<WORD> usageEvents;
};

// `printStyle` is the numeric value of "IDO_PRINTSTYLE".
AlignmentPrint PlanAlignmentPrint(const INKINFO& ink, BOOL automaticAlignment, BOOL autoAlignCheck, DWORD printStyle);

// The index of the page that a print's `result` selects in `pages`: the
// automatic set is laid out by those results; a manual set holds its one
// (first) value page right after the first page. -1 for no page.
int AlignmentPageIndex(const std::vector<AlignPage>& pages, int result);
