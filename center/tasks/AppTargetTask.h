// CAppTargetTask: what the tasks that hand an image to an application of
// the center's list share: the application record (borrowed; none means
// the clipboard), whether the application wants text rather than an image,
// and the send record's application destination.
#pragma once

#include "center/tasks/AIOBaseTask.h"
#include "center/util/AppInfo.h"

class CAppTargetTask : public virtual CAIOBaseTask {
 public:
  CAppTargetTask();
  ~CAppTargetTask() override;

  // 1 when the application should get recognised text for `intent`; may
  // choose RTF or TXT as the output type.
  int WantsTextRecognition(int intent);
  // 0 without a record; 1 when the program is not a file here (a command
  // the system resolves) or a file ending in ".EXE".
  int CheckProgramPath();
  void SetAppSendInfo();

  void SetApplication(tagVIEWAPPINFO* application) { m_pAppInfo = application; }
  tagVIEWAPPINFO* Application() const { return m_pAppInfo; }

 protected:
  tagVIEWAPPINFO* m_pAppInfo = nullptr;
};
