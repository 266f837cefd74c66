/*
 * Selects the same page prompt as the e-mail variant before the shared panel scan takes the
 * request, whether or not it is null.
 */
#include "center/tasks/OpPanelScanToFaxTask.h"

COpPanelScanToFaxTask::COpPanelScanToFaxTask()
    : OpPanelScanTask("OpPanelScanToFaxTask", "Error(s) in COpPanelScanToFaxTask::SetScanInfo\n") {}

COpPanelScanToFaxTask::~COpPanelScanToFaxTask() = default;

int COpPanelScanToFaxTask::SetTaskParams(DEVMON_REQUEST_DATA* request) {
  SetPagePromptMode(AIO_PROMPT_EMAIL_FAX);
  return OpPanelScanTask::SetTaskParams(request);
}
