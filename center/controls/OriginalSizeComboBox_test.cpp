// The scan size list on a host page as the scan pages use it: the sizes the
// edition and the page offer in the table's order, the locale's default,
// the choice a person makes read back as an area, and areas selected only
// when they are exactly a row's.
#include "center/controls/OriginalSizeComboBox.h"

#include "center/controls/ControlsModule.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/testing/UserLocale.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace original_size_combo_test {
namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using center::testing::kSettingsPage;
using center::testing::kSizeCombo;
using platform::user::testing::UiDriver;
using ui::testing::number;
using ui::testing::OptionLibrary;

constexpr const char* kUnitedStates = "00000409";
constexpr const char* kUnitedKingdom = "00000809";

struct SizePage {
  COriginalSizeComboBox combo;
  std::unique_ptr<HostedPage> page;
  std::unique_ptr<OptionLibrary> options;

  // The edition's legal-size option, the auto-crop entry and, when given,
  // the sizes the page offers.
  SizePage(int legal, int autoCrop, const std::vector<int>* sizes = nullptr) {
    options = std::make_unique<OptionLibrary>("pnqtjswr.dll",
                                              std::vector{number("IDO_AIOREVERSEORDERSUPPORT", DWORD(legal))});
    page = std::make_unique<HostedPage>(kSettingsPage, [this, autoCrop, sizes](ControlsHost& host) {
      combo.SubclassDlgItem(kSizeCombo, &host);
      combo.SetShowAutoCrop(autoCrop);
      if (sizes) {
        CIntArray offered;
        for (int size : *sizes) offered.GetArray()->Add(size);
        listed = combo.SetAvailableSizes(offered);
      } else {
        listed = combo.SetScanSizes();
      }
    });
  }
  std::vector<int> rows() {
    std::vector<int> data;
    page->onPage([&] {
      for (int item = 0; item < combo.GetCount(); ++item) data.push_back(static_cast<int>(combo.GetItemData(item)));
    });
    return data;
  }
  int selectedRow() {
    int row = -1;
    page->onPage([&] { row = combo.GetCurSel() < 0 ? -1 : static_cast<int>(combo.GetItemData(combo.GetCurSel())); });
    return row;
  }
  int listed = -1;
};

void setUp() {
  ASSERT_NE(InitControlsDLL(), 0);
  platform::setRootSetting("codepage", "936");
}

TEST(OriginalSizeComboBoxTest, ListsTheOfferedSizesInTableOrderAndSelectsTheDefaultOfTheLocale) {
  setUp();
  const std::vector<int> some{13, 7, 3, 0, 2, 99};
  const std::vector<int> noDefault{7, 8};
  const struct Case {
    int legal, autoCrop;
    const std::vector<int>* sizes;
    const char* locale;
    std::vector<int> rows;
    int selected;
  } cases[] = {
      {0, 0, nullptr, kUnitedStates, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 3},
      {1, 0, nullptr, kUnitedStates, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 3},
      {0, 0, nullptr, kUnitedKingdom, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 4},
      {1, 1, nullptr, kUnitedKingdom, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 1},
      // Offered rows that the table lacks, or that are never shown, stay out.
      {0, 0, &some, kUnitedStates, {3, 7, 13}, 3},
      {1, 1, &some, kUnitedKingdom, {2, 3, 7, 13}, 2},  // no auto-crop row offered: the first item
      {0, 0, &noDefault, kUnitedKingdom, {7, 8}, 7},    // the locale's size not offered: the first
      {0, 0, &noDefault, kUnitedStates, {7, 8}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " legal " + std::to_string(c.legal) + " auto-crop " +
                 std::to_string(c.autoCrop) + (c.sizes ? " offered" : ""));
    prefs::testing::SetUserLocale(c.locale);
    SizePage page(c.legal, c.autoCrop, c.sizes);
    EXPECT_EQ(page.rows(), c.rows);
    EXPECT_EQ(page.listed, static_cast<int>(c.rows.size()));
    EXPECT_EQ(page.selectedRow(), c.selected);
  }
}

TEST(OriginalSizeComboBoxTest, TheSizeAPersonChoosesIsTheAreaTheTaskGets) {
  setUp();
  prefs::testing::SetUserLocale(kUnitedStates);
  SizePage page(1, 1);
  UiDriver ui;
  HWND combo = page.page->control(kSizeCombo);
  // The texts as the resource library holds them.
  const std::vector<std::string> items = ui.items(combo);
  ASSERT_EQ(items.size(), 14u);
  EXPECT_EQ(items[0], "Auto detect");
  EXPECT_EQ(items[1], "Legal (8.5 x 14 in)");
  EXPECT_EQ(items[13], "2L (127 x 178 mm)");
  const struct {
    int item;
    int row;
    AIO_SCAN_AREA area;
    int autoCrop;
  } choices[] = {
      // The auto-crop entry is the default: each choice here is a change.
      {3, 4, {0, 0, 8.2677f, 11.6929f, 0}, 0},
      {0, 1, {-1, -1, -1, -1, 0}, 1},
      {8, 9, {0, 0, 2.5f, 3.5f, 0}, 0},
  };
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.item);
    page.page->host().forget();
    ASSERT_TRUE(ui.select(combo, choice.item));
    EXPECT_EQ(page.page->host().commands(kSizeCombo, CBN_SELCHANGE), 1);
    page.page->onPage([&] {
      EXPECT_EQ(page.combo.GetCurSelScanSize(), choice.row);
      const AIO_SCAN_AREA area = page.combo.GetCurSelScanArea();
      EXPECT_EQ(area.left, choice.area.left);
      EXPECT_EQ(area.top, choice.area.top);
      EXPECT_EQ(area.width, choice.area.width);
      EXPECT_EQ(area.height, choice.area.height);
      EXPECT_EQ(area.memoryHint, 0u);
      EXPECT_EQ(page.combo.IsSelAutoCrop(), choice.autoCrop);
      ScanSize size{};
      EXPECT_EQ(page.combo.GetScanSize(size, 0), 1);
      EXPECT_EQ(size.id, 5000u + static_cast<UINT>(choice.row));
      EXPECT_EQ(page.combo.GetScanSize(size, 1), 1);  // the auto-crop entry is on: row 0
      EXPECT_EQ(size.id, 5000u);
    });
  }
  page.page->onPage([&] {
    // Without a selection the locale's size stands in.
    page.combo.SetCurSel(-1);
    EXPECT_EQ(page.combo.GetCurSelScanSize(), 3);
    ScanSize size{};
    EXPECT_EQ(page.combo.GetScanSize(size, 0), 0);
    EXPECT_EQ(size.id, 5003u);
    // A row by index: listed, or not (the default is selected).
    EXPECT_EQ(page.combo.SetCurSelScanSize(7u), 6);
    EXPECT_EQ(page.combo.SetCurSelScanSize(0u), -1);
    EXPECT_EQ(page.combo.GetCurSelScanSize(), 1);  // the auto-crop entry is the default
    page.combo.SetShowAutoCrop(0);
    EXPECT_EQ(page.combo.SetDefSel(), 3);
    EXPECT_EQ(page.combo.GetScanSize(size, 1), 0);
  });
}

TEST(OriginalSizeComboBoxTest, AnAreaSelectsItsSizeOnlyWhenAllFourValuesAreExactlyTheRows) {
  setUp();
  prefs::testing::SetUserLocale(kUnitedKingdom);
  SizePage page(0, 0);
  const float off = 0.0001f;
  const struct {
    AIO_SCAN_AREA area;
    int item;  // -1: none, the selection kept
  } cases[] = {
      {{0, 0, 8.5f, 11.0f, 0}, 0},        {{0, 0, 4.1338f, 5.8267f, 7}, 9},  // the fifth value is not compared
      {{0, 0, 5.0f, 7.0078f, 0}, 11},     {{off, 0, 8.5f, 11.0f, 0}, -1},
      {{0, off, 8.5f, 11.0f, 0}, -1},     {{0, 0, 8.5f + off, 11.0f, 0}, -1},
      {{0, 0, 8.5f, 11.0f - off, 0}, -1}, {{0, 0, 8.5f, 14.0f, 0}, -1},  // Legal, not listed here
      {{-1, -1, -1, -1, 0}, -1},                                         // no auto-crop entry
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.area.left) + " " + std::to_string(c.area.top) + " " + std::to_string(c.area.width) +
                 " " + std::to_string(c.area.height));
    page.page->onPage([&] {
      page.combo.SetCurSel(5);
      EXPECT_EQ(page.combo.SetCurSelScanSize(c.area), c.item);
      EXPECT_EQ(page.combo.GetCurSel(), c.item < 0 ? 5 : c.item);
    });
  }
}

}  // namespace
}  // namespace original_size_combo_test
