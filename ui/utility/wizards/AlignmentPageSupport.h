// What the alignment pages share beyond the skin: the cancel that gives a device-started cartridge
// change back, the help topic of the value pages, and the cartridge ids of
// the utility window's ink record.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIInkDisplay.h"

class CXKUTabDlg;
class CSkinnedWizardPage;

inline constexpr DWORD kAlignmentHelpContext = 261;

// Ends the wizard with result 0; with `cancelDeviceJob`, a cartridge change
// the device started is cancelled first and its problem dialog asked for.
void CancelAlignmentWizard(CSkinnedWizardPage& page, bool cancelDeviceJob);

// The library's help file at the value pages' topic.
void ShowAlignmentHelp(CXKUTabDlg& window);

// An ink display over the window's ink record (logical ids are asked).
class WindowInk {
 public:
  explicit WindowInk(CXKUTabDlg& window);
  bool Black(CGUIInkDisplay::CartPosition position) { return m_display.IsItBlack(Logical, position) != 0; }
  bool Colour(CGUIInkDisplay::CartPosition position) { return m_display.IsItCMY(Logical, position) != 0; }
  bool Photo(CGUIInkDisplay::CartPosition position) { return m_display.IsItKCM(Logical, position) != 0; }
  bool AnyMissing() { return m_display.AreAnyMissing(Logical) != 0; }
  CGUIInkDisplay& Display() { return m_display; }

 private:
  static constexpr auto Logical = CGUIInkDisplay::Logical;
  CGUIInkDisplay m_display;
};
