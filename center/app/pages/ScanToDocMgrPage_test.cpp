// The scan to document manager page as a person uses it: the saving choice
// that every showing resets to saving directly, the PDF scan each press
// builds (the tasks answer from a script and record what they were handed;
// the end-to-end tests run the real ones), the document manager opened on
// the saved file only, Back after every press, and the whole page the
// preview takes.
#include "center/app/pages/ScanToDocMgrPage.h"

#include "center/app/pages/testing/TaskPageTest.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scan_to_doc_mgr_page_test {
namespace {

using center::pages::testing::TaskCall;
using center::pages::testing::TaskPageWindow;
using center::pages::testing::TaskScript;
using platform::user::testing::UiDriver;

constexpr int kAction = 1011, kThroughTif = 4000, kDirect = 4001;

class ScanToDocMgrPageTest : public center::pages::testing::TaskPageTest<ScanToDocMgrPage> {
 protected:
  ScanToDocMgrPageTest() : TaskPageTest(4) {}
  void Open(bool fileView = false) { openPage(fileView); }
  UINT state(int id) { return ui.checkState(control(id)); }
  void scan() { pressUntilBack(kAction); }
};

TEST_F(ScanToDocMgrPageTest, EveryShowingSavesDirectlyAndTheRadiosChooseTheSavingFlag) {
  tasks.filePath = "C:\\Scans\\page.pdf";
  Open();
  EXPECT_EQ(state(kDirect), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(state(kThroughTif), static_cast<UINT>(BST_UNCHECKED));
  const struct {
    int pressed;  // 0: none
    int flag;
  } cases[] = {{0, 0}, {kThroughTif, 1}, {kDirect, 0}, {kThroughTif, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressed);
    page_->showAgain();
    EXPECT_EQ(state(kDirect), static_cast<UINT>(BST_CHECKED));
    if (c.pressed) {
      ASSERT_TRUE(press(c.pressed));
      EXPECT_EQ(state(c.pressed), static_cast<UINT>(BST_CHECKED));
      EXPECT_EQ(state(c.pressed == kDirect ? kThroughTif : kDirect), static_cast<UINT>(BST_UNCHECKED));
    }
    const std::size_t before = calls().size();
    scan();
    const std::vector<TaskCall> made = calls();
    ASSERT_EQ(made.size(), before + 2);
    EXPECT_EQ(made[before].type, 2);
    EXPECT_EQ(made[before].setUp, "pdf");
    EXPECT_EQ(made[before].mode, c.flag);
    EXPECT_EQ(made[before].device, "Office Scanner");
    EXPECT_EQ(made[before].area.left, 1.0f);  // the preview's selection
    EXPECT_EQ(made[before].area.height, 4.0f);
    EXPECT_EQ(made[before + 1].type, 37);
    EXPECT_EQ(made[before + 1].setUp, "document");
    EXPECT_EQ(made[before + 1].paths, "C:\\Scans\\page.pdf");
    EXPECT_TRUE(made[before + 1].run);
  }
}

// A scan cancelled in the save dialog or failed opens nothing; a saved file
// is opened whatever the document manager answers; Back every time.
TEST_F(ScanToDocMgrPageTest, OnlyASavedFileIsOpenedAndThePageGoesBackEveryTime) {
  const struct {
    int scanAnswer, openAnswer;
    std::vector<int> types;
  } cases[] = {{3, 1, {2}}, {2, 1, {2}}, {1, 2, {2, 37}}, {1, 1, {2, 37}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scanAnswer) + std::to_string(c.openAnswer));
    tasks = TaskScript{};
    tasks.answers[2] = {c.scanAnswer};
    tasks.answers[37] = {c.openAnswer};
    Open();
    scan();
    std::vector<int> types;
    for (const TaskCall& call : calls()) types.push_back(call.type);
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(page_->goBackCalls(), 1);
    page_.reset();
  }
}

TEST_F(ScanToDocMgrPageTest, ThePreviewTakesTheWholePageOfTheLocalesPaperAsAColourDocument) {
  const struct {
    const char* locale;
    float width, height;
  } cases[] = {{"00000409", 8.5f, 11.0f}, {"00000407", 8.2677f, 11.6929f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    center::pages::testing::setUserLocale(c.locale);
    Open();
    int intent = -7, colour = -7, brightness = -7, level = -7, resolution = -7;
    AIO_SCAN_AREA area{};
    page_->onPage([&] { page_->page().GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area); });
    EXPECT_EQ(intent, 4);
    EXPECT_EQ(colour, 2);
    EXPECT_EQ(resolution, 300);
    EXPECT_EQ(brightness, 0);  // the scan panel's
    EXPECT_EQ(level, 128);
    EXPECT_EQ(area.left, 0.0f);
    EXPECT_EQ(area.top, 0.0f);
    EXPECT_EQ(area.width, c.width);
    EXPECT_EQ(area.height, c.height);
    page_.reset();
  }
}

TEST_F(ScanToDocMgrPageTest, EachViewIsPictured) {
  Open(false);
  EXPECT_EQ(platform::user::testing::galleryPicture(page_->window(), "center-scan-to-doc-mgr-page"),
            std::vector<std::string>{});
  Open(true);
  EXPECT_EQ(platform::user::testing::galleryPicture(page_->window(), "center-scan-to-doc-mgr-page-files"),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace scan_to_doc_mgr_page_test
