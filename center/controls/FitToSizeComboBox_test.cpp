// The size of the printed photo on a host page: fit to page and the photo
// sizes that fit on the paper, the paper's margins when a printer is named
// and the edition does not print the paper borderless, and the choice read
// back and made by size.
#include "center/controls/FitToSizeComboBox.h"

#include "center/controls/ControlsModule.h"
#include "center/controls/PaperSizeComboBox.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/testing/UserLocale.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace fit_to_size_combo_test {

namespace {

using center::testing::HostedPage;
using center::testing::kFitCombo;
using center::testing::kSettingsPage;
using ui::testing::number;
using ui::testing::OptionLibrary;
using Size = std::pair<float, float>;

// The photo sizes in list order (inches).
const Size k8x10{8.0f, 10.0f}, k5x7{5.0f, 7.0f}, k4x6{4.0f, 6.0f}, k4x5{4.0f, 5.0f}, k35x5{3.5f, 5.0f},
    kWallet{2.5f, 3.5f}, kPassport{1.0f, 1.5f}, k2L{5.0f, 7.0079f}, k10x15{3.937f, 5.91f}, k9x13{3.54f, 5.12f},
    kL{3.5039f, 5.0f}, k3x4{1.18f, 1.574f}, k15x21{5.91f, 8.268f}, k20x30{7.874f, 11.81f}, kHagaki{3.937f, 5.8268f};

// The combo belongs to the fixture, while each page is a local of a test body; the page is thus
// destroyed first and never outlives the control object it hosts.
class FitToSizeComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running against controls that were not set up.
    ASSERT_NE(InitControlsDLL(), 0);
    platform::setRootSetting("codepage", "936");
  }
  // Attaches the fixture's one combo to the page's control, so a test makes at most one page this
  // way.
  HostedPage makePage() {
    return HostedPage(kSettingsPage,
                      [this](center::testing::ControlsHost& host) { combo.SubclassDlgItem(kFitCombo, &host); });
  }
  // The sizes the items point at, in order.
  std::vector<Size> sizes(HostedPage& page) {
    std::vector<Size> listed;
    page.onPage([&] {
      for (int i = 0; i < combo.GetCount(); ++i) {
        // The pointer is followed without a null check: every listed item is expected to carry a
        // size.
        const auto* size = reinterpret_cast<const AIO_OUTPUT_SIZE*>(combo.GetItemData(i));
        listed.emplace_back(size->width, size->height);
      }
    });
    return listed;
  }
  Size paperSize(HostedPage& page) {
    AIO_OUTPUT_SIZE size{};
    page.onPage([&] { size = combo.GetPaperOutputSize(); });
    return {size.width, size.height};
  }
  CFitToSizeComboBox combo;
};

// With fit to page first: the paper's own size.
std::vector<Size> withPaper(Size paper, std::vector<Size> photos) {
  // The vector was taken by value, so the case table keeps its photos without the paper.
  photos.insert(photos.begin(), paper);
  return photos;
}

// One combo is led through all the papers. Each code differs from the one before, and the first
// from the initial 0, so every SetPaperSize refills the list.
TEST_F(FitToSizeComboBoxTest, ThePhotoSizesThatFitOnThePaperFollowFitToPage) {
  // Fourteen of the fifteen sizes: k20x30 is 11.81 high, more than Letter's 11 and A4's 11.6929,
  // and appears only for code 5 with its height of 14.
  const std::vector<Size> all = {k8x10, k5x7,   k4x6,  k4x5, k35x5, kWallet, kPassport,
                                 k2L,   k10x15, k9x13, kL,   k3x4,  k15x21,  kHagaki};
  const struct {
    short paper;
    Size size;
    std::vector<Size> photos;
  } cases[] = {
      {258, k4x6, {k4x6, k4x5, k35x5, kWallet, kPassport, k10x15, k9x13, kL, k3x4, kHagaki}},
      {1, {8.5f, 11.0f}, all},  // 20 x 30 cm is taller than Letter
      {9, {8.2677f, 11.6929f}, all},
      {257, {3.0f, 5.0f}, {kWallet, kPassport, k3x4}},  // 3.5 x 5 is not turned to fit
      {301, k4x6, {k4x6, k4x5, k35x5, kWallet, kPassport, k10x15, k9x13, kL, k3x4, kHagaki}},
      {5,
       {8.5f, 14.0f},
       {k8x10, k5x7, k4x6, k4x5, k35x5, kWallet, kPassport, k2L, k10x15, k9x13, kL, k3x4, k15x21, k20x30, kHagaki}},
      {2, {8.5f, 11.0f}, all},  // unknown: Letter
  };
  HostedPage page = makePage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    page.onPage([&] { combo.SetPaperSize(c.paper); });
    // Exact float equality holds because the expected values are the same literals as in the
    // control's tables.
    EXPECT_EQ(paperSize(page), c.size);
    EXPECT_EQ(sizes(page), withPaper(c.size, c.photos));
    // Starts as the opposite of what is expected, so a callback that did not run would show.
    BOOL fit = FALSE;
    AIO_OUTPUT_SIZE output{};
    page.onPage([&] {
      fit = combo.IsFitToPageSelected();
      output = combo.GetOutputSize();
    });
    EXPECT_TRUE(fit);
    EXPECT_EQ(Size(output.width, output.height), c.size);
  }
  platform::user::testing::UiDriver ui;
  EXPECT_EQ(ui.items(page.control(kFitCombo)).front(), "Fit to page");
}

// Three steps on one page: a list without fit to page, the same code given again, then a refill
// while the window is disabled.
TEST_F(FitToSizeComboBoxTest, TheOwnerLeavesFitToPageOutAndADisabledListStaysDisabled) {
  HostedPage page = makePage();
  page.onPage([&] {
    combo.m_bFitToPage = 0;
    combo.SetPaperSize(257);
  });
  // On 3 x 5 paper 3.5 x 5 is too wide, which leaves the three photos no wider than 3 inches.
  EXPECT_EQ(sizes(page), (std::vector<Size>{kWallet, kPassport, k3x4}));
  BOOL fit = TRUE;
  AIO_OUTPUT_SIZE output{};
  page.onPage([&] {
    fit = combo.IsFitToPageSelected();
    output = combo.GetOutputSize();
  });
  // Item 0 is selected here as well, but it is a photo, so the answer has to depend on
  // m_bFitToPage and not on the index alone.
  EXPECT_FALSE(fit);
  EXPECT_EQ(Size(output.width, output.height), kWallet);
  // The same code again refills nothing.
  page.onPage([&] {
    // A refill would move the selection back to item 0, so finding item 2 still selected proves
    // that none took place.
    combo.SetCurSel(2);
    combo.SetPaperSize(257);
  });
  EXPECT_EQ(platform::user::testing::UiDriver().selection(page.control(kFitCombo)), 2);

  page.onPage([&] {
    combo.m_bFitToPage = 1;
    // Disabled before the refill, as the refill has to find the style and leave it set.
    combo.EnableWindow(FALSE);
    combo.SetPaperSize(1);
  });
  // Fit to page and the fourteen photos that fit on Letter.
  EXPECT_EQ(sizes(page).size(), 15u);
  EXPECT_TRUE((GetWindowLongA(page.control(kFitCombo), GWL_STYLE) & WS_DISABLED) != 0);
}

TEST_F(FitToSizeComboBoxTest, ASizeIsChosenByItsExactWidthAndHeightElseFitToPage) {
  HostedPage page = makePage();
  page.onPage([&] { combo.SetPaperSize(1); });
  // On Letter the list starts with fit to page, 8 x 10, 5 x 7, 4 x 6 and 4 x 5, so 4 x 5 is item
  // 4. A height off by 0.0001 is already a miss.
  const struct {
    AIO_OUTPUT_SIZE size;
    int found;
    int selected;
  } cases[] = {
      {{4.0f, 5.0f}, 1, 4},  {{4.0f, 5.0001f}, 0, 0},
      {{8.0f, 10.0f}, 1, 1}, {{8.5f, 11.0f}, 1, 0},  // the paper itself: fit to page
      {{0.0f, 0.0f}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
    int found = -1, selected = -1;
    AIO_OUTPUT_SIZE output{};
    page.onPage([&] {
      // Item 3 is no case's expected result, so the selection read below must come from
      // SetCurSelection.
      combo.SetCurSel(3);
      found = combo.SetCurSelection(c.size);
      selected = combo.GetCurSel();
      output = combo.GetOutputSize();
    });
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(selected, c.selected);
    // After a miss item 0 is selected and the output is the paper's size, not the one asked for,
    // so there is nothing to compare.
    if (c.found) {
      EXPECT_EQ(Size(output.width, output.height), Size(c.size.width, c.size.height));
    }
  }
  // No choice: no size.
  AIO_OUTPUT_SIZE none{1, 1};
  page.onPage([&] {
    // Index -1 clears the selection, and GetOutputSize then has no item to read.
    combo.SetCurSel(-1);
    none = combo.GetOutputSize();
  });
  EXPECT_EQ(Size(none.width, none.height), Size(0.0f, 0.0f));
}

TEST_F(FitToSizeComboBoxTest, APrinterNamedTakesItsMarginsOffAPaperTheEditionDoesNotPrintBorderless) {
  // Repeats the control's margin values, so that the same float subtraction gives exactly equal
  // results.
  constexpr float kMarginWidth = 0.26666f, kLetterMarginWidth = 0.25f, kMarginHeight = 0.5667f;
  const struct {
    const char* printer;
    short paper;
    DWORD offered;  // the edition's borderless option for the paper
    Size size;
  } cases[] = {
      {"", 258, 0, k4x6},  // no printer: no margins
      {"Photo Printer", 258, 1, k4x6},
      {"Photo Printer", 258, 0, {4.0f - kMarginWidth, 6.0f - kMarginHeight}},
      {"Photo Printer", 1, 0, {8.5f - kLetterMarginWidth, 11.0f - kMarginHeight}},
      {"Photo Printer", 5, 0, {8.5f - kLetterMarginWidth, 14.0f - kMarginHeight}},
      {"Photo Printer", 9, 0, {8.2677f - kMarginWidth, 11.6929f - kMarginHeight}},
      {"Photo Printer", 301, 0, k4x6},  // a borderless paper has none
  };
  HostedPage page = makePage();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.printer) + " " + std::to_string(c.paper));
    // Lives for one pass of the loop, so each case has its own options. The offered value is the
    // same for all four papers; the case's code decides which one matters.
    OptionLibrary options("pnqtjswr.dll", {number("IDO_AIOBORDERLESS", 1), number("IDO_E2ES_4X6", c.offered),
                                           number("IDO_E2ES_LETTER", c.offered), number("IDO_E2ES_LEGAL", c.offered),
                                           number("IDO_E2ES_A4", c.offered)});
    page.onPage([&] {
      combo.SetFriendlyName(c.printer);
      // Setting a name refills nothing, and the first three cases share code 258. The detour over
      // code 0 makes the second call a real change of paper.
      combo.SetPaperSize(0);
      combo.SetPaperSize(c.paper);
    });
    EXPECT_EQ(paperSize(page), c.size);
  }
  // Without margins 4 x 6 holds ten photo sizes; with them six.
  EXPECT_EQ(sizes(page).size(), 11u);
  {
    // Here the general option is 0 and no option for a paper is given; the margins are expected to
    // come off. On the remaining 3.73334 x 5.4333, sizes 3.937 or 4 inches wide drop out.
    OptionLibrary options("pnqtjswr.dll", {number("IDO_AIOBORDERLESS", 0)});
    page.onPage([&] {
      combo.SetFriendlyName("Photo Printer");
      combo.SetPaperSize(0);
      combo.SetPaperSize(258);
    });
    EXPECT_EQ(sizes(page),
              withPaper({4.0f - kMarginWidth, 6.0f - kMarginHeight}, {k35x5, kWallet, kPassport, k9x13, kL, k3x4}));
  }
}

// Needs no page: storing the name and reading the paper size touch only members, not a window.
TEST_F(FitToSizeComboBoxTest, APrintersNameIsKeptTo259Bytes) {
  const std::string longName(300, 'p');
  combo.SetFriendlyName(longName.c_str());
  // 259 characters and the terminator fill the 260 bytes of the member.
  EXPECT_EQ(std::strlen(combo.m_szFriendlyName), 259u);
  EXPECT_EQ(std::string(combo.m_szFriendlyName), longName.substr(0, 259));
  // Only six bytes are copied over the long name, so this checks that the terminator cuts off the
  // old rest.
  combo.SetFriendlyName("Office");
  EXPECT_STREQ(combo.m_szFriendlyName, "Office");
  // Null counts as an empty name, which means no margins.
  combo.SetFriendlyName(nullptr);
  EXPECT_STREQ(combo.m_szFriendlyName, "");
  // Before the list is first filled there is no paper size.
  const AIO_OUTPUT_SIZE none = combo.GetPaperOutputSize();
  EXPECT_EQ(Size(none.width, none.height), Size(0.0f, 0.0f));
}

TEST_F(FitToSizeComboBoxTest, TheCopySettingsShowTheirTextsOnTheCentersPage) {
  prefs::testing::SetUserLocale("00000804");  // Chinese, PRC
  // Declared before the page, so it is destroyed after it.
  CPaperSizeComboBox paper;
  HostedPage page(kSettingsPage, [&](center::testing::ControlsHost& host) {
    paper.SubclassDlgItem(center::testing::kPaperCombo, &host);
    // The paper box is filled first, because the fit list is made for the code that box answers.
    paper.Initialize(1, 1);
    combo.SubclassDlgItem(kFitCombo, &host);
    combo.SetPaperSize(paper.GetPaperSize(0));
  });
  page.onPage([&] {
    // The rows the scan controls fill stay empty here.
    for (int id : {center::testing::kSizeCombo, center::testing::kQualityCombo, center::testing::kIntentCombo,
                   center::testing::kSpareCombo})
      ::EnableWindow(page.control(id), FALSE);
  });
  EXPECT_EQ(platform::user::testing::galleryPicture(page.window(), "controls-copy-settings"),
            std::vector<std::string>{});
  EXPECT_TRUE(page.keepWithDroppedList(center::testing::kPaperCombo, "controls-paper-size-dropped"));
  EXPECT_TRUE(page.keepWithDroppedList(kFitCombo, "controls-fit-to-size-dropped"));
}

}  // namespace

}  // namespace fit_to_size_combo_test
