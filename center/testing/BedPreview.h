// The scan preview of the whole bed as the center takes it before the
// person picks an area or the photos: the preview task run into a hidden
// window of the preview's size, its picture left in the result record.
// Header only: its users link the task framework.
#pragma once

#include "center/tasks/PreviewTask.h"
#include "platform/user/user.h"

#include <string>

namespace center::testing {

// The preview task's answer; the preview in `result` on 1.
inline int previewTheBed(const std::string& device, CAIOReturn& result) {
  HWND window = CreateWindowExA(0, "STATIC", "preview", WS_POPUP, 0, 0, 200, 275, nullptr, nullptr, nullptr, nullptr);
  if (!window) return AIO_TASK_FAILURE;
  int done = AIO_TASK_FAILURE;
  {
    PreviewTask task;
    task.SetTaskParams(CWnd::FromHandle(window), SC_COLOR_RGB, 0, 60, device.c_str());
    done = task.DoTask(&result);
  }
  DestroyWindow(window);
  return done;
}

}  // namespace center::testing
