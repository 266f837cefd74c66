// OpenDocMGRTask: opens a scanned document in the document manager
// installed with the product, at its fixed path. Nothing is scanned.
#pragma once

#include "center/tasks/AIOBaseTask.h"

// Where the product installs its document manager.
inline constexpr const char* kDocumentManagerPath = "C:\\Program Files\\Nuvela K470\\PageManager\\DocMgrPM.exe";

class OpenDocMGRTask : public CAIOBaseTask {
 public:
  OpenDocMGRTask();
  ~OpenDocMGRTask() override;

  // "Op panel scan to file or Network scan to file!": the document.
  int SetTaskParams(CString& documentPath) override;
  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;

 private:
  CString m_strDocumentPath;
};
