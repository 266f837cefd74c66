// CopyTask (task type 3): copies one sheet from the glass, or every page of
// the document feeder, to the printer. It scans at a resolution chosen from
// the printer's print quality, hands the copy to the device's own copy path
// when it can, finds and trims the sheet on the glass itself when no area
// is chosen, and adapts the paper for borderless copies.
#pragma once

#include "center/tasks/BasePrintTask.h"
#include "center/tasks/BaseScanTask.h"

class CopyTask : public BasePrintTask, public CBaseScanTask {
 public:
  CopyTask() = default;
  // The feeder's pages kept for the job, printed or not.
  ~CopyTask() override;

  // The copy entry ("Copy job!").
  int SetTaskParams(int intent, int layoutKind, int position, int percentage, float outputWidth, float outputHeight,
                    float paperWidth, float paperHeight, int rotation, int unread, int posterSize, int posterCropMarks,
                    int pagesPerSheet, int pageOrder, int keepPaperSize, AIO_SCAN_AREA area, int brightness,
                    DEVMODEA* devmode, const char* printer) override;
  using CAIOBaseTask::SetTaskParams;

  int DoTask(CAIOReturn* result) override;
  BOOL TranslateSettings() override;
  void SetScanInfo() override;
  void SetImageInfo() override;
  void SetSendInfo() override;
  int CheckFitToSizeDimensionsSwap() override;

  int GetCopyResolution();
  int IsFastCopy();
  int AcquireCroppedPage(HGLOBAL& image, CAIOReturn* result);
  void AdjustBorderlessPaper();
  int CopyFromGlass(CAIOReturn* result);
  int CopyFromFeeder(CAIOReturn* result);
  int SavePageToTempFile(HGLOBAL image);
  int PrintSavedPages(CAIOReturn* result);
};
