#include "ui/utility/wizards/AlignmentPageSupport.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CNotReadyDlg.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

#include <memory>
#include <new>

bool AlignmentPrinterReady(CXKUTabDlg& window) {
  const DWORD port = window.m_PortInfo.iPortType;
  if (!window.m_bBidi && (port == 1 || port == 2)) return true;
  window.DoCallback(CBGetStatus, &window.m_InfoStruct, 0, 0);
  // Without the dialog the state is unknown: nothing may print on it.
  const std::unique_ptr<CNotReadyDlg> dialog(new (std::nothrow) CNotReadyDlg);
  return dialog && dialog->CheckPrinterReady() != 0;
}

void CancelAlignmentWizard(CSkinnedWizardPage& page, bool cancelDeviceJob) {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (cancelDeviceJob && window && window->m_bCartChangeRunning) {
    window->DoCallback(CBCancelJob, nullptr, 0, 0);
    window->m_bShowCartProblemDlg = 1;
  }
  page.CloseWizard(0, kCloserAlignment, true);
}

void ShowAlignmentHelp(CXKUTabDlg& window) {
  const CString path = CString(utility::OwnFolder().c_str()) + utility::kHelpFileName;
  CatsWinHelp(nullptr, path, HELP_CONTEXT, kAlignmentHelpContext, window.m_PortInfo.SerialNumber);
}

WindowInk::WindowInk(CXKUTabDlg& window) { m_display.SetInkInfo(&window.m_InkInfo, nullptr); }
