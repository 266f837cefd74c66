#include "ui/prefs/dialogs/TaskDialogs.h"

#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPTaskDialogs.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/dialogs/AdvancedColor.h"
#include "ui/prefs/dialogs/CBannerDlg.h"
#include "ui/prefs/dialogs/CBookletDlg.h"
#include "ui/prefs/dialogs/CEnvelopeDlg.h"
#include "ui/prefs/dialogs/CMultiPageDlg.h"
#include "ui/prefs/dialogs/CPhotoPrintDlg.h"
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

// The side menu's dialogs do not refresh the shown page themselves; their
// opener does once they have closed.
void runAdvancedColor(PPDevModeManager& manager, PPMainSheetView* mainDialog) {
  runOnce<AdvancedColor>(manager, mainDialog);
  if (mainDialog) mainDialog->UpdateMediaButton();
}

void runBookletOptions(PPDevModeManager& manager, PPMainSheetView* mainDialog) {
  auto dialog = std::make_unique<CBookletDlg>();
  dialog->SetManager(&manager);
  dialog->DoModal();
  if (mainDialog) mainDialog->UpdateMediaButton();
}

// The envelope dialog repaints the main dialog itself when it closes.
void runEnvelope(PPDevModeManager& manager, PPMainSheetView* mainDialog) {
  auto dialog = std::make_unique<CEnvelopeDlg>();
  dialog->SetOwner(&manager, mainDialog, dynamic_cast<CWnd*>(mainDialog));
  dialog->DoModal();
}

}  // namespace

void InstallTaskDialogs() {
  // Paper saving, two-sided, multi-page.
  PPTaskDialogs::Install(IDC_WANT_SAVE_PAPER, &runOnce<CSavePaperDlg>);
  PPTaskDialogs::Install(IDC_WANT_TWO_SIDED, &runOnce<CTwoSidedDlg>);
  PPTaskDialogs::Install(IDC_WANT_MULTI_PAGE, &runOnce<CMultiPageDlg>);
  // Advanced colour, photo, banner, booklet.
  PPTaskDialogs::Install(IDC_SIDE_ADVANCED_COLOR, &runAdvancedColor);
  PPTaskDialogs::Install(IDC_SIDE_BOOKLET, &runBookletOptions);
  PPTaskDialogs::Install(IDC_WANT_PHOTO, &runOnce<CPhotoPrintDlg>);
  PPTaskDialogs::Install(IDC_WANT_BANNER, &runOnce<CBannerDlg>);
  PPTaskDialogs::Install(IDC_WANT_ENVELOPE, &runEnvelope);
}
