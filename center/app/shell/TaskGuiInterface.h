// CTaskGuiInterface: the one way the center shows a dialog of the task
// dialogs library. A caller makes one on its stack for one dialog; the
// library is loaded by full path from the program's own folder for that
// one call of its DisplayTaskDlg and freed again, so nothing of it stays
// mapped between dialogs. The object holds nothing.
#pragma once

#include "platform/classlib/classlib.h"

class CTaskGuiInterface : public CObject {
 public:
  CTaskGuiInterface() = default;
  ~CTaskGuiInterface() override;

  // Shows dialog `type` modally on this thread and answers its result, the
  // four arguments passed on as they are; 1 when the program's folder, the
  // library or its export cannot be found (nothing is shown). `c` is
  // pointer-sized: it carries a record's address (types 3, 15, 17) or a
  // number (type 22's show flag, 0 elsewhere).
  int DisplayTaskDlg(int type, int a, void* b, void* c);
};
