// What the post-install wizard's page tests do on a page as a person would,
// shared by the tests that drive the wizard through its host.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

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

// The head picture of a page as a person sees it: in the corner, about as
// wide as it is high (the picture is stretched to its control), and clear
// of the page's title.
inline void ExpectCornerPicture(const platform::user::testing::UiDriver& ui, HWND picture, HWND title) {
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(title, nullptr);
  const RECT place = ui.screenRect(picture);
  const RECT heading = ui.screenRect(title);
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  EXPECT_LE(width, height * 5 / 4) << width << " x " << height;
  EXPECT_LE(height, width * 5 / 4) << width << " x " << height;
  RECT both{};
  EXPECT_FALSE(IntersectRect(&both, &place, &heading)) << "the picture lies over the title";
}

}  // namespace postinstall::testing
