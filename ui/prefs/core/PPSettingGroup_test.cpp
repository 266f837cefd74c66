/*
 * Treats a settings group as a numbered row of LONG slots and checks that its different views
 * agree. The named accessors, the poster arrays and the slot numbers reach the same storage, so
 * each test writes through one view and reads through another. Slots 2 and 3 also serve as the
 * custom size, read as floats. A number outside the row is answered like a good one, but it stores
 * nothing and reads as zero.
 */
#include "ui/prefs/core/PPSettingGroup.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

TEST(PPSettingGroupTest, EachAccessorServesItsSlotAndEverySetterAnswersOne) {
  PPSettingGroup group(51);
  struct Accessor {
    int slot;
    int (PPSettingGroup::*set)(LONG);
    LONG (PPSettingGroup::*get)() const;
  };
  const Accessor accessors[] = {
      {0, &PPSettingGroup::SetDefaultSource, &PPSettingGroup::GetDefaultSource},
      {1, &PPSettingGroup::SetPaperSize, &PPSettingGroup::GetPaperSize},
      {2, &PPSettingGroup::SetPosterColumns, &PPSettingGroup::GetPosterColumns},
      {3, &PPSettingGroup::SetJFOption, &PPSettingGroup::GetJFOption},
      {4, &PPSettingGroup::SetCustomPaperUnits, &PPSettingGroup::GetCustomPaperUnits},
      {5, &PPSettingGroup::SetWorkValue, &PPSettingGroup::GetWorkValue},
      {6, &PPSettingGroup::SetSavedMediaType, &PPSettingGroup::GetSavedMediaType},
      {7, &PPSettingGroup::SetSavedPaperSize, &PPSettingGroup::GetSavedPaperSize},
      {8, &PPSettingGroup::SetNupPageBorders, &PPSettingGroup::GetNupPageBorders},
      {9, &PPSettingGroup::SetColor, &PPSettingGroup::GetColor},
      {10, &PPSettingGroup::SetDuplex, &PPSettingGroup::GetDuplex},
      {11, &PPSettingGroup::SetBookletSheetsPerBundle, &PPSettingGroup::GetBookletSheetsPerBundle},
      {12, &PPSettingGroup::SetMirror, &PPSettingGroup::GetMirror},
      {13, &PPSettingGroup::SetMediaType, &PPSettingGroup::GetMediaType},
      {14, &PPSettingGroup::SetMediaType1, &PPSettingGroup::GetMediaType1},
      {15, &PPSettingGroup::SetMediaType2, &PPSettingGroup::GetMediaType2},
      {16, &PPSettingGroup::SetUpdateMediaType2, &PPSettingGroup::GetUpdateMediaType2},
      {17, &PPSettingGroup::SetPaperCategory, &PPSettingGroup::GetPaperCategory},
      {18, &PPSettingGroup::SetBookletBookScaled, &PPSettingGroup::GetBookletBookScaled},
      {19, &PPSettingGroup::SetExtraPaperValue1, &PPSettingGroup::GetExtraPaperValue1},
      {20, &PPSettingGroup::SetExtraPaperValue2, &PPSettingGroup::GetExtraPaperValue2}};
  for (const Accessor& each : accessors) {
    // Values outside any meaningful range are kept too.
    const LONG value = -1000 - each.slot;
    EXPECT_EQ((group.*each.set)(value), 1) << each.slot;
    // A setter and getter that shared one wrong slot would still agree with each other; reading by
    // number shows where the value really went.
    EXPECT_EQ(group.GetSlot(each.slot), value) << each.slot;
    EXPECT_EQ((group.*each.get)(), value) << each.slot;
  }
}

TEST(PPSettingGroupTest, TheCustomSizeSlotsReadAsFloatsAndTheTileArraysCopySixteenEntries) {
  PPSettingGroup group(51);
  // The slot keeps the float's bits. A plain conversion would store 2550, lose the .9 and read
  // back as an unrelated float.
  group.SetPosterColumns(std::bit_cast<LONG>(2550.9f));
  group.SetJFOption(std::bit_cast<LONG>(3300.0f));
  EXPECT_FLOAT_EQ(group.GetCustomPaperLength(), 2550.9f);
  EXPECT_FLOAT_EQ(group.GetCustomPaperWidth(), 3300.0f);

  LONG pages[16];
  LONG display[16];
  for (int i = 0; i < 16; ++i) {
    pages[i] = i;
    display[i] = 100 + i;
  }
  EXPECT_EQ(group.SetPosterPages(pages), 1);
  EXPECT_EQ(group.SetPosterPagesB(display), 1);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(group.GetPosterPage(i), i);
    // The pages fill slots 19 to 34 and the second array 35 to 50, the last slot of a group of 51.
    EXPECT_EQ(group.GetSlot(19 + i), i);
    EXPECT_EQ(group.GetPosterPageB(i), 100 + i);
    EXPECT_EQ(group.GetSlot(35 + i), 100 + i);
  }
  // The index is held to its own array: counted on, 16 would reach slot 35 and give 100, and -1
  // below would reach slot 34 and give 15.
  EXPECT_EQ(group.GetPosterPage(16), 0);
  EXPECT_EQ(group.GetPosterPageB(-1), 0);
}

TEST(PPSettingGroupTest, ASlotBeyondTheGroupReadsZeroAndIsNotWritten) {
  PPSettingGroup quality(18);
  // Valid slots end at 17, yet the answer is still 1, so it does not tell whether anything was
  // stored.
  EXPECT_EQ(quality.SetSlot(18, 7), 1);
  EXPECT_EQ(quality.GetSlot(18), 0);
  EXPECT_EQ(quality.SetSlot(-1, 7), 1);
  EXPECT_EQ(quality.GetSlot(-1), 0);
  // A fresh group holds zeros, not whatever memory held.
  for (int slot = 0; slot < 18; ++slot) EXPECT_EQ(quality.GetSlot(slot), 0);
}

}  // namespace
