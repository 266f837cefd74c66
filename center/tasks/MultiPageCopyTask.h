// MultiPageCopyTask (task type 28): scans several sheets one after another,
// asking after each, and prints them as one job. The pages wait in
// temporary files of unique names, deleted when the task ends.
#pragma once

#include "center/tasks/BasePrintTask.h"
#include "center/tasks/BaseScanTask.h"

class MultiPageCopyTask : public BasePrintTask, public CBaseScanTask {
 public:
  MultiPageCopyTask() = default;
  ~MultiPageCopyTask() override;

  // The copy entry ("Copy job!").
  int SetTaskParams(int intent, int layoutKind, int position, int percentage, float outputWidth, float outputHeight,
                    float paperWidth, float paperHeight, int rotation, int unread, int posterSize, int posterCropMarks,
                    int pagesPerSheet, int pageOrder, int keepPaperSize, AIO_SCAN_AREA area, int brightness,
                    DEVMODEA* devmode, const char* printer) override;
  using CAIOBaseTask::SetTaskParams;

  int DoTask(CAIOReturn* result) override;
  BOOL TranslateSettings() override;

  int ScanPages(CAIOReturn* result);
  int PrintPages(CAIOReturn* result);
  int GetPageCount() const { return m_nPageCount; }

 private:
  int m_nPageCount = 0;
};
