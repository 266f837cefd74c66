// CAIOGuiLog: the center's GUI debug log, the utility library's log file
// and switch ("GUILOG"). One object serves one operation; each Write is one
// time-stamped entry with no line end of its own.
#pragma once

#include "ui/util/CSpy.h"

class CAIOGuiLog : public CSpy {
 public:
  void Write(const CString& text);
};
