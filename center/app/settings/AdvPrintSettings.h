// AIO_ADV_PRINT_SETTINGS: the print side of the advanced settings sheet, a
// flat record owned by the page or panel that opens the sheet (the task page
// base, the copy panel, the screen tester). It leads with the output block
// that the copy and print tasks take by value, then the paper page's list
// mode and a copy of the printer's public DEVMODE. The sheet edits a copy
// and writes it back whole; these functions make the creators' records, copy
// a printer DEVMODE into one, and compare and check records as the sheet
// does.
#pragma once

#include "center/tasks/AIOTaskTypes.h"
#include "platform/base/base.h"
#include "platform/spooler/spooler.h"

#include <cstddef>
#include <type_traits>

// Which paper list and controls the paper page offers when the sheet has
// only the print record.
enum AIO_PAPER_PAGE_MODE : int {
  AIO_PAPER_PAGE_FULL = 0,
  AIO_PAPER_PAGE_FULL_TOO = 1,
  AIO_PAPER_PAGE_LETTER_A4 = 2,      // N-up and template-repeat pages
  AIO_PAPER_PAGE_NO_BORDERLESS = 3,  // resize page: no borderless, collate or reverse controls
  AIO_PAPER_PAGE_ALBUM = 4,          // album list, without those controls
};

struct AIO_ADV_PRINT_SETTINGS {
  // nOutputMode, nImagePlacement, nZoomPercent, fOutputWidth, fOutputHeight,
  // fPaperOutputWidth, fPaperOutputHeight, nRotation, the spare word,
  // nPosterSize, bPosterOption, nPagesPerSheet, bReverseOrder and
  // bBorderless, in the task framework's names and order.
  AIO_PRINT_LAYOUT output;
  int nPaperPageMode;  // AIO_PAPER_PAGE_MODE
  // dmSize 156 and no driver extra: the record holds no private part.
  DEVMODEA devMode;
};
static_assert(sizeof(AIO_ADV_PRINT_SETTINGS) == 216);
static_assert(offsetof(AIO_ADV_PRINT_SETTINGS, output.rotation) == 28);
static_assert(offsetof(AIO_ADV_PRINT_SETTINGS, output.posterSize) == 36);
static_assert(offsetof(AIO_ADV_PRINT_SETTINGS, output.keepPaperSize) == 52);
static_assert(offsetof(AIO_ADV_PRINT_SETTINGS, nPaperPageMode) == 56);
static_assert(offsetof(AIO_ADV_PRINT_SETTINGS, devMode) == 60);
static_assert(std::is_trivially_copyable_v<AIO_ADV_PRINT_SETTINGS>);

namespace center::settings {

// The last of the print qualities -1 draft, -2 low, -3 medium, -4 high.
inline constexpr SHORT kHighQuality = -4;

// The public part of a printer DEVMODE block of `size` bytes into `target`:
// at most the 156 bytes of the record, and no more than the block's own
// dmSize declares (the bytes behind a shorter public part are the driver's,
// not DEVMODE fields); the rest is zero. The copy says dmSize 156 and no
// driver extra, as the record holds it. ERROR_INVALID_PARAMETER (target
// untouched) for a null block, or one whose size or dmSize is too small to
// state its sizes and fields (under 44 bytes).
DWORD copyPublicDevMode(const void* block, size_t size, DEVMODEA& target);

// The task page base's record: all zero, the DEVMODE block's public part
// with its paper size replaced when `paperSize` is not 0, and the page's
// paper list mode. Errors as copyPublicDevMode, record untouched.
DWORD makePageBasePrintSettings(const void* devMode, size_t size, SHORT paperSize, int paperPageMode,
                                AIO_ADV_PRINT_SETTINGS& record);

// The copy panel's record: all zero, the panel's output block, the DEVMODE
// block's public part with collation on, paper list mode 0. Errors as
// copyPublicDevMode, record untouched.
DWORD makeCopyPanelPrintSettings(const AIO_PRINT_LAYOUT& output, const void* devMode, size_t size,
                                 AIO_ADV_PRINT_SETTINGS& record);

// The fields the sheet compares: the paper list mode, the fourteen words of
// the output block (floats as floats) and the DEVMODE's paper size, media
// type, print quality and collation.
bool printSettingsDiffer(const AIO_ADV_PRINT_SETTINGS& a, const AIO_ADV_PRINT_SETTINGS& b);

// The sheet's OK: when the compared fields differ, the whole working copy
// replaces the caller's record; true then.
bool applyPrintChanges(const AIO_ADV_PRINT_SETTINGS& working, AIO_ADV_PRINT_SETTINGS& caller);

// ERROR_SUCCESS when every field lies in its range, else ERROR_INVALID_DATA
// with the first field out of range named in `*field` (when given): an
// output mode 0 (none yet) to 6, placement 0 to 2, a zoom of 25 to 400 in
// zoom mode, finite sizes not below 0, rotation 0, 90, 180 or 270, poster
// tiles 2 to 4 in poster mode, 2, 3, 4, 8 or 16 pages per sheet in N-up mode
// and none otherwise, paper list mode 0 to 4, collation 0 or 1, a print
// quality of -1 to -4 or a positive resolution (0: not set).
DWORD checkPrintSettings(const AIO_ADV_PRINT_SETTINGS& record, const char** field = nullptr);

}  // namespace center::settings
