// What the post-install wizard's page tests do on a page as a person would,
// shared by the tests that drive the wizard through its host.
#pragma once

#include "platform/user/testing/UiDriver.h"

#include <string>

namespace postinstall::testing {

// Replaces what an alignment field holds (at most three characters) with
// `value`, typed key by key.
inline bool Retype(const platform::user::testing::UiDriver& ui, HWND edit, const std::string& value) {
  if (!edit || !ui.focusOn(edit)) return false;
  ui.pressKey(edit, VK_END);
  for (int i = 0; i < 3; ++i) ui.pressKey(edit, VK_BACK);
  return ui.type(edit, value);
}

}  // namespace postinstall::testing
