/*
 * Gives the post-install wizard's pages their common decisions and drawing steps, mostly worked
 * out from the edition's options, the resource strings and the shared g_PostInstall state. A page
 * asks for its captions first and then has them put on its step bar, where registration can still
 * be dropped. Moves go through the sheet by page number, and the language page shifts the numbers
 * behind it by one, so callers pass the number that holds without it. After ExitFromPage a caller
 * must not touch the page or the sheet again.
 */
#include "ui/utility/postinstall/PostInstallPageSupport.h"

#include "platform/base/base.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/CSelectLanguage.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

#include <memory>
#include <new>

namespace postinstall {

bool RightToLeft(bool byStrings) {
  const CString language = ResourceString(8003);
  if (byStrings)
    return language.CompareNoCase(ResourceString(10032)) == 0 || language.CompareNoCase(ResourceString(10021)) == 0;
  return language.CompareNoCase("Hebrew") == 0 || language.CompareNoCase("Arabic") == 0;
}

// In the right-to-left layout the captions are read from the back: static 0 then takes entry 4,
// the registration caption 6511, and static 4 takes 6059. The flags follow the caption and not the
// place, so the white step moves along with its text.
StepCaptions StepCaptionsFor(UINT step, bool rightToLeft) {
  StepCaptions captions;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const UINT text = kStepCaptions[rightToLeft ? captions.size() - 1 - i : i];
    captions[i] = {text, text == step, text == 6511};
  }
  return captions;
}

void FillStepBar(const std::array<transbkstatic*, 5>& statics, std::span<const StepCaption, 5> captions) {
  const bool registrationElsewhere = RegistrationSwitchedOff();
  for (std::size_t i = 0; i < statics.size(); ++i) {
    transbkstatic* step = statics[i];
    // A page may pass null, or a static that has no window yet, for a place it does not use; the
    // other places keep their captions.
    if (!step || !step->GetSafeHwnd()) continue;
    const StepCaption& caption = captions[i];
    if (caption.text == 0 || (caption.registration && registrationElsewhere)) {
      step->ShowWindow(SW_HIDE);
      continue;
    }
    step->SetWindowText(ResourceString(caption.text));
    step->SetTextColor(caption.white ? kStepWhite : kStepGrey);
    step->ShowWindow(SW_SHOW);
  }
}

// The flags alone lock nothing: without the bundled applications option, Exit stays open even if
// applications were found.
bool ExitLocked() { return IsOne("IDO_BUNDLED_APPS") && (g_PostInstall.appsOnMedia || g_PostInstall.preloadedApps); }

void InitPageButton(CGUIButton& button, UINT normal, UINT pressed, UINT textId, COLORREF textColour, bool bold) {
  button.Initialize(normal, pressed, kSkinTransparent, textColour);
  button.SetOverlap(1);
  if (textId == 0) return;
  button.SetTextSize(SkinTextSize(kSubheadingSize));
  if (bold) button.SetTextBold();
  button.SetWindowText(ResourceString(textId));
}

void InitExitButton(CGUIButton& button, COLORREF textColour, bool bold) {
  if (ExitLocked()) {
    // Both faces are the same picture, so the locked button looks alike pressed or not.
    InitPageButton(button, 6117, 6117, 6054, 0, false);
    button.SetTextOffset(0, 0);
    button.EnableWindow(FALSE);
    return;
  }
  InitPageButton(button, 6119, 6118, 6054, textColour, bold);
}

void AdvancePastAlignment(CWizardSheet& sheet, const std::function<void()>& lockPage) {
  // Asked only, never shown: the language page's application checks.
  const std::unique_ptr<CSelectLanguage> installer(new (std::nothrow) CSelectLanguage);
  // If there is no memory for the helper page, the wizard stays where it is.
  if (!installer) return;
  const PostInstallState& state = g_PostInstall;
  if (installer->AreAppsInstalled()) {
    // The test print page, after the language page where the sheet holds
    // one (a topic's page set may leave it out even when applications
    // were offered).
    sheet.ShowPageNumber(Position(2));
    return;
  }
  if (state.appsSkipped && ExitLocked()) {
    lockPage();
    installer->InstallBundledApplications();
  }
  // The plain number 2 is meant, not Position(2): it is the language page where the sheet holds
  // one, and the test print page where it does not. Position(2) would step over the language
  // choice.
  sheet.ShowPageNumber(2);
}

void ExitFromPage(CWizardSheet* sheet) {
  // The exit may delete the sheet and the page: nothing of either is
  // touched after it.
  if (auto* wizard = dynamic_cast<CInstallBackendWizardSheet*>(sheet))
    wizard->ExitInstallBackendWizard(TRUE, TRUE, FALSE);
}

CInstallBackendWizardSheet* SheetOf(CSkinnedWizardPage& page) {
  return dynamic_cast<CInstallBackendWizardSheet*>(page.GetSheet());
}

int Position(int withoutLanguagePage) {
  return g_PostInstall.languagePage ? withoutLanguagePage + 1 : withoutLanguagePage;
}

bool ShowPosition(CSkinnedWizardPage& page, int withoutLanguagePage) {
  CWizardSheet* sheet = page.GetSheet();
  if (!sheet) return false;
  sheet->ShowPageNumber(Position(withoutLanguagePage));
  return true;
}

bool ShortStepBar() {
  // Without the utility's window the port counts as 0, and the cartridge option can still shorten
  // the bar.
  const DWORD port = theCXKUTabDlg ? theCXKUTabDlg->m_PortInfo.iPortType : 0;
  return IsNetworkPort(port) || port == kPortTypeUnreachable || IsOne("IDO_SPECIFY_CARTRIDGE_INFO");
}

bool RegistrationSwitchedOff() {
  // The CString makes this a comparison of texts, so " 1" or an address does not switch
  // registration off.
  return g_XkuProduct.CompareSetting("IDO_REGISTRATION_URL_OVERRIDE", CString("1")) != FALSE;
}

bool RegistrationReminderMode() { return g_PostInstall.registrationReminder != FALSE; }

void ClearFocusMark(CGUIButton& button) {
  if (!button.m_hWnd) return;
  // The button's own notice that the focus went: it forgets the mark and
  // has its place painted again.
  DRAWITEMSTRUCT notice{};
  notice.CtlType = ODT_STATIC;
  notice.CtlID = static_cast<UINT>(button.GetDlgCtrlID());
  // ODA_FOCUS without ODS_FOCUS in the state is how Windows tells an owner-drawn control that it
  // has lost the focus. The disabled bit is passed on so that a locked button is not reported as
  // enabled.
  notice.itemAction = ODA_FOCUS;
  notice.itemState = button.IsWindowEnabled() ? 0 : ODS_DISABLED;
  notice.hwndItem = button.m_hWnd;
  button.DrawItem(&notice);
}

void LogStep(LPCSTR page, LPCSTR what, int value) {
  CString line;
  line.Format("%s::%s-->%d", page, what, value);
  g_XkuSpy.OutputData(line);
}

}  // namespace postinstall
