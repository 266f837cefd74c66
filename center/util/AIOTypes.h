// The records and numbers that the center's libraries hand each other:
// scan areas, colour and scan intents, task results, and the answers of the
// utility functions.
#pragma once

#include "platform/base/base.h"

// A rectangle in floats: inches on the glass for scan areas and selections,
// millimetres in templates.
struct FRECT {
  float left;
  float top;
  float right;
  float bottom;
};

// A scan area in inches from the top-left corner of the glass. All four -1:
// find the document; all four 0 or all four -1: no area chosen. The last
// field is 0 from the controls; the scan task reads it only to choose a
// memory warning.
struct AIO_SCAN_AREA {
  float left;
  float top;
  float width;
  float height;
  DWORD memoryHint;
};
static_assert(sizeof(AIO_SCAN_AREA) == 20);

enum AIO_COLOR_INTENT : int {
  AIO_COLOR_BLACK_WHITE = 0,
  AIO_COLOR_GRAYSCALE = 1,
  AIO_COLOR_COLOR = 2,
  AIO_COLOR_NONE = 3,  // advanced settings, or no intent
};

enum AIO_SCAN_INTENT : int {
  AIO_SCAN_NO_SELECTION = -1,
  AIO_SCAN_BW_PHOTO = 1,
  AIO_SCAN_BW_DOCUMENT = 2,
  AIO_SCAN_COLOR_PHOTO = 3,
  AIO_SCAN_COLOR_DOCUMENT = 4,
  AIO_SCAN_ADVANCED = 5,
};

// How a page is scanned: 0 advanced settings, 1 to 6 the fixed uses of the
// scan quality list (CScanQualityCombo), any larger value a custom
// resolution in dots per inch.
enum AIO_SCAN_USE : int {
  AIO_SCAN_USE_ADVANCED = 0,
};

// What a task answers; values without a name here belong to the tasks
// that return them.
enum AIO_TASK_RESULT : int {
  AIO_TASK_SUCCESS = 1,
  AIO_TASK_FAILURE = 2,
  AIO_TASK_NO_RESULT_RECORD = 5,
  // The scan core's memory statuses -28, -29, -30 and -27, in that order.
  AIO_TASK_MEMORY_ERROR_28 = 6,
  AIO_TASK_MEMORY_ERROR_29 = 7,
  AIO_TASK_MEMORY_ERROR_30 = 8,
  AIO_TASK_MEMORY_ERROR_27 = 9,
};

// The scan core's memory statuses.
inline constexpr long SCAN_MEMORY_OK = 0;
inline constexpr long SCAN_MEMORY_ERROR_27 = -27;
inline constexpr long SCAN_MEMORY_ERROR_28 = -28;
inline constexpr long SCAN_MEMORY_ERROR_29 = -29;
inline constexpr long SCAN_MEMORY_ERROR_30 = -30;

// CFileUtilFunc::IsValidName.
enum AIO_FILENAME_STATUS : int {
  AIO_FILENAME_INVALID_CHARACTER = 1,
  AIO_FILENAME_EMPTY = 2,
  AIO_FILENAME_VALID = 3,
};

// CUtilFunc::CreateFileSize.
enum FILE_SIZE_UNIT : int {
  FILE_SIZE_KILOBYTES = 0,
  FILE_SIZE_MEGABYTES = 1,
  FILE_SIZE_GIGABYTES = 2,
};

// Windows paper codes the center's defaults use.
inline constexpr short AIO_PAPER_LETTER = 1;
inline constexpr short AIO_PAPER_A4 = 9;
