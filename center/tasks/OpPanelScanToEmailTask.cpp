/*
 * Chooses the e-mail and fax page prompt, then leaves the request to the shared panel scan; a null
 * request gets the prompt too.
 */
#include "center/tasks/OpPanelScanToEmailTask.h"

OpPanelScanToEmailTask::OpPanelScanToEmailTask()
    : OpPanelScanTask("OpPanelScanToEmailTask", "Error(s) in OpPanelScanToEmailTask::SetScanInfo\n") {}

OpPanelScanToEmailTask::~OpPanelScanToEmailTask() = default;

int OpPanelScanToEmailTask::SetTaskParams(DEVMON_REQUEST_DATA* request) {
  SetPagePromptMode(AIO_PROMPT_EMAIL_FAX);
  return OpPanelScanTask::SetTaskParams(request);
}
