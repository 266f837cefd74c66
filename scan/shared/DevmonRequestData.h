// DEVMON_REQUEST_DATA: one operator-panel request as the device monitor
// hands it to the task framework's DeviceMonitorRequest entry. The monitor
// writes it as the REG_BINARY value "ScanMsgData_" + number (decimal) under
// the center key (HKEY_LOCAL_MACHINE\ registry root \ model \ "AIO") and
// starts the entry with that number; the entry reads the value and deletes
// it. Both sides read and write the 312 bytes as they stand: little-endian,
// no gaps.
#pragma once

#include "platform/base/base.h"

#include <cstddef>

// Request: what the panel asked for.
inline constexpr int DEVMON_REQUEST_SCAN_TO_APP = 0;
inline constexpr int DEVMON_REQUEST_SEND_APPLIST = 1;

// TransportType: where the device is.
inline constexpr int SC_TRANSPORT_LOCAL = 0;
inline constexpr int SC_TRANSPORT_NETWORK = 1;

// The value name's text before the number.
inline constexpr const char* kScanMsgDataPrefix = "ScanMsgData_";

struct DEVMON_POINT {
  LONG x;
  LONG y;
};

// The scan area in pixels at DPI; extents 0 and 0: the whole bed, cropped
// automatically.
struct DEVMON_AREA {
  LONG xPos;
  LONG yPos;
  LONG xExtent;
  LONG yExtent;
};

struct DEVMON_REQUEST_DATA {
  int Request;              // DEVMON_REQUEST_*
  char FriendlyName[260];   // the device's printer, zero-terminated
  int TransportType;        // SC_TRANSPORT_*
  DWORD Pin;                // 0 from the monitor
  DEVMON_POINT DPI;         // dots per inch
  DEVMON_AREA Area;
  int ColorMode;            // 0 black and white, 1 grey, 2 colour
  int Content;              // 1 to 4
  DWORD ButtonID;           // the panel's request code
  int AppIndex;             // the entry chosen in the panel's list
};

static_assert(sizeof(DEVMON_REQUEST_DATA) == 312);
static_assert(offsetof(DEVMON_REQUEST_DATA, FriendlyName) == 4);
static_assert(offsetof(DEVMON_REQUEST_DATA, TransportType) == 264);
static_assert(offsetof(DEVMON_REQUEST_DATA, Pin) == 268);
static_assert(offsetof(DEVMON_REQUEST_DATA, DPI) == 272);
static_assert(offsetof(DEVMON_REQUEST_DATA, Area) == 280);
static_assert(offsetof(DEVMON_REQUEST_DATA, ColorMode) == 296);
static_assert(offsetof(DEVMON_REQUEST_DATA, Content) == 300);
static_assert(offsetof(DEVMON_REQUEST_DATA, ButtonID) == 304);
static_assert(offsetof(DEVMON_REQUEST_DATA, AppIndex) == 308);
