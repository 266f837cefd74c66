// The value pages' rules for a field's text as the focus leaves it and for
// the value a page starts from.
#include "ui/utility/wizards/CAlignmentValuePage.h"

#include <gtest/gtest.h>

namespace {

TEST(AlignmentValueRulesTest, ATextPastItsRangeIsCorrectedAsTheFocusLeaves) {
  const struct {
    const char* text;
    int fallback;
    int high;
    const char* corrected;  // nullptr: the text stands
  } cases[] = {
      {"", 7, 14, "7"},     {"", 15, 30, "15"},     {"00", 7, 14, "0"},    {"-3", 7, 14, "0"},    {"25", 7, 14, "14"},
      {"21", 10, 20, "20"}, {"14", 7, 14, nullptr}, {"0", 7, 14, nullptr}, {"7", 7, 14, nullptr}, {"x", 7, 14, nullptr},
  };
  for (const auto& c : cases) {
    const auto corrected = CorrectedFieldText(c.text, c.fallback, c.high);
    ASSERT_EQ(corrected.has_value(), c.corrected != nullptr) << c.text;
    if (c.corrected) {
      EXPECT_EQ(std::string(*corrected), c.corrected) << c.text;
    }
  }
}

TEST(AlignmentValueRulesTest, AStoredValueOutOfRangeStartsAtTheDefault) {
  const struct {
    DWORD stored;
    int low;
    int high;
    int starts;
  } cases[] = {
      {static_cast<DWORD>(-3), 0, 14, 7}, {40, 0, 14, 7}, {14, 0, 14, 14}, {0, 0, 14, 0}, {0, 1, 20, 7}, {1, 1, 20, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(StartingValue(c.stored, c.low, c.high, 7), c.starts) << c.stored;
}

}  // namespace
