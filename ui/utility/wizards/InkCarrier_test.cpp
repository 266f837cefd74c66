// The carrier state of every pair of cartridge kinds, head format and print
// style that the pages tell apart.
#include "ui/utility/wizards/InkCarrier.h"

#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

namespace {

// One id for each kind the classifier tells apart: black, colour, a second colour id, photo,
// missing, invalid, and one that fits none of them.
constexpr DWORD K = 48, C = 80, ALT = 129, P = 112, M = 32, I = 16, X = 7;

// Logical and physical ids are equal and the change counts zero, so the choice between the two ids
// cannot affect the result.
INKINFO record(DWORD style, DWORD first, DWORD second) {
  INKINFO ink{};
  ink.InkStyle = style;
  ink.iLogCartID1 = ink.iPhysCartID1 = first;
  ink.iLogCartID2 = ink.iPhysCartID2 = second;
  return ink;
}

TEST(InkCarrierTest, EachCartridgePairHasItsState) {
  // States are written as numbers, which pins the enum's values along with the rules. For example
  // {2, I, C, 0, 2, 1} is invalid beside a misplaced colour cartridge, hence state 1.
  const struct {
    DWORD style, first, second, printStyle, headFormat;
    int state;
  } cases[] = {
      {2, M, M, 0, 0, 0},  {2, M, M, 2, 7, 0},    {2, I, I, 0, 0, 1},  {2, I, K, 0, 1, 2},  {2, I, C, 0, 2, 1},
      {2, I, M, 0, 1, 3},  {2, I, P, 0, 1, 22},   {2, I, K, 0, 0, 22}, {2, K, I, 0, 1, 1},  {2, C, I, 0, 2, 6},
      {2, M, I, 0, 1, 7},  {2, P, I, 0, 1, 22},   {2, M, K, 2, 1, 11}, {2, M, C, 2, 1, 7},  {2, M, P, 2, 2, 22},
      {2, K, M, 2, 1, 3},  {2, C, M, 2, 1, 12},   {2, P, M, 2, 1, 22}, {2, M, K, 2, 0, 22}, {2, M, K, 0, 1, 14},
      {2, M, P, 0, 2, 14}, {2, M, P, 0, 1, 22},   {2, M, C, 0, 1, 7},  {2, M, K, 0, 3, 22}, {2, K, M, 0, 2, 3},
      {2, C, M, 0, 1, 17}, {2, ALT, M, 0, 1, 17}, {2, C, P, 0, 0, 10}, {2, P, K, 0, 0, 10}, {2, C, K, 0, 1, 8},
      {2, C, K, 0, 2, 8},  {2, C, K, 0, 0, 22},   {2, K, C, 0, 1, 1},  {2, K, K, 0, 2, 2},  {2, C, C, 0, 1, 6},
      {2, X, K, 0, 1, 22}, {3, K, M, 0, 0, 18},   {3, C, M, 0, 0, 19}, {3, M, K, 0, 0, 20}, {3, P, M, 0, 0, 21},
      {3, I, M, 0, 0, 21}, {3, X, M, 0, 0, 21},   {1, C, K, 0, 1, 22}, {0, C, K, 0, 1, 22},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CarrierStateFor(record(c.style, c.first, c.second), c.printStyle, c.headFormat), c.state)
        << c.style << " " << c.first << "/" << c.second << " style " << c.printStyle << " format " << c.headFormat;
  }
}

TEST(InkCarrierTest, TheIdOfAPositionIsPhysicalAfterAChangeOrForAnInvalidLogicalId) {
  INKINFO ink = record(2, C, K);
  // Colour then black logically, but a black cartridge was put in position
  // 1 and reported.
  ink.iPhysCartID1 = K;
  ink.iPhysCartID2 = C;
  EXPECT_EQ(CarrierStateFor(ink, 0, 1), DUALHEAD_CMY_AND_K);
  // Now the physical ids 48 and 80 count: black then colour, a swapped pair, so both positions are
  // invalid.
  ink.iChangedCartCount1 = 1;
  ink.iChangedCartCount2 = 1;
  EXPECT_EQ(CarrierStateFor(ink, 0, 1), DUALHEAD_INVALID_AND_INVALID);
  // A fresh record sets the change counts back to zero, so only the logical id 16 can send
  // position 1 to its physical id, 80.
  ink = record(2, I, K);
  ink.iPhysCartID1 = C;
  EXPECT_EQ(CarrierStateFor(ink, 0, 1), DUALHEAD_CMY_AND_K);
}

TEST(InkCarrierTest, ThePagesObjectReadsTheEditionsOptions) {
  // Missing beside photo gives MISSING_AND_K only with head format 2, so the expected state shows
  // that the option's value reached the classification. The options have to be in place before
  // GetCarrierState reads them.
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PRINTHEADFORMAT", 2)});
  InkCarrier carrier;
  carrier.GetCarrierState(record(2, M, P));
  EXPECT_EQ(carrier.m_CarrierState, DUALHEAD_MISSING_AND_K);
  EXPECT_STREQ(CarrierStateName(carrier.m_CarrierState), "DUALHEAD_MISSING_AND_K");
}

}  // namespace
