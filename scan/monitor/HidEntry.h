// One device of the monitor's list: an operator panel that the
// communication system lists, with what the monitor knows of it.
#pragma once

#include "platform/base/base.h"

struct HidEntry {
  BOOL m_bOpened = FALSE;      // opened with QmxOpenHid
  BOOL m_bRegistered = FALSE;  // registered for reports and notifications
  BOOL m_bLocal = FALSE;       // its transport is "USB1"
  DWORD m_hHid = 0;            // the communication system's handle; 0 until found
  char m_szHidName[260] = {};       // the name the communication system lists it under
  char m_szFriendlyName[260] = {};  // its printer's name
  char m_szSettingsKey[260] = {};   // registry root + "\IjPrtSettings\" + the printer's original name
  char m_szRegRoot[260] = {};
  char m_szTransport[260] = {};  // the transport property as read at Enum ("USB1", "DOV3")
  LONG m_nInkC = 0;
  LONG m_nInkM = 0;
  LONG m_nInkY = 0;
  LONG m_nInkK = 0;
};
