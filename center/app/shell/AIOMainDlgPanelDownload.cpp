// The panel's list download, in a file of its own: the application editor
// sends the list through it without the rest of the main dialog.
#include "center/app/shell/AIOMainDlg.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOTask.h"
#include "ui/util/QzvProduct.h"

// Nothing for an edition without the list or a network device.
BOOL AIOMainDlg::DoOpPanelDownload() {
  QzvProduct product;
  if (!product.CompareSetting("IDO_OPPANELAPPDOWNLOAD", CString("\x01")) || GetDevModeHolder().IsNetworkDevice())
    return TRUE;
  CAIOTask task(AIO_TASK_OPPANEL_DOWNLOAD);
  if (!task.operator->()) return FALSE;
  CAIOReturn ret;
  return task->DoTask(&ret) == 1;
}
