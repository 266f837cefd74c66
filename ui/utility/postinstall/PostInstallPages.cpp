#include "ui/utility/postinstall/PostInstallPages.h"

#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"

BOOL CPostInstallPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != IDCLOSE) return CPropertyPage::OnCommand(wParam, lParam);
  // The exit may delete the sheet and this page: nothing of the page is
  // touched after it.
  if (auto* sheet = dynamic_cast<CInstallBackendWizardSheet*>(GetSheet()))
    sheet->ExitInstallBackendWizard(TRUE, TRUE, FALSE);
  return TRUE;
}
