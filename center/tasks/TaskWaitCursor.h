// CTaskWaitCursor: the wait cursor a task object shows while it works,
// through the class library's count of open waits. The first Show begins
// it, each later one shows it again (a dialog may have set another cursor
// meanwhile), and the object's end gives the cursor before back.
#pragma once

#include "platform/classlib/classlib.h"

class CTaskWaitCursor {
 public:
  CTaskWaitCursor() = default;
  ~CTaskWaitCursor();
  // Only the object that began the wait ends it: a copy starts without one.
  CTaskWaitCursor(const CTaskWaitCursor&) {}
  CTaskWaitCursor& operator=(const CTaskWaitCursor&) { return *this; }

  void Show();

 private:
  CCmdTarget m_target;
  bool m_bShown = false;
};
