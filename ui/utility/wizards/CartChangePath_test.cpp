// The cartridge change decision as a table: ink record and port in; the
// positions offered as new, the verification sheet, the alignment offer
// and the corrected ids out.
#include "ui/utility/wizards/CartChangePath.h"

#include "ui/testing/OptionLibrary.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/NeighbourWindows.h"

#include <gtest/gtest.h>

namespace {

struct Ids {
  DWORD phys1, log1, phys2, log2;
};

struct Case {
  const char* name;
  DWORD inkStyle;
  DWORD changed1, changed2;
  Ids in;
  LONG percent1, percent2;  // colour, then the first black one
  DWORD alignRequired;      // both positions
  DWORD port;
  BOOL fromPostInstall;
  DWORD printStyle, headFormat;
  // Expected.
  BOOL new1, new2, verify, align;
  Ids out;
};

const Case kCases[] = {
    {"no cartridges at all", 2, 0, 0, {0, 48, 0, 80}, 50, 50, 0, 3, 0, 0, 0, 0, 0, 1, 0, {32, 32, 32, 32}},
    {"a change for another good cartridge outside post-install",
     2,
     1,
     0,
     {81, 80, 48, 48},
     50,
     50,
     0,
     3,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     {81, 80, 48, 48}},
    {"a change for another good cartridge during post-install",
     2,
     1,
     0,
     {81, 80, 48, 48},
     50,
     50,
     0,
     3,
     1,
     0,
     0,
     1,
     0,
     0,
     0,
     {81, 81, 48, 48}},
    {"unknown ids after a change become the standard ones",
     2,
     1,
     1,
     {7, 80, 9, 48},
     50,
     50,
     0,
     3,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     {80, 80, 48, 48}},
    {"a cartridge taken out", 2, 1, 0, {32, 80, 48, 48}, 50, 50, 0, 3, 0, 0, 0, 0, 0, 1, 0, {32, 32, 48, 48}},
    {"an invalid cartridge reported as changed",
     2,
     1,
     0,
     {16, 16, 48, 48},
     50,
     50,
     0,
     3,
     0,
     0,
     0,
     1,
     0,
     1,
     0,
     {16, 16, 48, 48}},
    {"an unknown cartridge without a change",
     2,
     0,
     0,
     {20, 80, 48, 48},
     50,
     50,
     0,
     3,
     0,
     0,
     0,
     0,
     0,
     1,
     0,
     {20, 80, 48, 48}},
    {"a good cartridge replacing an invalid logical id",
     2,
     0,
     0,
     {81, 16, 48, 48},
     50,
     50,
     0,
     3,
     0,
     0,
     0,
     1,
     0,
     0,
     0,
     {81, 81, 48, 48}},
    {"alignment recommended", 2, 0, 0, {80, 80, 48, 48}, 50, 50, 2, 3, 0, 0, 0, 0, 0, 0, 1, {80, 80, 48, 48}},
    {"alignment forced", 2, 0, 0, {80, 80, 48, 48}, 50, 50, 1, 3, 0, 0, 0, 0, 0, 0, 1, {80, 80, 48, 48}},
    {"both flagged but no alignment asked", 2, 0, 0, {0, 0, 0, 0}, 50, 50, 0, 3, 0, 0, 0, 0, 0, 1, 0, {32, 32, 32, 32}},
    {"12 percent colour offers a new cartridge 2",
     2,
     0,
     0,
     {80, 80, 48, 48},
     12,
     13,
     0,
     3,
     0,
     0,
     1,
     0,
     1,
     0,
     0,
     {80, 80, 48, 48}},
    {"12 percent black offers a new cartridge 1",
     2,
     0,
     0,
     {80, 80, 48, 48},
     13,
     12,
     0,
     3,
     0,
     0,
     2,
     1,
     0,
     0,
     0,
     {80, 80, 48, 48}},
    {"low ink overrides what the ids found",
     2,
     0,
     0,
     {16, 16, 48, 48},
     50,
     50,
     0,
     3,
     0,
     0,
     1,
     0,
     0,
     1,
     0,
     {16, 16, 48, 48}},
    {"both together, only position 1 empty",
     2,
     0,
     0,
     {32, 32, 48, 48},
     50,
     50,
     0,
     3,
     0,
     2,
     0,
     0,
     0,
     0,
     0,
     {32, 32, 48, 48}},
    {"both together, photo cartridge beside an empty position",
     2,
     0,
     0,
     {32, 32, 112, 112},
     50,
     50,
     0,
     3,
     0,
     2,
     0,
     0,
     0,
     1,
     0,
     {32, 32, 112, 112}},
    {"both together, black cartridge in the colour position",
     2,
     0,
     0,
     {48, 48, 80, 80},
     50,
     50,
     0,
     3,
     0,
     2,
     0,
     0,
     0,
     1,
     0,
     {48, 48, 80, 80}},
    {"both together, an invalid id is cleared",
     2,
     0,
     0,
     {16, 16, 48, 48},
     50,
     50,
     0,
     3,
     0,
     2,
     0,
     1,
     0,
     0,
     0,
     {32, 32, 48, 48}},
    {"both together, two unusable cartridges keep their ids",
     2,
     0,
     0,
     {16, 16, 16, 16},
     50,
     50,
     0,
     3,
     0,
     2,
     0,
     1,
     1,
     1,
     0,
     {16, 16, 16, 16}},
    {"one cartridge device never looks at position 2",
     3,
     0,
     0,
     {80, 80, 16, 48},
     50,
     50,
     0,
     3,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     {80, 80, 16, 48}},
    {"unreachable printer holds the standard set",
     2,
     0,
     0,
     {112, 112, 49, 49},
     50,
     50,
     0,
     9,
     0,
     0,
     0,
     0,
     0,
     1,
     0,
     {80, 80, 48, 48}},
    {"unreachable printer of print style 1 keeps position 2",
     2,
     0,
     0,
     {112, 112, 49, 49},
     50,
     50,
     0,
     9,
     0,
     1,
     0,
     0,
     0,
     1,
     0,
     {80, 80, 49, 49}},
    {"swapped cartridges with head format 1",
     2,
     0,
     0,
     {48, 48, 80, 80},
     50,
     50,
     0,
     3,
     0,
     0,
     1,
     0,
     0,
     1,
     0,
     {48, 48, 80, 80}},
    {"swapped cartridges with print style 1 are not looked at",
     2,
     0,
     0,
     {48, 48, 80, 80},
     50,
     50,
     0,
     3,
     0,
     1,
     1,
     0,
     0,
     0,
     0,
     {48, 48, 80, 80}},
};

TEST(CartChangePathTest, EachInkRecordGivesItsPromptsAndCorrectedIds) {
  for (const Case& c : kCases) {
    INKINFO ink{};
    ink.InkStyle = c.inkStyle;
    ink.InkPercent1 = c.percent1;
    ink.InkPercent2 = c.percent2;
    ink.InkPercent3 = 50;
    ink.InkPercent4 = 50;
    ink.iChangedCartCount1 = c.changed1;
    ink.iChangedCartCount2 = c.changed2;
    ink.iPhysCartID1 = c.in.phys1;
    ink.iLogCartID1 = c.in.log1;
    ink.iPhysCartID2 = c.in.phys2;
    ink.iLogCartID2 = c.in.log2;
    ink.iCart1AlignRequired = c.alignRequired;
    const CartChangePath path = DecideCartChangePath(ink, c.port, c.fromPostInstall, c.printStyle, c.headFormat);
    EXPECT_EQ(path.promptNewCart1, c.new1) << c.name;
    EXPECT_EQ(path.promptNewCart2, c.new2) << c.name;
    EXPECT_EQ(path.promptCartVerify, c.verify) << c.name;
    EXPECT_EQ(path.promptAlignment, c.align) << c.name;
    EXPECT_EQ(ink.iPhysCartID1, c.out.phys1) << c.name;
    EXPECT_EQ(ink.iLogCartID1, c.out.log1) << c.name;
    EXPECT_EQ(ink.iPhysCartID2, c.out.phys2) << c.name;
    EXPECT_EQ(ink.iLogCartID2, c.out.log2) << c.name;
  }
}

TEST(CartChangePathTest, TheWindowsFlagsFollowItsRecordsAndTheEditionsOptions) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PRINTSTYLE", 2)});
  CXKUTabDlg window;
  window.m_InkInfo.InkStyle = 2;
  window.m_InkInfo.InkPercent1 = window.m_InkInfo.InkPercent2 = 50;
  window.m_InkInfo.iPhysCartID1 = window.m_InkInfo.iLogCartID1 = 32;
  window.m_InkInfo.iPhysCartID2 = window.m_InkInfo.iLogCartID2 = 112;
  window.m_InkInfo.iCart2AlignRequired = 1;
  window.m_PortInfo.iPortType = 3;
  window.m_bPromptInstallAlignment = 1;
  window.m_bPromptNewCart1 = 1;
  CartChangePathDetermination();
  EXPECT_EQ(window.m_bPromptCartVerification, 1);
  EXPECT_EQ(window.m_bPromptAlignment, 1);
  EXPECT_EQ(window.m_bPromptInstallAlignment, 0);
  EXPECT_EQ(window.m_bPromptNewCart1, 0);
  EXPECT_EQ(window.m_bPromptNewCart2, 0);
}

}  // namespace
