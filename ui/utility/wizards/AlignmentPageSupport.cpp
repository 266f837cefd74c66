/*
 * Cancels the alignment wizard, opens its help topic and binds an ink display to the utility
 * window's ink record. The cancel takes the window from a global, so it tests for null; the other
 * two are handed a reference.
 */
#include "ui/utility/wizards/AlignmentPageSupport.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

void CancelAlignmentWizard(CSkinnedWizardPage& page, bool cancelDeviceJob) {
  CXKUTabDlg* window = theCXKUTabDlg;
  // The cancel callback goes out only while a cartridge change is running; the wizard closes with
  // 0 either way.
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
