// The maintenance tasks both ink pages start: modal children run with no
// parent while the window's member names them, the cartridge installation
// by ink style, and the look of a task link a network port cannot carry.
#pragma once

#include "ui/util/CGUILink.h"
#include "ui/util/CWizardSheet.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <type_traits>

class CXKUTabDlg;

// Runs `child` modally (a sheet without its tab row) while `slot` names
// it, then deletes it and clears the slot. A session the host ends inside
// the child's loop is deleted after it, not under it.
template <class Child>
void RunModalChild(Child*& slot, Child* child) {
  slot = child;
  if constexpr (std::is_base_of_v<CWizardSheet, Child>) child->NoTabs();
  const utility::LoopScope loop;
  child->DoModal();
  delete child;
  slot = nullptr;
}

// Ink tanks: the utility wizard sheet; cartridges: the verification sheet
// of an installation, after the cartridge change has been decided. Not
// when one is open already.
void RunInstallTask(CXKUTabDlg& window);

// Drawn grey with its disabled picture, and no longer clickable.
void DisableTaskLink(CGUILink& link, UINT disabledBitmap);
