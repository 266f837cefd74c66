// The alignment wizard's page sets, pattern files, usage events and the
// page each print leads to.
#include "ui/utility/wizards/AlignmentPlan.h"

#include <gtest/gtest.h>

#include <string>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace alignment_plan_test {

namespace {

using P = AlignPage;
// Logical cartridge ids for the tables below. The expected values rest on how CGUIInkDisplay
// classifies these numbers, so a change there shows up as failing rows here.
constexpr DWORD K = 48, C = 80, PH = 112, GP = 127, M = 32, I = 16;

// Builds a record with just the three fields the planning functions read; value initialization
// leaves the rest zero.
INKINFO record(DWORD style, DWORD first, DWORD second) {
  INKINFO ink{};
  ink.InkStyle = style;
  ink.iLogCartID1 = first;
  ink.iLogCartID2 = second;
  return ink;
}

// The two automatic rows differ in style and cartridges yet expect the same five pages, which pins
// down that neither matters there. The manual rows cover a missing cartridge in either slot, a
// photo cartridge in either slot, and a style without alignment, which gives an empty list.
TEST(AlignmentPlanTest, ThePageSetFollowsAutomaticAlignmentInkStyleAndCartridges) {
  const struct {
    bool automatic;
    DWORD style, first, second;
    std::vector<AlignPage> pages;
  } cases[] = {
      {true, 1, C, K, {P::Auto1, P::AutoFinish, P::CartValues, P::SingleCartValues, P::PhotoCartValues}},
      {true, 7, M, M, {P::Auto1, P::AutoFinish, P::CartValues, P::SingleCartValues, P::PhotoCartValues}},
      {false, 1, C, K, {P::Manual1, P::Style1Values1, P::Style1Values2}},
      {false, 2, C, M, {P::Manual1, P::SingleCartValues}},
      {false, 2, M, GP, {P::Manual1, P::SingleCartValues}},
      {false, 2, C, GP, {P::Manual1, P::PhotoCartValues}},
      {false, 2, PH, K, {P::Manual1, P::PhotoCartValues}},
      {false, 2, C, K, {P::Manual1, P::CartValues}},
      {false, 3, K, M, {P::Manual1, P::SingleCartValues}},
      {false, 0, C, K, {}},
  };
  // The streamed inputs identify the failing row, as the loop shares one assertion.
  for (const auto& c : cases)
    EXPECT_EQ(AlignmentPageSet(record(c.style, c.first, c.second), c.automatic), c.pages)
        << c.automatic << " " << c.style << " " << c.first << "/" << c.second;
}

// The first four rows take the automatic branch, where the result stays 1; the others take the
// manual one, where it follows the cartridges. The event order is part of the expectation because
// vectors compare element by element: photo comes first in the manual photo rows, but second in
// the automatic one.
TEST(AlignmentPlanTest, EachCartridgeSetPrintsItsPatternWithItsUsageEvents) {
  const struct {
    BOOL automatic, check;
    DWORD printStyle, style, first, second;
    // Null marks rows that have no pattern to print. Such a row can still carry result 3, as style
    // 3 sets it before checking the cartridge.
    const char* option;
    int result;
    std::vector<WORD> events;
  } cases[] = {
      {1, 1, 0, 2, C, K, "IDO_XKU_AUTOALIGNMENT_DUALHEAD_CMYCART", 1, {0x202C, 0x302C}},
      {1, 1, 0, 2, C, PH, "IDO_XKU_AUTOALIGNMENT_DUALHEAD_KCMCART", 1, {0x202C, 0x402C}},
      {1, 1, 0, 2, M, K, "IDO_XKU_AUTOALIGNMENT_SINGLEHEAD_KCART", 1, {0x302C}},
      {1, 1, 0, 3, C, M, "IDO_XKU_AUTOALIGNMENT_SINGLEHEAD_CMYCART", 1, {0x202C}},
      {0, 0, 0, 1, C, K, "IDO_XKU_ALIGNMENT_BIDIANDUNI", 1, {}},
      {0, 0, 0, 2, M, K, "IDO_XKU_ALIGNMENT_DUALHEADSINGLE_KCART", 3, {0x302C}},
      {0, 0, 0, 2, C, M, "IDO_XKU_ALIGNMENT_DUALHEADSINGLE_CMYCART", 3, {0x202C}},
      {0, 0, 0, 2, C, PH, "IDO_XKU_ALIGNMENT_DUALHEAD_KCMCART", 4, {0x402C, 0x202C}},
      {0, 0, 0, 2, K, PH, "IDO_XKU_ALIGNMENT_DUALHEAD_KCMCART", 4, {0x402C, 0x302C}},
      {0, 0, 0, 2, C, K, "IDO_XKU_ALIGNMENT_DUALHEAD_CMYCART", 2, {0x202C, 0x302C}},
      // The automatic wizard's user chose the manual way: a missing
      // cartridge is aligned alone only where both are handled together.
      {1, 0, 0, 2, C, M, "IDO_XKU_ALIGNMENT_DUALHEAD_CMYCART", 2, {0x202C, 0x302C}},
      {1, 0, 2, 2, C, M, "IDO_XKU_ALIGNMENT_DUALHEADSINGLE_CMYCART", 3, {0x202C}},
      {0, 0, 0, 3, K, M, "IDO_XKU_ALIGNMENT_SINGLEHEAD_KCART", 3, {0x302C}},
      {0, 0, 0, 3, C, M, "IDO_XKU_ALIGNMENT_SINGLEHEAD_CMYCART", 3, {0x202C}},
      {0, 0, 0, 3, I, M, nullptr, 3, {}},
      {0, 0, 0, 5, C, K, nullptr, 1, {}},
  };
  for (const auto& c : cases) {
    const AlignmentPrint print =
        PlanAlignmentPrint(record(c.style, c.first, c.second), c.automatic, c.check, c.printStyle);
    const std::string name = std::to_string(c.style) + " " + std::to_string(c.first) + "/" + std::to_string(c.second) +
                             " auto " + std::to_string(c.automatic);
    // Null is mapped to an empty string on both sides, since building a std::string from a null
    // pointer is undefined.
    EXPECT_EQ(print.fileOption ? std::string(print.fileOption) : "", c.option ? std::string(c.option) : "") << name;
    EXPECT_EQ(print.result, c.result) << name;
    EXPECT_EQ(print.usageEvents, c.events) << name;
  }
}

// Links the two halves of the plan: the lists come from AlignmentPageSet itself, so a reordered
// page set or a changed index rule is noticed here.
TEST(AlignmentPlanTest, AManualWizardLeadsToItsOneValuePageAndTheAutomaticOneByResult) {
  const auto automatic = AlignmentPageSet(record(2, C, K), true);
  // Covers the results the planner can produce, 1 to 4, each of which must be its own index.
  for (int result = 1; result <= 4; ++result) EXPECT_EQ(AlignmentPageIndex(automatic, result), result);
  EXPECT_EQ(AlignmentPageIndex(automatic, 0), -1);
  // The value page of ink styles 2 and 3 stands at index 1 whatever the
  // print's result.
  for (DWORD style : {1u, 2u, 3u}) {
    // Style 1 yields three pages and the other two styles yield two, but the first value page is
    // at index 1 in each list.
    const auto manual = AlignmentPageSet(record(style, C, K), false);
    for (int result = 1; result <= 4; ++result) EXPECT_EQ(AlignmentPageIndex(manual, result), 1) << style;
    // Zero stands for a print that did not happen, so no page may follow it.
    EXPECT_EQ(AlignmentPageIndex(manual, 0), -1);
  }
  // Style 0 has an empty page list, so even a successful result finds no page.
  EXPECT_EQ(AlignmentPageIndex(AlignmentPageSet(record(0, C, K), false), 1), -1);
}

}  // namespace

}  // namespace alignment_plan_test
