// The class library's sample on a real (virtual) display: a property sheet
// of two pages from the program's resources shows through the presenter,
// its texts are on the screen where the driver finds them, and a click made
// at the X server applies the pages. Its own program, since the presenter
// looks at DISPLAY once per process.
#include "platform/classlib/classlib.h"
#include "platform/classlib/testing/ids.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/Screenshot.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

using platform::user::testing::Query;
using platform::user::testing::Screenshot;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;

namespace {

class NamePage : public CPropertyPage {
 public:
  NamePage() : CPropertyPage(IDD_PAGE_ONE) {}
  CString m_name = "Sample";
  bool applied = false;
  void OnOK() override { applied = true; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, m_name); }
};

class CopiesPage : public CPropertyPage {
 public:
  CopiesPage() : CPropertyPage(IDD_PAGE_TWO) {}
  int m_copies = 2;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_COPIES, m_copies); }
};

TEST(ClassSamplePresenterTest, APropertySheetShowsOnTheDisplayAndTakesARealClick) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();

  NamePage one;
  CopiesPage two;
  INT_PTR result = 0;
  // Joined at the end, also when an assertion ends the test early.
  std::jthread owner([&] {
    CPropertySheet sheet(IDS_TITLE);
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    result = sheet.DoModal();
  });

  UiDriver ui;
  HWND sheet = ui.waitFor(Query::ofText("Printer settings"));
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(platform::user::presenter::running());
  HWND name = ui.waitFor(Query::ofClass("Edit").in(sheet).withId(IDC_NAME));
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.text(name) == "Sample"; })) << ui.text(name);
  ASSERT_TRUE(platform::user::presenter::waitUntilShown(sheet, 10000));
  const Screenshot shot = screen.screenshot();
  ASSERT_TRUE(shot.complete());
  EXPECT_TRUE(shot.keep("sample.png"));
  // The page's label and the sheet's buttons have text on the screen.
  for (HWND control : {ui.find(Query::ofText("&Name:").in(sheet)), ui.child(sheet, IDOK), ui.child(sheet, IDCANCEL)}) {
    ASSERT_NE(control, nullptr);
    EXPECT_GT(shot.darkPixelsIn(control), 5) << ui.text(control);
  }
  display.clickOn(ui.child(sheet, IDOK));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  owner.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(one.applied);
  EXPECT_STREQ(one.m_name, "Sample");
}

}  // namespace
