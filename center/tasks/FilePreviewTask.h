// CFilePreviewTask (task type 31): the preview picture of an image file for
// the center's file-preview page: the file loaded, its resolution limited
// on the 9x line, scaled to the preview window within the bed's
// proportions; the result record gets a bitmap of its own, the image and
// its printed size.
#pragma once

#include "center/tasks/AIOBaseTask.h"
#include "center/util/imaging/GUIDIB.h"

#include <memory>

class CFilePreviewTask : public CAIOBaseTask {
 public:
  CFilePreviewTask() = default;
  ~CFilePreviewTask() override;

  // "File Preview Task!"
  int SetTaskParams(CString& path, CWnd* previewWindow) override;
  using CAIOBaseTask::SetTaskParams;

  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;
  // 1 when the image may be shown, 0 when a needed change failed.
  int ChangeRes(void*& image);

 private:
  std::unique_ptr<CGUIDIB> m_pScaler;
  CWnd* m_pPreviewWnd = nullptr;
  CString m_strFilePath;
};
