// PrintTask (task type 4): prints one picture, an image file or a DIB, with
// the page layout settings of the print page.
#pragma once

#include "center/tasks/BasePrintTask.h"

class PrintTask : public BasePrintTask {
 public:
  PrintTask();
  ~PrintTask() override;

  // "Print file!"
  int SetTaskParams(int colorClass, int layoutKind, int position, int percentage, float outputWidth,
                    float outputHeight, float paperWidth, float paperHeight, int rotation, int unread, int posterSize,
                    int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize, CString imagePath,
                    int brightness, DEVMODEA* devmode, const char* printer) override;
  // "Print DIB!": the image becomes the task's.
  int SetTaskParams(int colorClass, int layoutKind, int position, int percentage, float outputWidth,
                    float outputHeight, float paperWidth, float paperHeight, int rotation, int unread, int posterSize,
                    int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize, int brightness,
                    DEVMODEA* devmode, HGLOBAL image, const char* printer) override;
  using CAIOBaseTask::SetTaskParams;

  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;
  int CheckFitToSizeDimensionsSwap() override;

 protected:
  // The file or the DIB to the printer with the layout settings.
  BOOL SetSendInfo();

 private:
  void SetImageInfo();
  void AdjustBorderlessPaper();

  CString m_strImagePath;
  HGLOBAL m_hImage = nullptr;
};
