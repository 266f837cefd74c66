// The paper list of the copy and print pages on a host page: the papers of
// each list kind with their codes, the locale's paper chosen, borderless
// codes choosing their standard paper and given back on request.
#include "center/controls/PaperSizeComboBox.h"

#include "center/controls/ControlsModule.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/testing/UserLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace paper_size_combo_test {

namespace {

using center::testing::HostedPage;
using center::testing::kIntentCombo;
using center::testing::kSettingsPage;
using platform::user::testing::UiDriver;

constexpr const char* kEnglishUs = "00000409";
constexpr const char* kEnglishUk = "00000809";

class PaperSizeComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    platform::setRootSetting("codepage", "936");
  }
  // The papers listed, as their codes, and the chosen one (0: none).
  std::vector<short> papers(HostedPage& page) {
    std::vector<short> codes;
    page.onPage([&] {
      for (int i = 0; i < combo.GetCount(); ++i) codes.push_back(static_cast<short>(combo.GetItemData(i)));
    });
    return codes;
  }
  short chosen(HostedPage& page) {
    short code = 0;
    page.onPage([&] {
      const int selected = combo.GetCurSel();
      code = selected < 0 ? 0 : static_cast<short>(combo.GetItemData(selected));
    });
    return code;
  }
  // On the page's list that sorts, which the paper list must not.
  HostedPage makePage() {
    return HostedPage(kSettingsPage,
                      [this](center::testing::ControlsHost& host) { combo.SubclassDlgItem(kIntentCombo, &host); });
  }
  CPaperSizeComboBox combo;
};

TEST_F(PaperSizeComboBoxTest, EachListKindOffersItsPapersInOrderAndChoosesTheLocalesPaper) {
  const std::vector<short> every = {1, 5, 7, 257, 258, 9, 13, 11, 6, 266, 294, 295, 306, 307};
  const struct {
    int kind;
    const char* locale;
    std::vector<short> codes;
    short chosen;
  } cases[] = {
      {3, kEnglishUs, {1, 9}, 1},
      {3, kEnglishUk, {1, 9}, 9},
      {2, kEnglishUs, {1, 9, 258, 266, 294, 295, 11, 306, 307}, 1},
      {2, kEnglishUk, {1, 9, 258, 266, 294, 295, 11, 306, 307}, 9},
      {1, kEnglishUs, every, 1},
      {0, kEnglishUk, every, 9},  // any other kind: every paper
  };
  HostedPage page = makePage();
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " in " + c.locale);
    prefs::testing::SetUserLocale(c.locale);
    page.onPage([&] { combo.Initialize(c.kind, 1); });
    EXPECT_EQ(papers(page), c.codes);
    EXPECT_EQ(chosen(page), c.chosen);
    EXPECT_TRUE((GetWindowLongA(page.control(kIntentCombo), GWL_STYLE) & CBS_SORT) == 0);
  }
}

TEST_F(PaperSizeComboBoxTest, TheListShowsTheLongOrTheShortNames) {
  prefs::testing::SetUserLocale(kEnglishUs);
  HostedPage page = makePage();
  UiDriver ui;
  page.onPage([&] { combo.Initialize(3, 1); });
  EXPECT_EQ(ui.items(page.control(kIntentCombo)),
            (std::vector<std::string>{"Letter (8.5 x 11 in)", "A4 (210 x 297 mm)"}));
  // The center sets the members and fills the list itself.
  page.onPage([&] {
    combo.m_bLongNames = 0;
    combo.InitComboBox();
  });
  EXPECT_EQ(ui.items(page.control(kIntentCombo)), (std::vector<std::string>{"Letter", "A4"}));
  // A list of two papers offers a choice.
  EXPECT_TRUE(ui.isEnabled(page.control(kIntentCombo)));
}

TEST_F(PaperSizeComboBoxTest, ABorderlessCodeChoosesItsStandardPaperAndIsGivenBackOnRequest) {
  prefs::testing::SetUserLocale(kEnglishUk);
  HostedPage page = makePage();
  page.onPage([&] { combo.Initialize(1, 1); });
  const struct {
    short asked;
    int found;
    short chosen;
    short plain;       // GetPaperSize(0)
    short borderless;  // GetPaperSize(1)
  } cases[] = {
      {296, 1, 1, 1, 296},                           // borderless Letter: Letter
      {1, 1, 1, 1, 296},   {301, 1, 258, 258, 301},  // borderless 4 x 6
      {5, 1, 5, 5, 308},   {13, 1, 13, 13, 13},      // B5 has no borderless twin
      {271, 0, 9, 9, 297},  // borderless Hagaki: Hagaki is not listed, A4 (the locale's) instead
      {42, 0, 9, 9, 297},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    int found = -1;
    short plain = 0, borderless = 0;
    page.onPage([&] {
      found = combo.SetCurSelection(c.asked);
      plain = combo.GetPaperSize(0);
      borderless = combo.GetPaperSize(1);
    });
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(chosen(page), c.chosen);
    EXPECT_EQ(plain, c.plain);
    EXPECT_EQ(borderless, c.borderless);
  }
  // Without a choice: the locale's paper.
  for (const auto& [locale, plain, borderless] :
       {std::tuple{kEnglishUs, short{1}, short{296}}, std::tuple{kEnglishUk, short{9}, short{297}}}) {
    SCOPED_TRACE(locale);
    prefs::testing::SetUserLocale(locale);
    short answers[2] = {};
    page.onPage([&] {
      combo.SetCurSel(-1);
      answers[0] = combo.GetPaperSize(0);
      answers[1] = combo.GetPaperSize(1);
    });
    EXPECT_EQ(answers[0], plain);
    EXPECT_EQ(answers[1], borderless);
  }
}

}  // namespace

}  // namespace paper_size_combo_test
