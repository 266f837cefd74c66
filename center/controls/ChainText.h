// A text of the resource chain: the program first, then the linked
// libraries (the controls' resource library among them); empty when none
// holds it.
#pragma once

#include "platform/classlib/classlib.h"

namespace center::controls {

inline CString chainText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace center::controls
