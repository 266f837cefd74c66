// The custom paper size dialog as a person uses it: typed sizes in inches
// and millimetres at and past the edition's limits, the unit switch, and
// what OK and Cancel leave in the settings.
#include "ui/prefs/pages/CCustomPaperDlg.h"

#include "driver/common/TzDevMode.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::number;
using ui::testing::OptionLibrary;

constexpr const char* kTitle = "Custom Paper Size";

class CustomPaperTest : public ::testing::Test {
 protected:
  void SetUp() override { PrefsLibrary::Instance().Init(); }
  void TearDown() override {
    if (worker.joinable()) {
      if (HWND dialog = ui.find(Query::ofText(kTitle))) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      worker.join();
    }
    PrefsLibrary::Instance().Terminate();
  }
  // Runs the dialog on a window thread of its own, as the list does.
  HWND open() {
    worker = std::thread([this] {
      AfxSetResourceHandle(PrefsLibrary::Instance().ResourceLibrary());
      CCustomPaperDlg dialog;
      dialog.SetManager(&manager);
      result = dialog.DoModal();
    });
    window = ui.waitFor(Query::ofText(kTitle));
    return window;
  }
  void close(int button) {
    ASSERT_TRUE(ui.click(ui.child(window, button)));
    ASSERT_TRUE(ui.waitUntilGone(window));
    worker.join();
  }
  void type(int edit, const std::string& text) {
    HWND control = ui.child(window, edit);
    ASSERT_TRUE(ui.focusOn(control));
    ASSERT_TRUE(ui.pressKey(control, VK_END));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(ui.pressKey(control, VK_BACK));
    ASSERT_TRUE(ui.type(control, text));
  }
  bool okEnabled() const { return ui.isEnabled(ui.child(window, IDOK)); }
  void setCustom(float width, float length, LONG units) {
    manager.Paper().SetSlot(3, std::bit_cast<LONG>(width));
    manager.Paper().SetSlot(2, std::bit_cast<LONG>(length));
    manager.Paper().SetCustomPaperUnits(units);
  }

  // The limits of a letter-wide edition, in millimetres and tenths of an inch.
  OptionLibrary options{
      "pnqtjswr.dll",
      {number("IDO_DMDEFAULTWIDTHMM", 210), number("IDO_DMDEFAULTHEIGHTMM", 297), number("IDO_DMMINWIDTHMM", 76),
       number("IDO_DMMAXWIDTHMM", 216), number("IDO_DMMINHEIGHTMM", 127), number("IDO_DMMAXHEIGHTMM", 356),
       number("IDO_DMMINWIDTHIN", 30), number("IDO_DMMAXWIDTHIN", 85), number("IDO_DMMINHEIGHTIN", 50),
       number("IDO_DMMAXHEIGHTIN", 140)}};
  PPDevModeManager manager;
  std::thread worker;
  UiDriver ui;
  HWND window = nullptr;
  INT_PTR result = 0;
};

TEST_F(CustomPaperTest, AStoredSizeInInchesOpensInInchesAndOkKeepsTypedInches) {
  setCustom(2550, 3300, 1);
  manager.Layout().SetJFOption(2);
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(ui.text(ui.child(window, IDC_CUSTOM_WIDTH)), "8.5");
  EXPECT_EQ(ui.text(ui.child(window, IDC_CUSTOM_HEIGHT)), "11.0");
  EXPECT_EQ(ui.checkState(ui.child(window, IDC_CUSTOM_INCHES)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(galleryPicture(window, "prefs-custom-paper"), std::vector<std::string>{});
  type(IDC_CUSTOM_WIDTH, "4,5");
  type(IDC_CUSTOM_HEIGHT, "6");
  ASSERT_TRUE(ui.waitUntil([&] { return okEnabled(); }));
  close(IDOK);
  EXPECT_EQ(result, IDOK);
  TZDEVMODE record{};
  manager.CopyToDevMode(&record);
  EXPECT_EQ(record.dmCustomPaperWidth, 1350);
  EXPECT_EQ(record.dmCustomPaperLength, 1800);
  EXPECT_EQ(record.dmCustomPaperUnits, 1);
  // The size leaves no room for a booklet.
  EXPECT_EQ(record.dmJFOption, 0);
}

TEST_F(CustomPaperTest, MillimetresAreStoredInThreeHundredthsOfAnInch) {
  setCustom(0, 0, 1);
  manager.Layout().SetJFOption(3);
  ASSERT_NE(open(), nullptr);
  ASSERT_TRUE(ui.click(ui.child(window, IDC_CUSTOM_MILLIMETRES)));
  type(IDC_CUSTOM_WIDTH, "210");
  type(IDC_CUSTOM_HEIGHT, "297");
  ASSERT_TRUE(ui.waitUntil([&] { return okEnabled(); }));
  close(IDOK);
  EXPECT_NEAR(manager.Paper().GetCustomPaperWidth(), 2480.315f, 0.01f);
  EXPECT_NEAR(manager.Paper().GetCustomPaperLength(), 3507.874f, 0.01f);
  TZDEVMODE record{};
  manager.CopyToDevMode(&record);
  EXPECT_EQ(record.dmCustomPaperWidth, 2480);
  EXPECT_EQ(record.dmCustomPaperLength, 3507);
  EXPECT_EQ(record.dmCustomPaperUnits, 2);
  EXPECT_EQ(record.dmJFOption, 3);
}

TEST_F(CustomPaperTest, ASizePastTheLimitsIsNamedAndCannotBeConfirmed) {
  struct Case {
    const char* name;
    bool millimetres;
    const char* width;
    const char* height;
    bool ok;
    const char* warning;
  };
  const Case cases[] = {
      {"widest in millimetres", true, "216", "356", true, ""},
      {"a millimetre too wide", true, "217", "356", false, "The width must lie between the limits in millimetres."},
      {"too long, width in range", true, "100", "357", false, "The height must lie between the limits in millimetres."},
      {"both wrong: the width is named", true, "50", "999", false,
       "The width must lie between the limits in millimetres."},
      {"narrowest in inches", false, "3.0", "5.0", true, ""},
      {"a letter in inches", false, "8.5", "11", true, ""},
      {"too wide in inches", false, "8.6", "11", false, "The width must lie between the limits in inches."},
      {"not a number", false, "8a", "11", false, "The width must lie between the limits in inches."},
  };
  setCustom(0, 0, 1);
  ASSERT_NE(open(), nullptr);
  HWND warning = ui.child(window, IDC_CUSTOM_WARNING);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ui.click(ui.child(window, c.millimetres ? IDC_CUSTOM_MILLIMETRES : IDC_CUSTOM_INCHES)));
    type(IDC_CUSTOM_WIDTH, c.width);
    type(IDC_CUSTOM_HEIGHT, c.height);
    // The dialog checks the size as it repaints.
    EXPECT_TRUE(ui.waitUntil([&] {
      return okEnabled() == c.ok && ui.isVisible(warning) == !c.ok && (c.ok || ui.text(warning) == c.warning);
    }));
  }
  close(IDCANCEL);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(manager.Paper().GetCustomPaperWidth(), 0.0f);
  EXPECT_EQ(manager.Paper().GetCustomPaperUnits(), 1);
}

// F1 on the width and height edits and sliders and on the units shows
// their topics: the edits and the sliders pass the key on to the dialog.
TEST_F(CustomPaperTest, HelpOnTheSizeControlsShowsTheirTopics) {
  ASSERT_NE(open(), nullptr);
  const auto lastTopic = [] {
    std::ifstream in(platform::rootPath() + "/user/help.log");
    std::string last;
    for (std::string line; std::getline(in, line);) last = line;
    const std::size_t tab = last.rfind('\t');
    return last.find("\t8\t") == std::string::npos ? 0ul : std::stoul(last.substr(tab + 1));
  };
  std::vector<unsigned long> topics;
  for (int id : {IDC_CUSTOM_WIDTH, IDC_CUSTOM_HEIGHT_SLIDER, IDC_CUSTOM_WIDTH_SLIDER, IDC_CUSTOM_HEIGHT,
                 IDC_CUSTOM_MILLIMETRES}) {
    HWND control = ui.child(window, id);
    ASSERT_TRUE(ui.focusOn(control));
    ASSERT_TRUE(ui.pressKey(control, VK_F1));
    topics.push_back(lastTopic());
  }
  EXPECT_EQ(topics, (std::vector<unsigned long>{17, 18, 17, 18, 19}));
  close(IDCANCEL);
}

TEST(CustomPaperTextTest, InchesShowOneDecimalWithoutALeadingZeroAndBadTextReadsAsZero) {
  EXPECT_EQ(CCustomPaperDlg::InchText(85), "8.5");
  EXPECT_EQ(CCustomPaperDlg::InchText(5), ".5");
  EXPECT_EQ(CCustomPaperDlg::InchText(110), "11.0");
  EXPECT_FLOAT_EQ(CCustomPaperDlg::ReadNumber("8,5", true), 85.0f);
  EXPECT_FLOAT_EQ(CCustomPaperDlg::ReadNumber("8a", true), 0.0f);
  EXPECT_FLOAT_EQ(CCustomPaperDlg::ReadNumber("210", false), 210.0f);
  EXPECT_FLOAT_EQ(CCustomPaperDlg::ReadNumber("-5", false), 0.0f);
}

}  // namespace
