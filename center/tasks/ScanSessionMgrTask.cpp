#include "center/tasks/ScanSessionMgrTask.h"

#include "center/tasks/AIOFunctionUtil.h"

#include <cstring>

namespace {

const CString kSessionUnit("ScanSessionMgrTask");

}  // namespace

CScanSessionMgrTask::CScanSessionMgrTask() = default;

CScanSessionMgrTask::~CScanSessionMgrTask() = default;

int CScanSessionMgrTask::SetTaskParams(int action, DEVMON_REQUEST_DATA* request) {
  m_nAction = action;
  m_pRequest = request;
  return 1;
}

int CScanSessionMgrTask::DoTask(CAIOReturn* result) {
  if (!result || !m_pRequest) return AIO_TASK_NO_RESULT_RECORD;
  if (!CreateScanObjects(0)) return AIO_TASK_SETTINGS_FAILED;
  int status = -1;
  if (m_nAction == AIO_SESSION_END) {
    m_logger.OutputData("CScanSessionMgrTask::DoTask calling EndScanSession\n", kSessionUnit, 57);
    // The name is the device's word: bounded before use.
    char name[sizeof m_pRequest->FriendlyName + 1] = {};
    memcpy(name, m_pRequest->FriendlyName, sizeof m_pRequest->FriendlyName);
    // The request names the device's printer; the scan core takes its port.
    status = m_pScanCore->EndScanSession(ScanDeviceOfPrinter(name));
    m_logger.OutputData("CScanSessionMgrTask::DoTask finished EndScanSession\n", kSessionUnit, 60);
  }
  result->SetHResult(status);
  if (status == 0) return AIO_TASK_SUCCESS;
  m_logger.OutputData("CScanSessionMgrTask::DoTask EndSession failed.\n", kSessionUnit, 66);
  return AIO_TASK_FAILURE;
}
