// A top-level window, never shown, that gives a process without a main
// window (a task started by the device monitor through rundll32) a handle
// other programs can address; the task progress uses it as the window of
// the job-status messages. Every object has a window of its own.
#pragma once

#include "platform/user/user.h"

class CHiddenWnd {
 public:
  CHiddenWnd();
  virtual ~CHiddenWnd();
  CHiddenWnd(const CHiddenWnd&) = delete;
  CHiddenWnd& operator=(const CHiddenWnd&) = delete;

  // The object's window, made at the first call; null when none can be made.
  HWND CreateHiddenWnd();

 private:
  HWND m_hWnd = nullptr;
};
