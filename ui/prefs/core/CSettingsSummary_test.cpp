// The summary beside the main dialog's pages: which texts and pictures it
// chooses for the settings, the shortening of a text to its control, and
// what the window shows for a record and after a change.
#include "ui/prefs/core/CSettingsSummary.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/testing/PreferencesWindow.h"
#include "ui/prefs/core/testing/UserLocale.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::user::testing::Query;
using prefs::testing::writePrinterNumber;

// One set of slot values for `load`. The defaults give the summary {320, 5077, 5173, 349, 493,
// 108, 0, 32, 30}, so a column that differs from this row in the table below comes from the fields
// its case sets.
struct Settings {
  LONG quality = -2, colour = 1;
  LONG paperSize = 1, orientation = 1, media = 1, source = 1, region = 0, category = 0;
  LONG jfOption = 0, duplex = 1, nup = 1, mirror = 0, rows = 0, columns = 0;
};

// Writes the values straight into the manager's slots, so `Of` is tested without a record or a
// window. The orientation goes to the quality group and the colour to the layout group, so a slot
// number means nothing without its group.
void load(PPDevModeManager& manager, const Settings& s) {
  manager.Quality().SetSlot(3, s.quality);
  manager.Quality().SetSlot(1, s.orientation);
  manager.Layout().SetSlot(9, s.colour);
  manager.Paper().SetSlot(0, s.source);
  manager.Paper().SetSlot(1, s.paperSize);
  manager.Paper().SetSlot(13, s.media);
  manager.Paper().SetSlot(17, s.category);
  manager.Paper().SetSlot(21, s.region);
  manager.Layout().SetSlot(0, s.nup);
  manager.Layout().SetSlot(1, s.rows);
  manager.Layout().SetSlot(2, s.columns);
  manager.Layout().SetSlot(3, s.jfOption);
  manager.Layout().SetSlot(10, s.duplex);
  manager.Layout().SetSlot(12, s.mirror);
}

// The table also fixes the fallbacks. Quality 5, and -4 with colour 3, come out as 33 and 5075
// like custom quality in colour. Paper size 12 has no picture, so its icon is 0. Media 257 reads
// 492 from source 1, but 108, like media 1, from source 2.
TEST(CSettingsSummaryTest, TheSettingsChooseTheSummarysTextsAndPictures) {
  struct Case {
    const char* name;
    std::function<void(Settings&)> set;
    PPSummary expected;  // quality text, icon, paper icon, text, orientation, media, layout icon, text, duplex
  };
  // Some cases settle which setting wins. Mirror 1 with option 2 expects the mirrored pair 5164
  // and 324, not the booklet's 5165 and 325. Under option 1 the text stays 326 while the icon
  // changes, 5163 for two pages on both sides and 5158 for nine on one. Duplex 3 alone adds icon
  // 5072 but leaves the layout text at 32.
  const Case cases[] = {
      {"custom quality in colour", [](Settings& s) { s.quality = -1; }, {33, 5075, 5173, 349, 493, 108, 0, 32, 30}},
      {"custom quality in grey",
       [](Settings& s) { s.quality = -1, s.colour = 2; },
       {33, 5076, 5173, 349, 493, 108, 0, 32, 30}},
      {"best in colour", [](Settings& s) { s.quality = -3; }, {11, 5078, 5173, 349, 493, 108, 0, 32, 30}},
      {"high with another colour",
       [](Settings& s) { s.quality = -4, s.colour = 3; },
       {33, 5075, 5173, 349, 493, 108, 0, 32, 30}},
      {"fast draft whatever the colour",
       [](Settings& s) { s.quality = -99, s.colour = 3; },
       {504, 5386, 5173, 349, 493, 108, 0, 32, 30}},
      {"an unknown quality", [](Settings& s) { s.quality = 5; }, {33, 5075, 5173, 349, 493, 108, 0, 32, 30}},
      {"photo borderless lying",
       [](Settings& s) { s.paperSize = 300, s.orientation = 2; },
       {320, 5077, 5190, 359, 494, 108, 0, 32, 30}},
      {"a size without picture", [](Settings& s) { s.paperSize = 12; }, {320, 5077, 0, 349, 493, 108, 0, 32, 30}},
      {"a transparency on letter",
       [](Settings& s) { s.media = 263, s.orientation = 2; },
       {320, 5077, 5361, 349, 494, 424, 0, 32, 30}},
      {"the custom size", [](Settings& s) { s.paperSize = 256; }, {320, 5077, 5186, 0, 493, 108, 0, 32, 30}},
      {"automatic media", [](Settings& s) { s.media = 257; }, {320, 5077, 5173, 349, 493, 492, 0, 32, 30}},
      {"automatic media from the second source",
       [](Settings& s) { s.media = 257, s.source = 2; },
       {320, 5077, 5173, 349, 493, 108, 0, 32, 30}},
      {"glossy photo without regional media",
       [](Settings& s) { s.media = 265, s.region = 2; },
       {320, 5077, 5173, 349, 493, 542, 0, 32, 30}},
      {"premium photo of region two",
       [](Settings& s) { s.media = 267, s.region = 2; },
       {320, 5077, 5173, 349, 493, 523, 0, 32, 30}},
      {"transparency", [](Settings& s) { s.media = 2; }, {320, 5077, 5173, 349, 493, 311, 0, 32, 30}},
      {"poster of three by three",
       [](Settings& s) { s.jfOption = 4, s.rows = 3, s.columns = 3; },
       {320, 5077, 5173, 349, 493, 108, 5162, 321, 30}},
      {"banner lying",
       [](Settings& s) { s.category = 0x40000000, s.orientation = 2; },
       {320, 5077, 5172, 349, 494, 108, 5159, 322, 30}},
      {"borderless standing",
       [](Settings& s) { s.category = 0x10000000; },
       {320, 5077, 5173, 349, 493, 108, 5391, 505, 30}},
      {"mirrored", [](Settings& s) { s.mirror = 1, s.jfOption = 2; }, {320, 5077, 5173, 349, 493, 108, 5164, 324, 30}},
      {"booklet", [](Settings& s) { s.jfOption = 2; }, {320, 5077, 5173, 349, 493, 108, 5165, 325, 30}},
      {"two pages a sheet on both sides",
       [](Settings& s) { s.jfOption = 1, s.duplex = 2, s.nup = 2; },
       {320, 5077, 5173, 349, 493, 108, 5163, 326, 327}},
      {"nine pages a sheet on one side",
       [](Settings& s) { s.jfOption = 1, s.nup = 9; },
       {320, 5077, 5173, 349, 493, 108, 5158, 326, 30}},
      {"both sides, short edge", [](Settings& s) { s.duplex = 3; }, {320, 5077, 5173, 349, 493, 108, 5072, 32, 328}},
  };
  for (const Case& c : cases) {
    Settings settings;
    c.set(settings);
    PPDevModeManager manager;
    load(manager, settings);
    const PPSummary got = CSettingsSummary::Of(manager);
    const PPSummary& want = c.expected;
    EXPECT_EQ(got.qualityText, want.qualityText) << c.name;
    EXPECT_EQ(got.qualityIcon, want.qualityIcon) << c.name;
    EXPECT_EQ(got.paperIcon, want.paperIcon) << c.name;
    EXPECT_EQ(got.paperText, want.paperText) << c.name;
    EXPECT_EQ(got.orientationText, want.orientationText) << c.name;
    EXPECT_EQ(got.mediaText, want.mediaText) << c.name;
    EXPECT_EQ(got.layoutIcon, want.layoutIcon) << c.name;
    EXPECT_EQ(got.layoutText, want.layoutText) << c.name;
    EXPECT_EQ(got.duplexText, want.duplexText) << c.name;
  }
}

// Media 265 in region 2 reads 542 in the table above, where no option library is set up, and 521
// here, where the option is 1.
TEST(CSettingsSummaryTest, RegionalPhotoMediaFollowTheRegionOnEditionsThatHaveThem) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_REGION_PHOTO_MEDIA", 1)});
  struct Case {
    LONG media, region;
    UINT text;
  };
  for (const Case& c :
       {Case{265, 2, 521}, Case{265, 3, 525}, Case{265, 0, 517}, Case{266, 7, 518}, Case{268, 3, 528}}) {
    Settings settings;
    settings.media = c.media;
    settings.region = c.region;
    PPDevModeManager manager;
    load(manager, settings);
    EXPECT_EQ(CSettingsSummary::Of(manager).mediaText, c.text) << c.media << " " << c.region;
  }
}

TEST(CSettingsSummaryTest, ATextTooWideForItsControlEndsInDotsWithItsLongestFittingStart) {
  // Five pixels a character.
  const auto widthOf = [](const std::string& text) { return static_cast<int>(text.size()) * 5; };
  struct Case {
    std::string text;
    int width;
    std::string shown;
  };
  // In the last case sixteen characters and three dots measure 95, and 95 + 4 is less than 100; a
  // seventeenth character would make 104. "A..." comes back although it measures 20 against a
  // width of 1, so a result may be wider than its control.
  const Case cases[] = {
      {"Envelope", 45, "Envelope"},  // 40 + 4 < 45
      {"Envelope", 44, "Envel..."},  // 40 + 4 is not less: 15 + 25 + 4 fits
      {"Envelope", 10, "E..."},      // nothing fits
      {"A", 1, "A..."},
      {"", 0, "..."},
      {std::string(400, 'x'), 100, std::string(16, 'x') + "..."},  // longer than any fixed buffer
  };
  for (const Case& c : cases)
    EXPECT_EQ(CSettingsSummary::FitTextToWidth(c.text, c.width, widthOf(c.text), widthOf), c.shown) << c.text;
}

// Opens the main dialog on the fixture's `record` and reads the summary back from its controls,
// which covers the way from the record to the painted window.
class SummaryWindowTest : public prefs::testing::PreferencesWindowTest {
 protected:
  void SetUp() override {
    PreferencesWindowTest::SetUp();
    // US English, since the expected lines are the English texts.
    prefs::testing::SetUserLocale("00000409");
    // 0 keeps the task menu from opening by itself with the main dialog; the test that needs the
    // menu clicks its button.
    writePrinterNumber("WANTTOMENU", "Show On Startup", 0);
  }
  // Gives the lines in the order of `CSettingsSummary::Lines`, so index 0 is the quality, 2 the
  // paper size and 3 the orientation in the tests below. They are read from the controls, after
  // any shortening.
  std::vector<std::string> summary(HWND window) {
    std::vector<std::string> lines;
    for (int id : {IDC_SUMMARY_QUALITY, IDC_SUMMARY_MEDIA, IDC_SUMMARY_PAPER, IDC_SUMMARY_ORIENTATION,
                   IDC_SUMMARY_LAYOUT, IDC_SUMMARY_DUPLEX})
      lines.push_back(ui.text(ui.child(window, id)));
    return lines;
  }
};

TEST_F(SummaryWindowTest, TheWindowSaysWhatTheRecordHolds) {
  struct Case {
    const char* name;
    std::function<void(TZDEVMODE&)> set;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"letter in custom quality",
       [](TZDEVMODE& r) { r.dmPrintQuality = -1, r.dmColor = 1, r.dmMediaType = 2; },
       {"Custom quality", "Transparency", "Letter", "Portrait", "Normal", "Off"}},
      {"best on photo borderless, both sides",
       [](TZDEVMODE& r) {
         r.dmPrintQuality = -3, r.dmColor = 2, r.dmPaperSize = 300, r.dmOrientation = 2, r.dmDuplex = 3;
       },
       {"Best", "Plain Paper", "Photo 10 x 15 cm borderless", "Landscape", "Normal", "Both sides, short edge"}},
      {"custom size in millimetres",
       [](TZDEVMODE& r) {
         // The record measures in 300ths of an inch: 2400 / 300 is 8 inches, or 203.2 mm, and 3000
         // / 300 is 10 inches, or 254 mm.
         r.dmPaperSize = 256, r.dmCustomPaperWidth = 2400, r.dmCustomPaperLength = 3000, r.dmCustomPaperUnits = 2;
       },
       {"Normal", "Plain Paper", "203 x 254 mm", "Portrait", "Normal", "Off"}},
      {"a custom size too small reads as letter, in inches",
       [](TZDEVMODE& r) {
         // A width of 600 is two inches. It is the only side that is too small, the length being
         // the one accepted above, yet both sides are replaced by letter's.
         r.dmPaperSize = 256, r.dmCustomPaperWidth = 600, r.dmCustomPaperLength = 3000, r.dmCustomPaperUnits = 1;
       },
       {"Normal", "Plain Paper", "8.5 x 11.0 in.", "Portrait", "Normal", "Off"}},
      {"several pages on both sides",
       [](TZDEVMODE& r) { r.dmJFOption = 1, r.dmNupPages = 4, r.dmDuplex = 2; },
       {"Normal", "Plain Paper", "Letter", "Portrait", "Several pages per sheet", "Both sides, long edge"}},
      {"booklet",
       [](TZDEVMODE& r) { r.dmJFOption = 2, r.dmDuplex = 2; },
       {"Normal", "Plain Paper", "Letter", "Portrait", "Booklet", "Both sides, long edge"}},
      {"automatic quality",
       [](TZDEVMODE& r) { r.dmPrintQuality = -99; },
       {"Automatic", "Plain Paper", "Letter", "Portrait", "Normal", "Off"}},
      {"banner",
       [](TZDEVMODE& r) { r.dmPaperSize = 274, r.dmPaperCategory = 0x40000000, r.dmOrientation = 2; },
       {"Normal", "Plain Paper", "Banner Letter", "Landscape", "Banner", "Off"}},
  };
  for (const Case& c : cases) {
    // The cases share the fixture's record. This copy is put back at the end of each pass, which
    // also undoes fields the lines below do not reset, such as the custom size.
    TZDEVMODE base = record;
    record.dmPrintQuality = -2;
    record.dmColor = 1;
    record.dmPaperSize = 1;
    record.dmOrientation = 1;
    record.dmMediaType = 1;
    record.dmPaperCategory = 0;
    record.dmJFOption = 0;
    record.dmDuplex = 1;
    c.set(record);
    HWND window = open();
    ASSERT_NE(window, nullptr) << c.name;
    // The value texts are set when the dialog paints, which can be after `open` returns, so they
    // are polled rather than read once.
    ASSERT_TRUE(ui.waitUntil([&] { return summary(window) == c.lines; })) << c.name << ": " << summary(window)[2];
    finish(window, IDCANCEL);
    record = base;
  }
}

// A change on a page repaints the summary's icon of that setting, not only
// its text: grayscale ticked on the quality page paints the quality icon
// again.
TEST_F(SummaryWindowTest, AChangeOnAPageRepaintsTheSummarysIcon) {
  // In the record 2 is colour and 1 is grey, as in the public DEVMODE, while the cases of the
  // first table call slot 9's 1 colour and 2 grey. The test starts in colour and expects 1 after
  // OK.
  record.dmColor = 2;
  record.dmPrintQuality = -2;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND grayscale = ui.waitFor(Query().in(window).withId(IDC_GRAYSCALE));
  ASSERT_NE(grayscale, nullptr);
  // Waits for the first paint, whose own drawing of the icon could otherwise be taken for the
  // repaint the click has to cause.
  ASSERT_TRUE(ui.waitUntil([&] { return summary(window)[0] == "Normal"; }));
  RECT icon{};
  HWND iconControl = ui.child(window, IDC_SUMMARY_QUALITY_ICON);
  ASSERT_NE(iconControl, nullptr);
  GetWindowRect(iconControl, &icon);
  // Turns the icon's screen rectangle into client coordinates of `window`, the window being
  // watched; the count 2 converts both corners of the RECT.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&icon), 2);
  ASSERT_TRUE(prefs::testing::RepaintedAreas::Watch(window));
  ASSERT_TRUE(ui.click(grayscale));
  EXPECT_TRUE(prefs::testing::RepaintedAreas::WaitForCover(icon));
  prefs::testing::RepaintedAreas::Stop(window);
  finish(window, IDOK);
  EXPECT_EQ(record.dmColor, 1);
}

TEST_F(SummaryWindowTest, TheSummaryFollowsAChangeMadeInADialog) {
  // Starts from upright letter, so the envelope and the landscape orientation at the end come from
  // the dialog.
  record.dmPaperSize = 1;
  record.dmPaperCategory = 0;
  record.dmOrientation = 1;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return summary(window)[2] == "Letter"; }));
  ASSERT_TRUE(ui.click(ui.child(window, IDC_MENU_WANTTO)));
  HWND menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  // Finding the menu's window does not prove that it is shown yet, so the click on an entry waits
  // until it is visible.
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(menu); }));
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_WANT_ENVELOPE)));
  HWND dialog = ui.waitFor(Query::ofText("Envelope Printing"));
  ASSERT_NE(dialog, nullptr);
  // OK without touching the dialog takes the envelope and the orientation it proposes.
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  EXPECT_TRUE(ui.waitUntil([&] { return summary(window)[2] == "Envelope #10"; })) << summary(window)[2];
  EXPECT_EQ(summary(window)[3], "Landscape");
  finish(window, IDOK);
}

}  // namespace
