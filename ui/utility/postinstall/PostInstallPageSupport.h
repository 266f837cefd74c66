// What the skinned pages of the post-install wizard share beyond the skin:
// the sheet they sit on and its positions (one further on when the sheet
// holds the language page), the step bar's form (short on network and
// unreachable printers, right to left in Hebrew and Arabic, without the
// registration step when the edition switches registration off), and the
// focus mark a skinned button draws.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"

class CInstallBackendWizardSheet;
class CSkinnedWizardPage;

namespace postinstall {

// The post-install sheet the page sits on; null before the page has a
// window or when its parent is another sheet.
CInstallBackendWizardSheet* SheetOf(CSkinnedWizardPage& page);
// The position of a page that stands at `withoutLanguagePage` when the
// sheet holds no language page.
int Position(int withoutLanguagePage);
// Shows that position on the page's sheet; false when the page has none.
bool ShowPosition(CSkinnedWizardPage& page, int withoutLanguagePage);

// String 8003 (the resources' language) is string 10032 or 10021.
bool RightToLeftLayout();
// The printer is on a network or cannot be reached, or the edition asks for
// the cartridges to be specified: the bar has no alignment steps.
bool ShortStepBar();
// The edition's option "IDO_REGISTRATION_URL_OVERRIDE" is the text "1".
bool RegistrationSwitchedOff();
// The sheet was opened as the registration reminder.
bool RegistrationReminderMode();

// The button draws no focus rectangle until it has the focus again.
void ClearFocusMark(CGUIButton& button);

}  // namespace postinstall
