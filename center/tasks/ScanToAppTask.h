// ScanToAppTask: scans one or more pages and hands the image to an
// application of the center's list (a photo editor, a word processor
// through text recognition), or to the clipboard without one. A document
// manager is left to its own road; several pages reach an application that
// takes them as one TIFF.
#pragma once

#include "center/tasks/AppTargetTask.h"
#include "center/tasks/BaseScanTask.h"

class ScanToAppTask : public CBaseScanTask, public CAppTargetTask {
 public:
  ScanToAppTask();
  ~ScanToAppTask() override;

  // "Scan to application!": intent, use, application (borrowed, may be
  // null), area, device, page prompt mode.
  int SetTaskParams(int intent, int use, tagVIEWAPPINFO* application, AIO_SCAN_AREA area, const char* printer,
                    int promptMode) override;
  BOOL TranslateSettings() override;
  void SetSendInfo() override;
  int DoTask(CAIOReturn* result) override;
  int ScanMultiPageToApp(CAIOReturn* result);

 protected:
  // The photo editor is started with its switch " -s", after the program
  // quoted.
  void AddPhotoEditorSwitch();
};
