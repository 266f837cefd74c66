// CScanSessionMgrTask: ends the scan session of a network device after a
// panel task (action 2), so that the device's panel is free again.
#pragma once

#include "center/tasks/AIOBaseTask.h"

inline constexpr int AIO_SESSION_END = 2;

class CScanSessionMgrTask : public CAIOBaseTask {
 public:
  CScanSessionMgrTask();
  ~CScanSessionMgrTask() override;

  // "Scan Session Mgr Task!": the action and the panel request (borrowed).
  int SetTaskParams(int action, DEVMON_REQUEST_DATA* request) override;
  int DoTask(CAIOReturn* result) override;
  BOOL TranslateSettings() override { return TRUE; }

 private:
  int m_nAction = -1;
  DEVMON_REQUEST_DATA* m_pRequest = nullptr;
};
