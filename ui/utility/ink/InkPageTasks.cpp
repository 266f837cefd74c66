/*
 * Picks the installation sheet by ink style and hands it to RunModalChild, which returns once the
 * sheet has closed and its slot is cleared; also greys out task links.
 */
#include "ui/utility/ink/InkPageTasks.h"

#include "ui/utility/window/CUtilityWizardSheet.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/NeighbourWindows.h"

void RunInstallTask(CXKUTabDlg& window) {
  // A set pointer is not enough: a child without an existing window counts as not open.
  auto live = [](CWnd* child) { return child && ::IsWindow(child->m_hWnd); };
  if (window.m_InkInfo.InkStyle == 1) {
    if (!live(window.m_pUtilitySheet)) RunModalChild(window.m_pUtilitySheet, new CUtilityWizardSheet(nullptr));
    return;
  }
  CartChangePathDetermination();
  if (!live(window.m_pCartWizard)) RunModalChild(window.m_pCartWizard, new CCartVerificationSheet(1, nullptr));
}

void DisableTaskLink(CGUILink& link, UINT disabledBitmap) {
  link.SetTextOffset(0, 0);
  link.SetLinkHoverColor(RGB(0, 0, 255));
  link.SetDisabledBitmap(disabledBitmap, RGB(0, 255, 0), ::GetSysColor(COLOR_GRAYTEXT));
  link.EnableWindow(FALSE);
}
