#include "ui/utility/postinstall/PostInstallPageSupport.h"

#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/CSelectLanguage.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallState.h"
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

void FillStepBar(const std::array<transbkstatic*, 5>& statics, UINT step, bool rightToLeft) {
  const bool registrationElsewhere = g_XkuProduct.CompareSetting("IDO_REGISTRATION_URL_OVERRIDE", CString("1")) != 0;
  for (std::size_t i = 0; i < statics.size(); ++i) {
    transbkstatic* text = statics[i];
    if (!text || !text->GetSafeHwnd()) continue;
    const UINT caption = kStepCaptions[rightToLeft ? statics.size() - 1 - i : i];
    if (caption == 6511 && registrationElsewhere) {
      text->ShowWindow(SW_HIDE);
      continue;
    }
    text->SetWindowText(ResourceString(caption));
    text->SetTextColor(caption == step ? kStepWhite : kStepGrey);
  }
}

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
  if (!installer) return;
  const PostInstallState& state = g_PostInstall;
  if (installer->AreAppsInstalled()) {
    sheet.ShowPageNumber(state.appsSkipped ? 2 : 3);
    return;
  }
  if (state.appsSkipped && ExitLocked()) {
    lockPage();
    installer->InstallBundledApplications();
  }
  sheet.ShowPageNumber(2);
}

void ExitFromPage(CWizardSheet* sheet) {
  // The exit may delete the sheet and the page: nothing of either is
  // touched after it.
  if (auto* wizard = dynamic_cast<CInstallBackendWizardSheet*>(sheet))
    wizard->ExitInstallBackendWizard(TRUE, TRUE, FALSE);
}

}  // namespace postinstall
