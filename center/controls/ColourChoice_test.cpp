// The colour chosen in the popup, given to the part that asked for it.
#include "center/controls/ColourChoice.h"

#include <gtest/gtest.h>

namespace {

using center::controls::takeChosenColour;

TEST(ColourChoiceTest, TheChosenColourGoesToThePartThatAskedAndTheDefaultBoxGivesItsStartingColour) {
  // One call's input and the colours expected after it. A request of 1 marks a part that asked;
  // with CLR_DEFAULT the border is expected to turn black and the background white.
  struct Case {
    COLORREF chosen;
    int borderRequest, backgroundRequest;
    COLORREF border, background;
  };
  constexpr COLORREF kRed = RGB(200, 0, 0);
  // Both differ from each other and from every new colour in the table, so a part left alone can
  // be told from one that was set.
  constexpr COLORREF kOldBorder = RGB(1, 2, 3), kOldBackground = RGB(4, 5, 6);
  const Case cases[] = {
      {kRed, 1, 0, kRed, kOldBackground},
      {kRed, 0, 1, kOldBorder, kRed},
      {kRed, 1, 1, kRed, kRed},
      {kRed, 0, 0, kOldBorder, kOldBackground},
      {CLR_DEFAULT, 1, 0, RGB(0, 0, 0), kOldBackground},
      {CLR_DEFAULT, 0, 1, kOldBorder, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    // Fresh copies for each case, since the call is expected to set both requests back to 0 in
    // place.
    int borderRequest = c.borderRequest, backgroundRequest = c.backgroundRequest;
    COLORREF border = kOldBorder, background = kOldBackground;
    takeChosenColour(c.chosen, borderRequest, border, backgroundRequest, background);
    EXPECT_EQ(border, c.border) << std::hex << c.chosen;
    EXPECT_EQ(background, c.background) << std::hex << c.chosen;
    EXPECT_EQ(borderRequest, 0);
    EXPECT_EQ(backgroundRequest, 0);
  }
}

}  // namespace
