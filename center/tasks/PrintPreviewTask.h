// PrintPreviewTask (task type 25): draws the page as it will print (paper,
// scaling, rotation, poster, margins) into a bitmap for the center's
// preview window. The result record gets a bitmap of its own.
#pragma once

#include "center/tasks/BasePrintTask.h"
#include "center/util/imaging/GUIDIB.h"

#include <memory>

class PrintPreviewTask : public CAIOBaseTask {
 public:
  PrintPreviewTask();
  ~PrintPreviewTask() override;

  // "Print Preview Task!": the image becomes the task's.
  int SetTaskParams(HGLOBAL image, CWnd* previewWindow, int colorMode, int brightness, AIO_SCAN_AREA selection,
                    AIO_SCAN_AREA second, int layoutKind, int position, int percentage, float outputWidth,
                    float outputHeight, float paperWidth, float paperHeight, int rotation, int unread,
                    int posterSize, int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize,
                    DEVMODEA* devmode, int processImage, int scanSize, POINT* borderlessPoint,
                    RECT* borderlessRect, int noSelection, const char* printer, float bedWidth, float bedLength,
                    int previewResolution) override;
  using CAIOBaseTask::SetTaskParams;

  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;

  // Rotation in half turns: 0 outside 0 to 360.
  static float HalfTurns(int rotation);
  // Whether the output size is drawn turned for the selection.
  int SwapForSelection() const;

 private:
  int Fail(CAIOReturn* result, long code);

  std::unique_ptr<CGUIDIB> m_pRenderer;
  int m_nColorMode = 3;
  int m_nBrightness = 0;
  AIO_SCAN_AREA m_selection{0, 0, 0, 0, 0};
  AIO_SCAN_AREA m_second{0, 0, 0, 0, 0};
  DEVMODEA* m_pDevMode = nullptr;
  HGLOBAL m_hImage = nullptr;
  CWnd* m_pPreviewWnd = nullptr;
  AIO_PRINT_LAYOUT m_layout;
  int m_bProcessImage = 1;
  int m_bNoSelection = 0;
  int m_bScanSize = 0;
  CPoint m_borderlessPoint{0, 0};
  CRect m_borderlessRect{0, 0, 0, 0};
};
