// BaseTemplatePrintTask: the print task base of the tasks that print
// rendered template pages (template print, template copy): the send record
// set for a page at full size, and one page printed.
#pragma once

#include "center/tasks/BasePrintTask.h"

class BaseTemplatePrintTask : public virtual BasePrintTask {
 public:
  BaseTemplatePrintTask() = default;

  BOOL SetTemplateSendInfo();
  // Prints one rendered page; the image is the task's from the call on.
  int PrintTemplateImage(CAIOReturn* result, HGLOBAL image);

 protected:
  void* m_pTemplateData = nullptr;
};
