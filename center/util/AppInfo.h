// The application record of the scan-to-application list: stored byte for
// byte as a registry value, so its layout and size are fixed.
#pragma once

#include "platform/base/base.h"

#include <cstdint>

struct tagVIEWAPPINFO {
  // 0 in a finished record. While the list is built from the INI file: -1 a
  // free slot; an added copy holds the position of the record it copies.
  std::int32_t nIndex;
  char szDisplayName[100];
  // The operator panel shows at most 14 bytes of it.
  char szShortName[100];
  // Empty: not found.
  char szAppPath[260];
  // Extensions without points, separated by commas or line feeds (BMP,JPG,TIF).
  char szFileTypes[1000];
  std::int32_t nReserved;
  char szText[1124];
};
static_assert(sizeof(tagVIEWAPPINFO) == 2592);

// CAppUtil::GetAppDefaultFileType.
enum APP_DEFAULT_FILETYPE : int {
  APP_FILETYPE_IMAGE = 1,
  APP_FILETYPE_MULTIPAGE = 2,  // TIF or PDF
  APP_FILETYPE_RTF = 3,
  APP_FILETYPE_TXT = 4,
  APP_FILETYPE_OTHER = 5,
};
