// The advanced colour dialog as a person uses it: the colour layout's modes
// with the cartridges that allow them, what OK writes (always what the
// buttons show) and Cancel leaving the settings as they were; the
// enhancement layout's most-ink box and sharpening slider; and the dialog
// reached from the side menu of the preferences.
#include "ui/prefs/dialogs/AdvancedColor.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/dialogs/DialogsResources.h"
#include "ui/prefs/dialogs/testing/TaskDialogRun.h"
#include "ui/prefs/dialogs/testing/WantToMenuRun.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace advanced_colour_test {

namespace {

using platform::user::testing::Query;
using ui::testing::number;
using ui::testing::OptionLibrary;

constexpr const char* kTitle = "Advanced Colour";
constexpr DWORD kBlack = 48;
constexpr DWORD kColour = 80;
constexpr DWORD kPhoto = 112;
constexpr DWORD kMissing = 32;

class AdvancedColorTest : public prefs::testing::TaskDialogRun {
 protected:
  // Both buttons act through the owner set here before the window exists: the settings are read
  // from and written to manager, and mainDialog counts the repaints that OK asks for.
  HWND openDialog() {
    return open<AdvancedColor>(kTitle, [this](AdvancedColor& dialog) { dialog.SetOwner(&manager, &mainDialog); });
  }
  // Gives false when the slider can't take the focus, so the key isn't sent to a control that
  // couldn't use it. The End key moves the slider to its highest level, which the tests below
  // expect to be written as 10.
  bool slideToEnd() {
    HWND slider = control(IDC_AC_SHARPENING);
    return ui.focusOn(slider) && ui.pressKey(slider, VK_END);
  }
  // The three values lie in three setting groups. After OK the tests read the colour back as
  // dmColor and the grayscale value as dmExtraPaperValue2.
  void setColour(LONG mode, LONG colour, LONG grayscale) {
    manager.Quality().SetSlot(prefs::kColorMode, mode);
    manager.Layout().SetSlot(9, colour);
    manager.Paper().SetSlot(20, grayscale);
  }
};

// Each case stores settings and cartridges, opens the dialog, compares all five buttons, clicks at
// most one of them and presses OK. The wanted values follow from the buttons shown at the end,
// which needn't match what was stored: a case without any click can still change the settings.
TEST_F(AdvancedColorTest, OkWritesTheColourSettingsTheButtonsShow) {
  struct Case {
    const char* name;
    LONG mode, colour, grayscale;
    DWORD first, second;
    DWORD printStyle;
    // Buttons missing from this list must be unchecked, so a case fails on an extra check as well
    // as on a missing one.
    std::vector<int> shown;  // checked at opening
    int click;               // 0 for none
    LONG wantMode, wantColour, wantGrayscale;
  };
  // Colour and grayscale change together. In "grayscale chosen", mode 2 with colour 2 and
  // grayscale 0 becomes mode 3, colour 1 and grayscale 1. The photo cartridge case goes the other
  // way without a click: 3, 1, 1 is stored, grayscale can't be shown, and OK writes 1, 2, 0.
  const Case cases[] = {
      {"first mode, second chosen", 1, 2, 0, kBlack, kColour, 0, {IDC_AC_MODES, IDC_AC_MODE1}, IDC_AC_MODE2, 2, 2, 0},
      {"automatic, then the modes", 3, 2, 0, kBlack, kColour, 0, {IDC_AC_AUTOMATIC}, IDC_AC_MODES, 1, 2, 0},
      {"grayscale chosen", 2, 2, 0, kBlack, kColour, 0, {IDC_AC_MODES, IDC_AC_MODE2}, IDC_AC_GRAYSCALE, 3, 1, 1},
      {"monochrome shows the modes and grayscale",
       3,
       1,
       1,
       kBlack,
       kColour,
       0,
       {IDC_AC_MODES, IDC_AC_GRAYSCALE},
       0,
       3,
       1,
       1},
      {"automatic again", 1, 2, 0, kBlack, kColour, 0, {IDC_AC_MODES, IDC_AC_MODE1}, IDC_AC_AUTOMATIC, 3, 2, 0},
      // No colour cartridge: only the automatic mode, which OK writes.
      {"no colour cartridge", 1, 2, 0, kBlack, kMissing, 0, {IDC_AC_AUTOMATIC}, 0, 3, 2, 0},
      // The black cartridge with the print style shows the automatic mode;
      // OK writes it rather than the mode that no button shows.
      {"black cartridge and print style", 2, 2, 0, kBlack, kColour, 1, {IDC_AC_AUTOMATIC}, 0, 3, 2, 0},
      // A photo cartridge takes grayscale away; the first mode shows instead
      // and OK writes it.
      {"photo cartridge", 3, 1, 1, kColour, kPhoto, 0, {IDC_AC_MODES, IDC_AC_MODE1}, 0, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made before the dialog opens and alive until the iteration ends, so the dialog has this
    // case's options for its whole life.
    OptionLibrary options("pnqtjswr.dll", {number("IDO_PRINTSTYLE", c.printStyle)});
    // The manager is shared by all cases and keeps what the previous OK wrote, so every case has
    // to set the three values and the cartridges again.
    setColour(c.mode, c.colour, c.grayscale);
    manager.SetCartridges(c.first, c.second);
    // The counter would otherwise add up over the cases, and the check for exactly one repaint
    // after OK would fail from the second case on.
    mainDialog.repaints = 0;
    ASSERT_NE(openDialog(), nullptr);
    for (int id : {IDC_AC_AUTOMATIC, IDC_AC_MODES, IDC_AC_MODE1, IDC_AC_MODE2, IDC_AC_GRAYSCALE}) {
      const bool expected = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
      EXPECT_EQ(checked(id), expected) << id;
    }
    if (c.click) {
      ASSERT_TRUE(ui.click(control(c.click)));
      // The state is waited for rather than read once, so that OK isn't pressed while the click is
      // still being handled.
      EXPECT_TRUE(ui.waitUntil([&] { return checked(c.click); }));
    }
    close(IDOK);
    EXPECT_EQ(manager.Quality().GetSlot(prefs::kColorMode), c.wantMode);
    EXPECT_EQ(record().dmColor, c.wantColour);
    EXPECT_EQ(record().dmExtraPaperValue2, c.wantGrayscale);
    EXPECT_EQ(mainDialog.repaints, 1);
  }
}

// One test opens the dialog twice with different cartridges. The first opening ends in Cancel, so
// mode 1 is still stored at the second, where the automatic button must be checked all the same.
TEST_F(AdvancedColorTest, CartridgesDecideWhatCanBeChosen) {
  // With neither the most-ink nor the sharpening option given, the dialog takes its colour layout.
  OptionLibrary options("pnqtjswr.dll", {});
  manager.SetCartridges(kColour, kPhoto);
  setColour(1, 2, 0);
  ASSERT_NE(openDialog(), nullptr);
  EXPECT_FALSE(ui.isEnabled(control(IDC_AC_GRAYSCALE)));
  EXPECT_TRUE(ui.isEnabled(control(IDC_AC_MODE2)));
  // Smoothing belongs to an older line of systems only.
  EXPECT_FALSE(ui.isVisible(control(IDC_AC_SMOOTHING)));
  EXPECT_FALSE(ui.isVisible(control(IDC_AC_CLAIM)));
  // The picture needs the open window, so it is taken before Cancel closes it.
  EXPECT_EQ(platform::user::testing::galleryPicture(window, "prefs-advanced-colour"), std::vector<std::string>{});
  close(IDCANCEL);

  manager.SetCartridges(kBlack, kMissing);
  ASSERT_NE(openDialog(), nullptr);
  EXPECT_FALSE(ui.isEnabled(control(IDC_AC_MODES)));
  EXPECT_TRUE(checked(IDC_AC_AUTOMATIC));
  close(IDCANCEL);
}

TEST_F(AdvancedColorTest, CancelLeavesTheRecordAsItWas) {
  // The flag sets both options at once: false gives the colour layout, true the enhancement layout
  // with both of its controls.
  for (bool enhanced : {false, true}) {
    SCOPED_TRACE(enhanced);
    OptionLibrary options("pnqtjswr.dll",
                          {number("IDO_MAX_CLAIM_MODE", enhanced), number("IDO_MANUAL_IMAGE_SHARPENING", enhanced)});
    manager.SetCartridges(kBlack, kColour);
    setColour(1, 2, 0);
    // Quality -3 with media 3 is a pair under which the most-ink box is enabled, as the cases of
    // the enhancement test show. Without it the click below would change nothing and the test
    // would prove little.
    manager.Quality().SetSlot(prefs::kPrintQuality, -3);
    manager.Paper().SetSlot(13, 3);
    // Level 4 is away from the slider's end at 10, so a level written in spite of Cancel would
    // show up in the record.
    manager.Quality().SetSlot(prefs::kManualImageSharpening, 4);
    // Copied before the dialog opens, so a write made during opening is caught as well as one made
    // by a button.
    const TZDEVMODE before = record();
    ASSERT_NE(openDialog(), nullptr);
    for (int id : enhanced ? std::vector<int>{IDC_AC_CLAIM} : std::vector<int>{IDC_AC_MODE2, IDC_AC_GRAYSCALE})
      ASSERT_TRUE(ui.click(control(id)));
    if (enhanced) {
      ASSERT_TRUE(slideToEnd());
    }
    close(IDCANCEL);
    // The dialog is expected to end with IDOK after Cancel too. The result therefore doesn't tell
    // the two buttons apart; only the record does.
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(sameBytes(record(), before));
  }
}

// The two options decide which controls are visible, while quality, media and automatic sharpening
// decide which of the visible ones are enabled. A disabled most-ink box is written as 0 even where
// 1 was stored, but a hidden one leaves the stored value alone.
TEST_F(AdvancedColorTest, TheEnhancementLayoutWritesMostInkAndSharpening) {
  struct Case {
    const char* name;
    DWORD claimOption, sharpeningOption;
    LONG quality, media, claim, autoSharpening;
    bool clickClaim, slideToEnd;
    bool claimEnabled, sliderEnabled;
    LONG wantClaim, wantLevel;
  };
  // In the second case most ink starts at 1 and the box is enabled, so the click clears it and 0
  // is written. In the two cases that take most ink away nothing is clicked, yet the stored 1
  // becomes 0. Where the slider isn't moved, the level stays at the 4 set before opening.
  const Case cases[] = {
      {"both chosen", 1, 1, -3, 3, 0, 0, true, true, true, true, 1, 10},
      {"automatic quality and media allow most ink", 1, 1, -99, 257, 1, 0, true, false, true, true, 0, 4},
      {"normal quality takes most ink away", 1, 1, -2, 3, 1, 0, false, false, false, true, 0, 4},
      {"plain paper takes most ink away", 1, 1, -3, 2, 1, 0, false, false, false, true, 0, 4},
      {"automatic sharpening keeps the level", 1, 1, -3, 3, 0, 1, false, false, true, false, 0, 4},
      {"sharpening only", 0, 1, -3, 3, 1, 0, false, true, false, true, 1, 10},
      {"most ink only", 1, 0, -3, 3, 0, 0, true, false, true, false, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionLibrary options("pnqtjswr.dll", {number("IDO_MAX_CLAIM_MODE", c.claimOption),
                                           number("IDO_MANUAL_IMAGE_SHARPENING", c.sharpeningOption)});
    manager.Quality().SetSlot(prefs::kPrintQuality, c.quality);
    manager.Paper().SetSlot(13, c.media);
    manager.Quality().SetSlot(prefs::kClaimPrintMode, c.claim);
    manager.Quality().SetSlot(prefs::kAutoImageSharpening, c.autoSharpening);
    manager.Quality().SetSlot(prefs::kManualImageSharpening, 4);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_FALSE(ui.isVisible(control(IDC_AC_AUTOMATIC)));
    EXPECT_EQ(ui.isVisible(control(IDC_AC_CLAIM)), c.claimOption == 1);
    EXPECT_EQ(ui.isVisible(control(IDC_AC_SHARPENING)), c.sharpeningOption == 1);
    // The enabled state is compared only where the option shows the control; for a hidden one the
    // table's value has no meaning.
    if (c.claimOption) {
      EXPECT_EQ(ui.isEnabled(control(IDC_AC_CLAIM)), c.claimEnabled);
    }
    if (c.sharpeningOption) {
      EXPECT_EQ(ui.isEnabled(control(IDC_AC_SHARPENING)), c.sliderEnabled);
    }
    if (c.clickClaim) {
      ASSERT_TRUE(ui.click(control(IDC_AC_CLAIM)));
    }
    if (c.slideToEnd) {
      ASSERT_TRUE(slideToEnd());
    }
    // Only the first case meets all four conditions, so the picture is taken once, with the box
    // checked and the slider at its end.
    if (c.claimOption && c.sharpeningOption && c.clickClaim && c.slideToEnd) {
      EXPECT_EQ(platform::user::testing::galleryPicture(window, "prefs-advanced-colour-enhancement"),
                std::vector<std::string>{});
    }
    close(IDOK);
    // Without the option the value from before the opening must still be there: "sharpening only"
    // stores 1 and expects 1.
    EXPECT_EQ(record().dmClaimPrintMode, c.claimOption ? c.wantClaim : c.claim);
    EXPECT_EQ(record().dmManualImageSharpeningValue, c.wantLevel);
  }
}

TEST_F(AdvancedColorTest, HelpOpensTheColourTopicAndF1TheControlsOwn) {
  OptionLibrary options("pnqtjswr.dll", {});
  manager.SetCartridges(kBlack, kColour);
  setColour(1, 2, 0);
  ASSERT_NE(openDialog(), nullptr);
  ASSERT_TRUE(ui.click(control(IDC_AC_HELP)));
  EXPECT_TRUE(lastHelpIs(1, 71));
  // The F1 topics belong to single controls and differ from topic 71, which the Help button opened
  // just before.
  expectF1Topics({{IDC_AC_AUTOMATIC, 56}, {IDC_AC_MODES, 57}, {IDC_AC_MODE1, 58}, {IDC_AC_MODE2, 59}});
  close(IDCANCEL);
}

// The dialog as the preferences window offers it, from its side menu.
class AdvancedColorMenuTest : public prefs::testing::WantToMenuRun {};

TEST_F(AdvancedColorMenuTest, TheSideMenuOpensTheDialogAndItsChoiceReachesTheRecord) {
  // The edition sharpens by hand and has no most-ink mode.
  record.dmAutoImageSharpening = 0;
  // Starting at 3 makes the 10 expected at the end a real change. Automatic sharpening is off
  // because it would disable the slider.
  record.dmManualImageSharpeningValue = 3;
  ASSERT_NE(open(), nullptr);
  HWND menu = openMenu(IDC_MENU_SIDE, "Printer Tools");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ui.text(ui.child(menu, IDC_SIDE_ADVANCED_COLOR)), "&Advanced colour...");
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_SIDE_ADVANCED_COLOR)));
  dialog = ui.waitFor(Query::ofText(kTitle));
  ASSERT_NE(dialog, nullptr);
  // The hidden most-ink box together with a usable slider shows that the menu's dialog took the
  // enhancement layout with sharpening alone.
  EXPECT_FALSE(ui.isVisible(ui.child(dialog, IDC_AC_CLAIM)));
  ASSERT_TRUE(ui.focusOn(ui.child(dialog, IDC_AC_SHARPENING)) &&
              ui.pressKey(ui.child(dialog, IDC_AC_SHARPENING), VK_END));
  // The record is compared only after both the dialog and the preferences window have been closed
  // with OK.
  closeBoth(IDOK);
  EXPECT_EQ(record.dmManualImageSharpeningValue, 10);
}

}  // namespace

}  // namespace advanced_colour_test
