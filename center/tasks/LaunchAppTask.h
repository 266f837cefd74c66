// LaunchAppTask: opens an existing image file in an application of the
// center's list (or puts it on the clipboard without one), through text
// recognition when the application wants text. Nothing is scanned.
#pragma once

#include "center/tasks/AppTargetTask.h"

class LaunchAppTask : public CAppTargetTask {
 public:
  LaunchAppTask();
  ~LaunchAppTask() override;

  // "Set application and image file path!": application (borrowed, may be
  // null), the image file, the text-recognition flag.
  int SetTaskParams(tagVIEWAPPINFO* application, CString& imagePath, int ocr) override;
  BOOL TranslateSettings() override;
  virtual void SetSendInfo();
  int DoTask(CAIOReturn* result) override;
  // Whether the imaging toolkit reads the file.
  BOOL IsImageFileSupported();

 private:
  CString m_strImagePath;
  int m_bOcr = 0;
};
