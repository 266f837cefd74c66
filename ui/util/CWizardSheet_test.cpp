#include "ui/util/CWizardSheet.h"

#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace wizard_sheet_test {

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

constexpr UINT kPages[] = {7001, 7002, 7003};
constexpr int kBack = 7011, kNext = 7012, kJump = 7013, kFinish = 7014;
constexpr UINT kTitle = 7020;
constexpr int kFinished = 4711;

// What the pages' own buttons asked of the sheet, and what it answered.
struct Journey {
  std::vector<int> jumps;  // the pages that Jump asks for, in turn
  std::vector<std::string> answers;
};

// A page that drives its sheet with its own buttons, as the utility
// window's pages do.
class NavigatingPage : public CPropertyPage {
 public:
  NavigatingPage(UINT templateId, Journey& journey) : CPropertyPage(templateId), journey_(journey) {}

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    auto* sheet = static_cast<CWizardSheet*>(GetSheet());
    const int id = LOWORD(wParam);
    if (id == kBack) note("back", sheet->MoveBackPage());
    else if (id == kNext) note("next", sheet->MoveForwardPage());
    else if (id == kJump && !journey_.jumps.empty()) {
      const int page = journey_.jumps.front();
      journey_.jumps.erase(journey_.jumps.begin());
      note("jump " + std::to_string(page), sheet->ShowPageNumber(page));
    } else if (id == kFinish) sheet->ExitWizard(kFinished);
    else return CPropertyPage::OnCommand(wParam, lParam);
    return TRUE;
  }

 private:
  void note(const std::string& what, int answer) {
    auto* sheet = static_cast<CWizardSheet*>(GetSheet());
    journey_.answers.push_back(what + " " + std::to_string(answer) + " on " + std::to_string(sheet->GetCurrentPage()));
  }
  Journey& journey_;
};

// A sheet placed inside another window's area, as a derived class fills the
// rectangle.
class PlacedSheet : public CWizardSheet {
 public:
  explicit PlacedSheet(CRect rect) : CWizardSheet(rect, nullptr) {
    m_nLeft = rect.left;
    m_nTop = rect.top;
    m_nRight = rect.right;
    m_nBottom = rect.bottom;
  }
};

class WizardSheetTest : public ::testing::Test {
 protected:
  void addPages(CWizardSheet& sheet) {
    for (UINT id : kPages) {
      pages.push_back(std::make_unique<NavigatingPage>(id, journey));
      sheet.AddPage(pages.back().get());
    }
  }
  INT_PTR run(CWizardSheet& sheet, const std::function<void(UiDriver&, HWND)>& drive) {
    addPages(sheet);
    sheet.SetWizardTitle(kTitle);
    return platform::user::testing::shownWhileDriven<INT_PTR>([&sheet] { return sheet.DoModal(); },
                                                              [&drive](UiDriver& ui) {
                                                                HWND window =
                                                                    ui.waitFor(Query::ofText("Printer setup"));
                                                                ASSERT_NE(window, nullptr);
                                                                drive(ui, window);
                                                              });
  }
  // The visible page's own button of that id.
  static HWND pageButton(UiDriver& ui, HWND sheet, const std::string& pageText, int id) {
    HWND label = ui.find(Query::ofText(pageText).in(sheet));
    return label ? ui.child(GetParent(label), id) : nullptr;
  }
  static bool noStandardButtonShows(UiDriver& ui, HWND sheet) {
    for (int id : {IDOK, IDCANCEL, 12321, IDHELP}) {
      HWND button = ui.child(sheet, id);
      if (button && (ui.isVisible(button) || ui.isEnabled(button))) return false;
    }
    return true;
  }

  Journey journey;
  std::vector<std::unique_ptr<NavigatingPage>> pages;
};

TEST_F(WizardSheetTest, PagesWalkTheSheetAndTheEndsRefuseToGoFurther) {
  CWizardSheet sheet;
  journey.jumps = {-1, 3, 2, 0};
  const INT_PTR result = run(sheet, [](UiDriver& ui, HWND window) {
    EXPECT_TRUE(noStandardButtonShows(ui, window));
    ASSERT_TRUE(ui.click(pageButton(ui, window, "Welcome to the wizard", kBack)));
    ASSERT_TRUE(ui.click(pageButton(ui, window, "Welcome to the wizard", kNext)));
    ASSERT_NE(ui.waitFor(Query::ofText("Choose the printer").in(window)), nullptr);
    ASSERT_TRUE(ui.click(pageButton(ui, window, "Choose the printer", kNext)));
    ASSERT_NE(ui.waitFor(Query::ofText("The printer is ready").in(window)), nullptr);
    EXPECT_EQ(galleryPicture(window, "util-wizard-sheet"), std::vector<std::string>{});
    ASSERT_TRUE(ui.click(pageButton(ui, window, "The printer is ready", kNext)));
    ASSERT_TRUE(ui.click(pageButton(ui, window, "The printer is ready", kBack)));
    // Jumps: below the first page and to the page count are refused.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ui.click(pageButton(ui, window, "Choose the printer", kJump)));
    ASSERT_TRUE(ui.click(pageButton(ui, window, "The printer is ready", kJump)));
    ASSERT_TRUE(ui.click(pageButton(ui, window, "Welcome to the wizard", kFinish)));
  });
  EXPECT_EQ(result, kFinished);
  EXPECT_EQ(journey.answers, (std::vector<std::string>{"back 1002 on 0", "next 1001 on 1", "next 1001 on 2",
                                                       "next 1002 on 2", "back 1001 on 1", "jump -1 1002 on 1",
                                                       "jump 3 1002 on 1", "jump 2 1001 on 2", "jump 0 1001 on 0"}));
  EXPECT_EQ(sheet.GetTotalPages(), 3);
}

TEST_F(WizardSheetTest, ThePageAreaLayoutPushesTheTabsAboveTheClientAreaOrHidesThemWhenAsked) {
  for (const bool noTabs : {false, true}) {
    SCOPED_TRACE(noTabs ? "no tabs" : "tabs");
    CWizardSheet sheet;
    if (noTabs) sheet.NoTabs();
    const INT_PTR result = run(sheet, [noTabs](UiDriver& ui, HWND window) {
      HWND tabs = ui.child(window, 12320);
      ASSERT_NE(tabs, nullptr);
      EXPECT_EQ(ui.isVisible(tabs), !noTabs);
      EXPECT_EQ(ui.isEnabled(tabs), !noTabs);
      // The tab row lies above the sheet's client area, the page fills it.
      const RECT client = ui.clientScreenRect(window);
      EXPECT_LT(ui.screenRect(tabs).top, client.top);
      EXPECT_TRUE(noStandardButtonShows(ui, window));
      EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU, 0);
      ASSERT_TRUE(ui.click(pageButton(ui, window, "Welcome to the wizard", kFinish)));
    });
    EXPECT_EQ(result, kFinished);
  }
}

TEST_F(WizardSheetTest, APlacedSheetTakesItsRectangleWithTheTabsAtTheirDistance) {
  PlacedSheet sheet(CRect(40, 60, 440, 300));
  sheet.SetDistanceFromTop(10);
  sheet.m_bSystemMenu = TRUE;
  const INT_PTR result = run(sheet, [](UiDriver& ui, HWND window) {
    const RECT frame = ui.screenRect(window);
    EXPECT_EQ(frame.left, 36);
    EXPECT_EQ(frame.top, 38);
    EXPECT_EQ(frame.right - frame.left, 440 - 32);
    EXPECT_EQ(frame.bottom - frame.top, 300);
    HWND tabs = ui.child(window, 12320);
    ASSERT_NE(tabs, nullptr);
    const RECT client = ui.clientScreenRect(window);
    const RECT tabRect = ui.screenRect(tabs);
    EXPECT_EQ(tabRect.left, client.left);
    EXPECT_EQ(tabRect.top - client.top, 10);
    EXPECT_EQ(tabRect.bottom - tabRect.top, 32);
    EXPECT_TRUE(noStandardButtonShows(ui, window));
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU, 0);
    ASSERT_TRUE(ui.click(pageButton(ui, window, "Welcome to the wizard", kFinish)));
  });
  EXPECT_EQ(result, kFinished);
}

TEST_F(WizardSheetTest, ClosingTheSheetWithoutExitWizardAnswersCancel) {
  CWizardSheet sheet;
  const INT_PTR result = run(sheet, [](UiDriver& ui, HWND window) { ui.pressKey(window, VK_ESCAPE); });
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace

}  // namespace wizard_sheet_test
