// COpPanelScanToAppTask: a panel request's scan to an application: the
// center's scan to application with the request's scan settings and the
// application the panel chose from its list (the clipboard at its index).
// The task owns the application record it reads for the panel's index;
// an index beyond the configured list starts nothing. A panel that shows
// only short names has its choice confirmed against the saved list, whose
// editor starts when the name is not there.
#pragma once

#include "center/tasks/OpPanelScanTask.h"
#include "center/tasks/ScanToAppTask.h"

#include <memory>

class COpPanelScanToAppTask : public OpPanelScanTask<ScanToAppTask> {
 public:
  COpPanelScanToAppTask();
  ~COpPanelScanToAppTask() override;

  BOOL TranslateSettings() override;
  void SetSendInfo() override;

 protected:
  bool RaisesResolution() override;

 private:
  // The application of the panel's index, or none for the clipboard.
  bool SelectApplication(int dbcs);
  // The held application replaced by the saved list's entry of its short
  // name (the last one of that name); false when none is there.
  bool ConfirmShortName();

  std::unique_ptr<tagVIEWAPPINFO> m_ownedApp;
};
