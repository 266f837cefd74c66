// What the application list dialogs share of the center's resources: the
// help file of their topics and the strings they load by number.
#pragma once

#include "platform/classlib/classlib.h"

namespace center::settings {

inline constexpr char kCenterHelpFile[] = "pnqtsccp.hlp";

inline CString loadedText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace center::settings
