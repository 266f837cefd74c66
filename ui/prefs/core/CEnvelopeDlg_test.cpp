// The envelope dialog reached as a person reaches it, from the task menu of
// the main dialog; the record that comes back after the main dialog's OK
// tells what the envelope dialog kept or put back.
#include "ui/prefs/core/EnvelopeSizes.h"

#include "platform/user/testing/Gallery.h"
#include "ui/prefs/core/testing/PreferencesWindow.h"
#include "ui/prefs/core/testing/UserLocale.h"
#include "ui/prefs/pages/PagesResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using prefs::testing::writePrinterNumber;

constexpr const char* kEnvelopeTitle = "Envelope Printing";
constexpr const char* kCustomTitle = "Custom Paper Size";
constexpr LONG kEnvelopeCategory = static_cast<LONG>(0x80000000u);

TEST(EnvelopeSizesTest, EachSizeHasItsPictureInEitherOrientationAndOnlyJapaneseEnvelopesStand) {
  struct Case {
    LONG size;
    UINT landscape;
    UINT portrait;
    LONG orientation;
  };
  const Case cases[] = {{19, 5170, 5169, 2},  {20, 5207, 5206, 2},  {27, 5204, 5194, 2},  {38, 5193, 5192, 2},
                        {256, 5188, 5186, 2}, {264, 5198, 5199, 2}, {284, 5349, 5337, 1}, {290, 5348, 5336, 1},
                        {1, 0, 0, 2},         {283, 0, 0, 2},       {291, 0, 0, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(EnvelopePicture(c.size, kLandscape), c.landscape) << c.size;
    EXPECT_EQ(EnvelopePicture(c.size, kPortrait), c.portrait) << c.size;
    EXPECT_EQ(EnvelopeOrientation(c.size), c.orientation) << c.size;
  }
}

class EnvelopeWindowTest : public prefs::testing::PreferencesWindowTest {
 protected:
  void SetUp() override {
    PreferencesWindowTest::SetUp();
    // A letter-size locale: envelope #10 is the default envelope.
    prefs::testing::SetUserLocale("00000409");
    writePrinterNumber("WANTTOMENU", "Show On Startup", 0);
    record.dmPaperSize = 1;
    record.dmPaperCategory = 0;
    record.dmOrientation = 1;
    record.dmDefaultSource = 1;
    record.dmJFOption = 0;
    record.dmMirror = 0;
  }
  HWND openDialog(HWND window) {
    if (!ui.click(ui.child(window, IDC_MENU_WANTTO))) return nullptr;
    HWND menu = ui.waitFor(Query::ofText("I Want To"));
    if (!menu || !ui.waitUntil([&] { return ui.isVisible(menu); })) return nullptr;
    if (!ui.click(ui.child(menu, IDC_WANT_ENVELOPE))) return nullptr;
    return ui.waitFor(Query::ofText(kEnvelopeTitle));
  }
  // A click on the size's item in the list, as a hand makes it.
  bool choose(HWND dialog, const std::string& size) {
    HWND list = ui.child(dialog, IDC_ENV_LIST);
    const std::vector<std::string> items = ui.items(list);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] != size) continue;
      // Scrolled to it first, as a hand scrolls a long list.
      SendMessageA(list, LVM_ENSUREVISIBLE, i, FALSE);
      RECT item{};
      item.left = LVIR_BOUNDS;
      if (!SendMessageA(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) return false;
      return ui.clickAt(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    }
    return false;
  }
  std::string chosenSize(HWND dialog) {
    HWND list = ui.child(dialog, IDC_ENV_LIST);
    const int at = ui.selection(list);
    const std::vector<std::string> items = ui.items(list);
    return at >= 0 && at < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(at)] : std::string();
  }
  bool landscape(HWND dialog) {
    const bool checked = ui.checkState(ui.child(dialog, IDC_ENV_LANDSCAPE)) == BST_CHECKED;
    EXPECT_NE(checked, ui.checkState(ui.child(dialog, IDC_ENV_PORTRAIT)) == BST_CHECKED);
    return checked;
  }
  void close(HWND dialog, int button) {
    ASSERT_TRUE(ui.click(ui.child(dialog, button)));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
  }
};

TEST_F(EnvelopeWindowTest, OnPlainPaperItOffersTheDefaultEnvelopeLyingAndCancelPutsEverythingBack) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND dialog = openDialog(window);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(galleryPicture(dialog, "prefs-envelope"), std::vector<std::string>{});
  EXPECT_EQ(chosenSize(dialog), "Envelope #10");
  EXPECT_TRUE(landscape(dialog));
  EXPECT_FALSE(ui.isVisible(ui.child(dialog, IDC_ENV_HIDDEN)));
  // Another size and the other orientation, then Cancel.
  ASSERT_TRUE(choose(dialog, "Envelope C6"));
  EXPECT_EQ(chosenSize(dialog), "Envelope C6");
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_ENV_PORTRAIT)));
  EXPECT_FALSE(landscape(dialog));
  close(dialog, IDCANCEL);
  finish(window, IDOK);
  EXPECT_EQ(record.dmPaperSize, 1);
  EXPECT_EQ(record.dmPaperCategory, 0);
  EXPECT_EQ(record.dmOrientation, 1);
}

TEST_F(EnvelopeWindowTest, OkKeepsTheChosenEnvelopeOnOneSideFromTheFirstSource) {
  record.dmDefaultSource = 2;
  record.dmDuplex = 2;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND dialog = openDialog(window);
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, IDC_ENV_LIST);
  // A Japanese envelope stands; the custom size keeps what was chosen; the
  // pictures choose the orientation like the radio buttons.
  ASSERT_TRUE(choose(dialog, "Chokei 3"));
  EXPECT_FALSE(landscape(dialog));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_ENV_LANDSCAPE_PICTURE)));
  EXPECT_TRUE(landscape(dialog));
  // Custom asks for its size; a size not given brings the envelope back.
  ASSERT_TRUE(choose(dialog, "Custom"));
  HWND custom = ui.waitFor(Query::ofText(kCustomTitle));
  ASSERT_NE(custom, nullptr);
  close(custom, IDCANCEL);
  EXPECT_EQ(chosenSize(dialog), "Chokei 3");
  EXPECT_TRUE(landscape(dialog));
  ASSERT_TRUE(choose(dialog, "Envelope DL"));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_ENV_PORTRAIT_PICTURE)));
  EXPECT_FALSE(landscape(dialog));
  // The keyboard walks the list and sets the orientation of each size.
  ASSERT_TRUE(ui.focusOn(list));
  ASSERT_TRUE(ui.pressKey(list, VK_DOWN));
  EXPECT_EQ(chosenSize(dialog), "Envelope C5");
  EXPECT_TRUE(landscape(dialog));
  close(dialog, IDOK);
  finish(window, IDOK);
  EXPECT_EQ(record.dmPaperSize, 28);
  EXPECT_EQ(record.dmPaperCategory, kEnvelopeCategory);
  EXPECT_EQ(record.dmOrientation, 2);
  EXPECT_EQ(record.dmSaveOrientation, 2);
  EXPECT_EQ(record.dmDuplex, 1);
  EXPECT_EQ(record.dmDefaultSource, 1);
}

// An envelope chosen in the dialog is the one the paper page comes back to,
// as one chosen in the page's own list is.
// A custom envelope reaches the settings only with the size given in the
// custom size dialog: never as a custom size of nothing.
TEST_F(EnvelopeWindowTest, TheCustomEnvelopeTakesItsSizeFromTheCustomSizeDialog) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND dialog = openDialog(window);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(choose(dialog, "Custom"));
  HWND custom = ui.waitFor(Query::ofText(kCustomTitle));
  ASSERT_NE(custom, nullptr);
  ASSERT_TRUE(ui.click(ui.child(custom, IDC_CUSTOM_INCHES)));
  for (const auto& [edit, text] : {std::pair{IDC_CUSTOM_WIDTH, "4.5"}, std::pair{IDC_CUSTOM_HEIGHT, "9.5"}}) {
    HWND control = ui.child(custom, edit);
    ASSERT_TRUE(ui.focusOn(control));
    ASSERT_TRUE(ui.pressKey(control, VK_END));
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(ui.pressKey(control, VK_BACK));
    ASSERT_TRUE(ui.type(control, text));
  }
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(ui.child(custom, IDOK)); }));
  close(custom, IDOK);
  EXPECT_EQ(chosenSize(dialog), "Custom");
  close(dialog, IDOK);
  finish(window, IDOK);
  EXPECT_EQ(record.dmPaperSize, 256);
  EXPECT_EQ(record.dmPaperCategory, kEnvelopeCategory);
  EXPECT_EQ(record.dmCustomPaperWidth, 1350);
  EXPECT_EQ(record.dmCustomPaperLength, 2850);
}

TEST_F(EnvelopeWindowTest, ThePaperPageComesBackToTheEnvelopeChosenInTheDialog) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND dialog = openDialog(window);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(choose(dialog, "Envelope C5"));
  close(dialog, IDOK);
  // The paper tab: plain paper, then envelopes again.
  HWND tabs = ui.child(window, IDC_MAIN_TABS);
  ASSERT_TRUE(ui.focusOn(tabs));
  ASSERT_TRUE(ui.pressKey(tabs, VK_DOWN));
  HWND plain = ui.waitFor(Query{}.in(window).withId(IDC_PAPER_PLAIN));
  ASSERT_NE(plain, nullptr);
  ASSERT_TRUE(ui.click(plain));
  ASSERT_TRUE(ui.click(ui.waitFor(Query{}.in(window).withId(IDC_PAPER_ENVELOPE))));
  finish(window, IDOK);
  EXPECT_EQ(record.dmPaperCategory, kEnvelopeCategory);
  EXPECT_EQ(record.dmPaperSize, 28);
}

TEST_F(EnvelopeWindowTest, APosterLayoutIsSetAsideAndOkBringsItBackForTheConflictQuestion) {
  record.dmJFOption = 4;
  record.dmPosterRows = 2;
  record.dmPosterColumns = 2;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND dialog = openDialog(window);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(chosenSize(dialog), "Envelope #10");
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  // The envelope and the poster cannot print together: the first answer
  // keeps the envelope with a normal layout.
  HWND question = ui.waitFor(Query::ofText("Settings Conflict"));
  ASSERT_NE(question, nullptr);
  close(question, IDOK);
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  finish(window, IDOK);
  EXPECT_EQ(record.dmPaperSize, 20);
  EXPECT_EQ(record.dmPaperCategory, kEnvelopeCategory);
  EXPECT_EQ(record.dmJFOption, 0);
}

// The sizes are the paper pages' envelope list: a picture beside each,
// page down to the last envelope (passing over the custom size) and page up
// to the first, each lying as its kind does.
TEST_F(EnvelopeWindowTest, TheSizesAreTheEnvelopeListOfThePaperPagesWithAPictureEach) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND dialog = openDialog(window);
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, IDC_ENV_LIST);
  EXPECT_EQ(ui.className(list), "SysListView32");
  EXPECT_NE(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
  const std::vector<std::string> sizes = ui.items(list);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back(), "Custom");
  ASSERT_TRUE(ui.focusOn(list));
  ASSERT_TRUE(ui.pressKey(list, VK_NEXT));
  EXPECT_EQ(chosenSize(dialog), sizes[sizes.size() - 2]);
  EXPECT_FALSE(landscape(dialog));
  ASSERT_TRUE(ui.pressKey(list, VK_PRIOR));
  EXPECT_EQ(chosenSize(dialog), sizes.front());
  EXPECT_TRUE(landscape(dialog));
  close(dialog, IDOK);
  finish(window, IDOK);
  EXPECT_EQ(record.dmPaperSize, 38);
  EXPECT_EQ(record.dmOrientation, 2);
}

TEST_F(EnvelopeWindowTest, TheTaskMenuLetterOpensItAndEscapeCancels) {
  record.dmMirror = 1;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.pressKey(window, 'I', {VK_MENU}));
  HWND menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(menu); }));
  EXPECT_EQ(ui.text(ui.child(menu, IDC_WANT_ENVELOPE)), "Print on an &envelope...");
  ASSERT_TRUE(ui.pressKey(menu, 'E'));
  HWND dialog = ui.waitFor(Query::ofText(kEnvelopeTitle));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.pressKey(dialog, VK_ESCAPE));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  finish(window, IDOK);
  EXPECT_EQ(record.dmMirror, 1);
  EXPECT_EQ(record.dmPaperSize, 1);
  EXPECT_EQ(record.dmPaperCategory, 0);
}

}  // namespace
