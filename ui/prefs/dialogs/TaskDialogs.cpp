#include "ui/prefs/dialogs/TaskDialogs.h"

#include "ui/prefs/core/PPTaskDialogs.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/dialogs/CMultiPageDlg.h"
#include "ui/prefs/dialogs/CSavePaperDlg.h"
#include "ui/prefs/dialogs/CTwoSidedDlg.h"

#include <memory>

namespace {

// One run of a dialog made for it, as the menus make them; the result is
// not used.
template <class Dialog>
void runOnce(PPDevModeManager& manager, PPMainSheetView* mainDialog) {
  auto dialog = std::make_unique<Dialog>();
  dialog->SetOwner(&manager, mainDialog);
  dialog->DoModal();
}

}  // namespace

void InstallTaskDialogs() {
  // Paper saving, two-sided, multi-page.
  PPTaskDialogs::Install(IDC_WANT_SAVE_PAPER, &runOnce<CSavePaperDlg>);
  PPTaskDialogs::Install(IDC_WANT_TWO_SIDED, &runOnce<CTwoSidedDlg>);
  PPTaskDialogs::Install(IDC_WANT_MULTI_PAGE, &runOnce<CMultiPageDlg>);
}
