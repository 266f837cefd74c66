/*
 * Runs both dialog flows start to finish on the caller's thread. Each takes the client binding
 * first, stores the template id for the running system, parents the dialog on the topmost window
 * and shows it; only the add flow then acts on the result, by calling the monitor.
 */
#include "monitorui/dialogs/PortDialogs.h"

#include "export/Common/OsVersion.h"
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/dialogs/AddPortDlg.h"
#include "monitorui/dialogs/ConfigurePortDlg.h"
#include "monitorui/dialogs/UiShared.h"
#include "monitorui/dialogs/resource.h"

namespace pmui {

namespace {

// Climbs parents and owners until there is none; a null window stays null.
HWND topLevelOwner(HWND window) {
  HWND top = window;
  for (HWND up = ::GetParent(top); up; up = ::GetParent(top)) top = up;
  return top;
}

bool onWindows9x() {
  try {
    return OsVersion::getInstance().isWindows9x();
  } catch (...) {
    return false;
  }
}

// One use of the shared client binding for the life of a dialog.
struct ClientUse {
  ClientUse() { acquireQmxClient(); }
  ~ClientUse() { releaseQmxClient(); }
  ClientUse(const ClientUse&) = delete;
  ClientUse& operator=(const ClientUse&) = delete;
};

}  // namespace

BOOL showAddPortDialog(HWND window) {
  // Declared before the dialog, so the binding is released only after the dialog has been
  // destroyed.
  ClientUse use;
  uiState().addPortTemplateId = onWindows9x() ? kAddPortTemplate9x : kAddPortTemplate;
  AddPortDlg dialog(CWnd::FromHandle(topLevelOwner(window)));
  if (dialog.DoModal() != IDOK || dialog.getErrorCode() != 0) return TRUE;
  const DWORD status = PortMonitor::doAddPort(dialog.GetPortname());
  if (status == ERROR_SUCCESS) {
    // Comes after doAddPort has succeeded, so a refused port gets no setting.
    dialog.SetTEOJ();
    return TRUE;
  }
  if (status == ERROR_ALREADY_EXISTS) {
    messageBox(CWnd::FromHandle(window), IDS_PORT_DEFINED, IDS_PORT_DEFINED_CAPTION, MB_OK);
    return TRUE;
  }
  ::SetLastError(status);
  return FALSE;
}

BOOL showConfigurePortDialog(HWND window, const std::u16string& portName) {
  ClientUse use;
  uiState().configurePortTemplateId = onWindows9x() ? kConfigurePortTemplate9x : kConfigurePortTemplate;
  ConfigurePortDlg dialog(CWnd::FromHandle(topLevelOwner(window)));
  dialog.SetPortname(portName);
  dialog.DoModal();
  return TRUE;
}

}  // namespace pmui
