// The cleaning of each carrier state: the file, the usage records and the
// picture.
#include "ui/utility/ink/CleaningPlan.h"

#include "ui/utility/wizards/InkCarrier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs each row through all three functions, so the two switches are checked against the same list
// of states. The last rows, with -1 and 23 among them, reach the default cases.
TEST(CleaningPlanTest, EachCarrierStateHasItsFileRecordsAndPicture) {
  const struct {
    int state;
    const char* file;
    std::vector<WORD> usage;
    // Expected for ink style 2. It differs from the next field only in rows with an empty file
    // name, as the listed states ignore the style.
    UINT pictureTwoCartridges;
    // Expected for ink style 3, which stands for a style other than 2.
    UINT pictureOneCartridge;
  } cases[] = {
      {DUALHEAD_CMY_AND_K, "pnqtcln.out", {0x202E, 0x302E}, 6359, 6359},
      {DUALHEAD_K_AND_CMY, "pnqtcln.out", {0x202E, 0x302E}, 6359, 6359},
      {DUALHEAD_CMY_AND_KCM, "pnqtphcl.out", {0x202E, 0x402E}, 6415, 6415},
      {DUALHEAD_K_ONLY, "pnqtcln.out", {0x302E}, 6356, 6356},
      {DUALHEAD_CMY_ONLY, "pnqtcln.out", {0x202E}, 6358, 6358},
      {SINGLEHEAD_K, "pnqtkcln.out", {0x302E}, 6357, 6357},
      {SINGLEHEAD_CMY, "pnqtccln.out", {0x202E}, 6360, 6360},
      // States without a cleaning of their own send nothing at all.
      {DUALHEAD_MISSING_AND_MISSING, "", {}, 6359, 6360},
      {DUALHEAD_MISSING_AND_INVALID, "", {}, 6359, 6360},
      {DUALHEAD_INVALID_ONLY, "", {}, 6359, 6360},
      {DUALHEAD_CMY_AND_MISSING, "", {}, 6359, 6360},
      {SINGLEHEAD_MISSING, "", {}, 6359, 6360},
      {UNKNOWN, "", {}, 6359, 6360},
      {-1, "", {}, 6359, 6360},
      {23, "", {}, 6359, 6360},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CleaningFileFor(c.state), c.file) << c.state;
    const CleaningPlan plan = CleaningPlanFor(c.state);
    std::vector<WORD> usage;
    // Leaves out the zeros that fill the fixed array of two, so {0x302E, 0} compares equal to
    // {0x302E} and {0, 0} to an empty list.
    for (WORD record : plan.usage)
      if (record) usage.push_back(record);
    EXPECT_EQ(usage, c.usage) << c.state;
    EXPECT_EQ(CleaningPictureFor(c.state, 2), c.pictureTwoCartridges) << c.state;
    EXPECT_EQ(CleaningPictureFor(c.state, 3), c.pictureOneCartridge) << c.state;
  }
}

}  // namespace
