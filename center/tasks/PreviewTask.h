// PreviewTask (task type 8): the low-resolution preview scan of the whole
// bed, drawn band by band into the caller's preview window as it arrives;
// the complete image, its display bitmap and the document's crop rectangle
// go to the result record.
#pragma once

#include "center/tasks/BaseScanTask.h"
#include "center/util/imaging/GUIDIB.h"

#include <memory>

class PreviewTask : public CBaseScanTask {
 public:
  PreviewTask() = default;
  ~PreviewTask() override;

  // "Scan preview!"
  int SetTaskParams(CWnd* previewWindow, int colorMode, int brightness, int cropTolerance,
                    const char* printer) override;
  using CAIOBaseTask::SetTaskParams;

  BOOL TranslateSettings() override;
  void SetImageInfo() override;
  int DoTask(CAIOReturn* result) override;

  // "BandHeight" of the center's "Scan" key, kept within 1 and the bed's
  // scan lines; 20 (written back) when missing or out of range.
  int ReadBandHeight();
  // Window pixels one band takes: at least one.
  int BandDisplayHeight(int windowHeight) const;

 private:
  int AcquireBands(CAIOReturn* result);

  std::unique_ptr<CGUIDIB> m_pPreview;
  int m_nBandHeight = 20;
  int m_nColorMode = 3;
  int m_nBrightness = 0;
  int m_nCropTolerance = 0;
  CWnd* m_pPreviewWnd = nullptr;
};
