// ProcessImageTask: applies colour mode and brightness to an image the
// caller already has, finds its auto-crop rectangle and, when a window is
// given, makes a display bitmap for it. The result record gets the
// processed image and a display bitmap of its own: the renderer's bitmap
// goes with the renderer.
#pragma once

#include "center/tasks/AIOBaseTask.h"

#include <memory>

class CGUIDIB;

class ProcessImageTask : public CAIOBaseTask {
 public:
  ProcessImageTask();
  ~ProcessImageTask() override;

  // "Image process!": image and window (borrowed), colour mode,
  // brightness, crop tolerance.
  int SetTaskParams(HGLOBAL image, CWnd* window, int colorMode, int brightness, int cropTolerance) override;
  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;

 private:
  // The display bitmap of the processed image for the window, the
  // result record's own; null on failure.
  HBITMAP MakeDisplayBitmap(HGLOBAL processed);

  HGLOBAL m_hImage = nullptr;
  CWnd* m_pWindow = nullptr;
  int m_nColorMode = 3;
  int m_nBrightness = 0;
  int m_nCropTolerance = 128;
  std::unique_ptr<CGUIDIB> m_pRenderer;
  RECT m_rcWindow{};
};
