// The numbers and records the task framework shares with its callers: the
// task types of the factory, the results beyond the center's common ones,
// the advanced scan settings a caller attaches to a task, the output block
// of the print entries, and the kinds of the task dialogs the framework
// shows.
#pragma once

#include "center/util/AIOTypes.h"

#include <cstddef>

// The task a handle makes. Callers in other programs pass the numbers:
// they are fixed.
enum AIO_TASK_TYPE : int {
  AIO_TASK_SCAN_TO_APP = 1,
  AIO_TASK_SCAN_TO_FILE = 2,
  AIO_TASK_COPY = 3,
  AIO_TASK_PRINT = 4,
  AIO_TASK_PROCESS_IMAGE = 5,
  AIO_TASK_FAX = 6,
  AIO_TASK_EMAIL = 7,
  AIO_TASK_PREVIEW = 8,
  AIO_TASK_QUERY = 9,
  AIO_TASK_LAUNCH_APP = 10,
  AIO_TASK_OPPANEL_DOWNLOAD = 11,
  AIO_TASK_OPPANEL_SCAN_TO_APP = 12,
  AIO_TASK_OPPANEL_SCAN_TO_FILE = 13,
  AIO_TASK_OPPANEL_SCAN_TO_EMAIL = 14,
  // 15 to 23 are reserved: no task.
  AIO_TASK_OPPANEL_SCAN_TO_FAX = 24,
  AIO_TASK_PRINT_PREVIEW = 25,
  AIO_TASK_TEMPLATE_PRINT = 26,
  AIO_TASK_NONE = 27,  // what a fresh result record reports
  AIO_TASK_MULTIPAGE_COPY = 28,
  AIO_TASK_TEMPLATE_COPY = 29,
  AIO_TASK_MULTIPHOTO_SCAN_TO_FILE = 30,
  AIO_TASK_FILE_PREVIEW = 31,
  AIO_TASK_NETWORK_APPLIST_DOWNLOAD = 32,
  AIO_TASK_NETWORK_SCAN_TO_FILE = 33,
  AIO_TASK_SCAN_SESSION_MGR = 34,
  AIO_TASK_THREE_D_PRINT = 35,
  AIO_TASK_THREE_D = 36,
  AIO_TASK_OPEN_DOC_MGR = 37,
};

// Results of single tasks, beside the common ones of AIO_TASK_RESULT.
// The task's settings could not be turned into the scan core's records.
inline constexpr int AIO_TASK_SETTINGS_FAILED = 8;
// The file is not an image, or the application is not a program.
inline constexpr int AIO_TASK_NOT_IMAGE_OR_PROGRAM = 12;
inline constexpr int AIO_TASK_EMAIL_NOT_POSSIBLE = 13;
inline constexpr int AIO_TASK_SIZE_WARNING_ALTERNATIVE = 14;  // the size warning's other button
inline constexpr int AIO_TASK_DOC_MGR_CHOSEN = 15;
inline constexpr int AIO_TASK_SCAN_AGAIN = 16;  // inside the scan loop only

// The center's advanced scan settings, filled by its advanced settings
// sheet and owned by the caller: flat 32-bit fields, 136 bytes.
struct AIO_ADV_SCAN_SETTINGS {
  int nSize;
  int bAppListChanged;
  int spare1;
  int bNoScanPage;
  int nColorIntent;  // AIO_COLOR_INTENT
  int nResolution;
  int nResolution2;
  int bAutoCrop;
  int nAutoCropTolerance;
  AIO_SCAN_AREA area;
  int bOcr;          // its low byte is the text-recognition flag
  int bExtraOption;  // the multi-page (feeder) flag
  int bDeskew;
  int bSharpness;
  int nSharpness;
  int nBrightness;
  int bGamma;
  float fGamma;
  int bDither;
  int nDither;
  int bDescreen;
  int bDescreenHigh;
  int nDescreenSource;
  int bTextEdge;
  int nTextEdge;
  int bWhitePoint;
  int nWhitePoint;
  int spare2[3];
};
static_assert(sizeof(AIO_ADV_SCAN_SETTINGS) == 136);
static_assert(offsetof(AIO_ADV_SCAN_SETTINGS, area) == 36);
static_assert(offsetof(AIO_ADV_SCAN_SETTINGS, bOcr) == 56);
using AdvancedScanSettings = AIO_ADV_SCAN_SETTINGS;

// The area that stands for the whole bed, the automatic area of the
// advanced settings: all four of its values -1.
inline bool IsWholeBedArea(const AIO_SCAN_AREA& area) {
  return area.left == -1 && area.top == -1 && area.width == -1 && area.height == -1;
}

// The layout kinds of the print and copy pages.
inline constexpr int AIO_LAYOUT_PERCENTAGE = 1;
inline constexpr int AIO_LAYOUT_FIT_TO_PAGE = 2;
inline constexpr int AIO_LAYOUT_FIT_TO_SIZE = 3;
inline constexpr int AIO_LAYOUT_FIT_TO_SIZE_CLIP = 4;
inline constexpr int AIO_LAYOUT_POSTER = 5;
inline constexpr int AIO_LAYOUT_PAGES_PER_SHEET = 6;
inline constexpr int AIO_POSITION_CENTER = 2;

// The fourteen layout words every print entry receives, in their order: the
// output block that leads the center's advanced print settings record.
struct AIO_PRINT_LAYOUT {
  int layoutKind = 0;
  int position = 0;
  int percentage = 0;
  float outputWidth = 0;
  float outputHeight = 0;
  float paperWidth = 0;
  float paperHeight = 0;
  int rotation = 0;
  int unread = 0;
  int posterSize = 0;
  int posterCropMarks = 0;
  int pagesPerSheet = 0;
  int pageOrder = 0;
  int keepPaperSize = 0;
};
static_assert(sizeof(AIO_PRINT_LAYOUT) == 56);

// The task dialogs of the dialogs library by kind, as the framework shows
// them.
enum AIO_TASK_DIALOG : int {
  AIO_DLG_DEVICE_BUSY = 1,
  AIO_DLG_LAMP_WARMING = 2,
  AIO_DLG_ATTACHMENT = 3,
  AIO_DLG_NEXT_PAGE_EMAIL_FAX = 4,
  AIO_DLG_NEXT_PAGE = 5,
  AIO_DLG_FAX_DRIVER = 7,
  AIO_DLG_DEVICE_CONDITION = 10,
  AIO_DLG_DEVICE_ATTENTION = 12,
  AIO_DLG_MEMORY_ERROR = 14,
  AIO_DLG_FILE_SIZE_WARNING = 15,
  AIO_DLG_CHOOSE_DEVICE = 17,
  AIO_DLG_SINGLE_PAGE_APP = 18,
  AIO_DLG_NO_EMAIL = 19,
  AIO_DLG_APP_LIST_LIMIT = 20,
  AIO_DLG_FAX_SETUP = 21,
  AIO_DLG_AREA_BELOW_BED = 23,
  AIO_DLG_SEND_FAILED = 24,
};

// The answers of the task dialogs that the framework reads.
inline constexpr int AIO_DLG_NOTHING_SHOWN = 1;
inline constexpr int AIO_DLG_GO_ON = 2;
inline constexpr int AIO_DLG_CANCELLED = 3;
inline constexpr int AIO_DLG_YES = 5;
inline constexpr int AIO_DLG_NO = 6;
inline constexpr int AIO_DLG_FAILED = 7;
inline constexpr int AIO_DLG_ALTERNATIVE = 30;

// The record of the file-size warning (dialog kind 15).
#pragma pack(push, 4)
struct AIO_SIZE_WARNING {
  int bFileDestination;  // 1 for a file, an application, e-mail, the clipboard, fax, the wallpaper
  double dSize;
  FILE_SIZE_UNIT unit;
};
#pragma pack(pop)
static_assert(sizeof(AIO_SIZE_WARNING) == 16);
