/*
 * Lets the notice appear first, then builds the application list from a one-shot timer and closes
 * the dialog with 1.
 */
#include "center/app/shell/StartDialogsStandIn.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOTask.h"
#include "center/tasks/QueryTask.h"
#include "center/util/AppMgr.h"

namespace {
constexpr UINT_PTR kBuildTimer = 1;
constexpr UINT kBuildDelay = 750;
}  // namespace

BEGIN_MESSAGE_MAP(AppListNoticeDlgStandIn, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL AppListNoticeDlgStandIn::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTimer(kBuildTimer, kBuildDelay);
  return TRUE;
}

void AppListNoticeDlgStandIn::OnTimer(UINT_PTR id) {
  if (id != kBuildTimer) return;
  // A window timer repeats until killed, so it is stopped before the work to keep that from
  // starting twice.
  KillTimer(kBuildTimer);
  const CString device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  CAIOReturn result;
  CAIOTask task(AIO_TASK_QUERY);
  // Without a task, result keeps its initial state and the list is still built from it.
  if (task.operator->()) {
    task->SetTaskParams(static_cast<int>(AIO_QUERY_DBCS_PANEL), device.IsEmpty() ? nullptr : device.GetString());
    task->DoTask(&result);
  }
  CAppMgr().CreateAppList(result.IsDBCSOPPanel());
  EndDialog(1);
}
