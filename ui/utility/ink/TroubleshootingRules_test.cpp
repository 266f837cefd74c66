// The troubleshooting rules as a table: state x port x alert bytes ->
// headline, solution links and the help the links open.
#include "ui/utility/ink/TroubleshootingRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TroubleshootingRulesTest, EachStateAndAlertGivesItsHeadlineLinksAndHelp) {
  const struct {
    int state;
    DWORD port;
    bool record;
    std::vector<BYTE> alert;
    bool allInOne;
    TroubleshootingView view;
    DWORD first, second;  // help contexts of links 6052 and 6053
  } cases[] = {
      {1, 3, true, {}, true, {6016, 38, 39, 6490}, 82, 822},
      {2, 3, true, {}, true, {6017, 38, 39, 6490}, 82, 822},
      {3, 3, true, {}, true, {6018, 38, 6493, 0}, 82, 80},
      {5, 3, true, {}, true, {6018, 38, 6493, 0}, 82, 80},
      {6, 3, true, {}, true, {6315, 38, 39, 6490}, 82, 822},
      {7, 3, true, {}, true, {6316, 6491, 6492, 0}, 985, 984},
      {8, 3, true, {}, true, {6346, 6501, 0, 0}, 980, 822},
      {8, 3, true, {}, false, {6346, 7020, 0, 0}, 980, 822},
      {10, 3, true, {}, true, {6514, 38, 39, 6490}, 82, 822},
      {11, 3, true, {}, true, {6019, 0, 0, 0}, 82, 822},
      // An unreachable printer whatever its state.
      {4, 9, true, {0x80, 0x03}, true, {6246, 6496, 0, 0}, 988, 0},
      {1, 9, true, {}, true, {6246, 6496, 0, 0}, 988, 822},
      // The alert classes.
      {4, 3, true, {0x80, 0x03}, true, {6364, 6491, 6492, 0}, 985, 984},
      {9, 3, true, {0x80, 0x02}, true, {6365, 6494, 0, 0}, 68, 0},
      {4, 3, true, {0x80, 0x01}, true, {6366, 6495, 0, 0}, 824, 0},
      {4, 3, true, {0x20, 0x77}, true, {6369, 38, 6497, 0}, 82, 75},
      {4, 3, true, {0x20, 0x02, 0x00}, true, {6369, 38, 6497, 0}, 82, 75},
      {4, 3, true, {0x20, 0x51, 0x00}, true, {6369, 38, 6497, 0}, 82, 75},
      {4, 3, true, {0x20, 0x03, 0x00}, true, {6370, 38, 39, 6490}, 82, 822},
      {4, 3, true, {0x80, 0x03, 0x00}, true, {6364, 6491, 6492, 0}, 985, 984},
      {4, 3, true, {0x80, 0x03, 0x01}, true, {6370, 38, 39, 6490}, 82, 822},
      {4, 3, true, {0x80}, true, {6364, 6491, 6492, 0}, 985, 984},
      {4, 3, true, {0x44}, true, {6369, 38, 6497, 0}, 82, 75},
      {4, 3, true, {0x80, 0x04}, true, {6370, 38, 39, 6490}, 82, 822},
      // No bytes are no alert of any pattern; bytes past a pattern's four
      // are unequal to it.
      {4, 3, true, {}, true, {6370, 38, 39, 6490}, 82, 822},
      {4, 3, true, {0x80, 0x03, 0x00, 0x00, 0x00}, true, {6370, 38, 39, 6490}, 82, 822},
      {4, 3, true, {0x20, 0x02, 0x00, 0x00, 0x07}, true, {6369, 38, 6497, 0}, 82, 75},
      {4, 3, true, {0x20, 0x02, 0x00, 0x00, 0x07, 0x07}, true, {6370, 38, 39, 6490}, 82, 822},
      // No alert record: an empty headline and no links.
      {9, 3, false, {}, true, {0, 0, 0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    AlertSolutions solutions;
    const TroubleshootingView view = TroubleshootingViewFor(c.state, c.port, c.record, c.alert.data(),
                                                            static_cast<int>(c.alert.size()), c.allInOne, solutions);
    const std::string label = std::to_string(c.state) + "/" + std::to_string(c.port) + "/" +
                              std::to_string(c.alert.size()) +
                              (c.alert.empty() ? "" : "/" + std::to_string(c.alert[0]));
    EXPECT_EQ(view.headline, c.view.headline) << label;
    EXPECT_EQ(view.solution1, c.view.solution1) << label;
    EXPECT_EQ(view.solution2, c.view.solution2) << label;
    EXPECT_EQ(view.solution3, c.view.solution3) << label;
    EXPECT_EQ(FirstSolutionContext(c.state, c.port, solutions), c.first) << label;
    EXPECT_EQ(SecondSolutionContext(c.state, solutions), c.second) << label;
  }
}

// The second solution keeps the last recognised alert's while the first is
// cleared at every refresh.
TEST(TroubleshootingRulesTest, TheFirstSolutionIsClearedAtEachRefreshAndTheSecondKept) {
  AlertSolutions solutions;
  const BYTE stall[] = {0x20, 0x02};
  TroubleshootingViewFor(4, 3, true, stall, 2, true, solutions);
  EXPECT_EQ(solutions.first, 1);
  EXPECT_EQ(solutions.second, 23);
  TroubleshootingViewFor(1, 3, true, nullptr, 0, true, solutions);
  EXPECT_EQ(solutions.first, 0);
  EXPECT_EQ(solutions.second, 23);
  EXPECT_EQ(FirstSolutionContext(4, 3, solutions), 0u);
  EXPECT_EQ(SecondSolutionContext(4, solutions), 75u);
}

}  // namespace
