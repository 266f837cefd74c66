// What the post-install wizard's own pages share beyond the skin: the
// sheet they sit on and its positions (one further on when the sheet holds
// the language page), the right-to-left layout of the resource language,
// the step bar's form (short on network and unreachable printers, without
// the registration step when the edition switches registration off), the
// Exit button that stays locked while additional applications wait to be
// installed, the move past the alignment to the language page or beyond
// it, and the focus mark a skinned button draws.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CWizardSheet.h"
#include "ui/util/transbkstatic.h"

#include <array>
#include <functional>
#include <span>

class CInstallBackendWizardSheet;
class CSkinnedWizardPage;

namespace postinstall {

inline constexpr COLORREF kStepGrey = 0x848484;
inline constexpr COLORREF kStepWhite = 0xFFFFFF;

// The statics of the step bar, left to right.
inline constexpr std::array<UINT, 5> kStepStatics = {6058, 6059, 6060, 6061, 6229};
// The steps of the bar, left to right, by their caption strings.
inline constexpr std::array<UINT, 5> kStepCaptions = {6059, 6060, 6061, 6062, 6511};

// True when the resource language (string 8003) is written right to left:
// it equals "Hebrew" or "Arabic", or, with `byStrings`, strings 10032 or
// 10021 (case ignored either way).
bool RightToLeft(bool byStrings);

// One static of the step bar: its caption (0: hidden), whether it is the
// page's own step (drawn white), and whether it is the registration step,
// hidden when the edition sends registration elsewhere.
struct StepCaption {
  UINT text = 0;
  bool white = false;
  bool registration = false;
};
using StepCaptions = std::array<StepCaption, 5>;

// The bar of the first and the alignment pages: every step, the page's own
// `step` white, the registration step last; the right-to-left layout runs
// the other way.
StepCaptions StepCaptionsFor(UINT step, bool rightToLeft);

// Fills the step bar's statics (6058, 6059, 6060, 6061, 6229 in that order)
// with the captions, the white one white and the others grey.
void FillStepBar(const std::array<transbkstatic*, 5>& statics, std::span<const StepCaption, 5> captions);

// True while additional applications found on the media or preloaded are
// still to be installed by the wizard: the Exit button is then locked.
bool ExitLocked();

// The Exit button of the alignment pages: locked and plain while
// applications wait, else skinned in `textColour` (bold when `bold`).
void InitExitButton(CGUIButton& button, COLORREF textColour, bool bold);

// A skinned button with its two faces, caption string `textId` (0: none)
// in the sub-heading size, `textColour`, bold when asked.
void InitPageButton(CGUIButton& button, UINT normal, UINT pressed, UINT textId, COLORREF textColour, bool bold);

// The page after the alignment: the closing pages when the applications
// are installed already; else, where no language is to be chosen, the
// applications are installed now (`lockPage` first disables what the page
// must not offer meanwhile) and the wizard moves to position 2.
void AdvancePastAlignment(CWizardSheet& sheet, const std::function<void()>& lockPage);

// The wizard's early exit from a page: icons placed, the center started.
void ExitFromPage(CWizardSheet* sheet);

// The post-install sheet the page sits on; null before the page has a
// window or when its parent is another sheet.
CInstallBackendWizardSheet* SheetOf(CSkinnedWizardPage& page);
// The position of a page that stands at `withoutLanguagePage` when the
// sheet holds no language page.
int Position(int withoutLanguagePage);
// Shows that position on the page's sheet; false when the page has none.
bool ShowPosition(CSkinnedWizardPage& page, int withoutLanguagePage);
// The wizard's debug line "<page>::<what>--><value>".
void LogStep(LPCSTR page, LPCSTR what, int value);
// The test print page's position without the language page: after the
// first and the alignment page.
inline constexpr int kTestPrintPosition = 2;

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
