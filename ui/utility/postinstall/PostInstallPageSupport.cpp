#include "ui/utility/postinstall/PostInstallPageSupport.h"

#include "platform/base/base.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

namespace postinstall {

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

bool RightToLeftLayout() {
  const std::string language = static_cast<LPCSTR>(ResourceString(8003));
  return platform::equalsIgnoreCase(language, static_cast<LPCSTR>(ResourceString(10032))) ||
         platform::equalsIgnoreCase(language, static_cast<LPCSTR>(ResourceString(10021)));
}

bool ShortStepBar() {
  const DWORD port = theCXKUTabDlg ? theCXKUTabDlg->m_PortInfo.iPortType : 0;
  return IsNetworkPort(port) || port == kPortTypeUnreachable || IsOne("IDO_SPECIFY_CARTRIDGE_INFO");
}

bool RegistrationSwitchedOff() {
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
  notice.itemAction = ODA_FOCUS;
  notice.itemState = button.IsWindowEnabled() ? 0 : ODS_DISABLED;
  notice.hwndItem = button.m_hWnd;
  button.DrawItem(&notice);
}

}  // namespace postinstall
