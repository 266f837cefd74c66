// The album layout dialog as a person meets it on the center's resources:
// the radio button of the value passed in, each radio and picture button
// choosing its value and leaving one radio checked, OK answering the last
// choice (or the value passed in) and Cancel.
#include "center/app/pages/AlbumActionDlg.h"

#include "center/controls/ControlsModule.h"
#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace album_action_dlg_test {
namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

constexpr int kRadios[] = {1012, 1013, 1014, 1015, 2109, 2111};

// The dialog run modally on a thread of its own with `value` passed in.
class LayoutDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(InitControlsDLL(), 0); }
  void TearDown() override {
    if (runner.joinable()) {
      if (dialog) PostMessageA(dialog, WM_CLOSE, 0, 0);
      runner.join();
    }
  }
  HWND Open(int value) {
    runner = std::thread([this, value] {
      center::testing::CenterResources resources;
      CAlbumActionDlg layouts;
      layouts.m_nLayoutFilter = value;
      result = static_cast<int>(layouts.DoModal());
      chosen = layouts.m_nLayoutFilter;
    });
    dialog = ui.waitFor(Query::ofText("Album Layouts"));
    return dialog;
  }
  int Press(int button) {
    EXPECT_TRUE(ui.click(ui.child(dialog, button)));
    runner.join();
    dialog = nullptr;
    return result;
  }
  std::vector<int> Checked() {
    std::vector<int> on;
    for (int id : kRadios)
      if (ui.checkState(ui.child(dialog, id)) == BST_CHECKED) on.push_back(id);
    return on;
  }

  UiDriver ui;
  std::thread runner;
  HWND dialog = nullptr;
  int result = 0;
  int chosen = 0;
};

TEST_F(LayoutDialogTest, OpensWithTheRadioOfTheValuePassedIn) {
  const struct {
    int value;
    int radio;
  } cases[] = {{1, 1012}, {2, 1013}, {3, 1014}, {4, 1015}, {5, 2111}, {6, 2109}, {-1, 1012}, {9, 1012}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_NE(Open(c.value), nullptr);
    EXPECT_EQ(Checked(), std::vector<int>{c.radio});
    EXPECT_FALSE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    if (c.value == 4) EXPECT_EQ(galleryPicture(dialog, "center-album-layout-dialog"), std::vector<std::string>{});
    // OK without a click answers the value passed in.
    EXPECT_EQ(Press(IDOK), IDOK);
    EXPECT_EQ(chosen, c.value);
  }
}

TEST_F(LayoutDialogTest, EachRadioAndPictureButtonChoosesItsValueAndChecksItsRadioAlone) {
  const struct {
    int button;
    int value;
    int radio;
  } clicks[] = {{2019, 6, 2109}, {2020, 5, 2111}, {1013, 2, 1013}, {2018, 4, 1015},
                {1012, 1, 1012}, {2017, 3, 1014}, {2016, 2, 1013}, {2111, 5, 2111}};
  ASSERT_NE(Open(-1), nullptr);
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.button);
    const HWND button = ui.child(dialog, c.button);
    RECT face{};
    ::GetClientRect(button, &face);
    // The picture buttons take the click on their picture.
    ASSERT_TRUE(ui.clickAt(button, POINT{face.right / 2, face.bottom / 2}));
    EXPECT_EQ(Checked(), std::vector<int>{c.radio});
  }
  EXPECT_EQ(Press(IDOK), IDOK);
  EXPECT_EQ(chosen, 5);
}

TEST_F(LayoutDialogTest, CancelAnswersCancel) {
  ASSERT_NE(Open(3), nullptr);
  ASSERT_TRUE(ui.click(ui.child(dialog, 1015)));
  EXPECT_EQ(Press(IDCANCEL), IDCANCEL);
}

}  // namespace
}  // namespace album_action_dlg_test
