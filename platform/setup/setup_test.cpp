// The disk prompt as a person meets it: a disc already in the drive answers
// at once; otherwise the prompt waits for the disc, refuses the wrong one
// and answers Cancel and Skip.
#include "platform/setup/setup.h"

#include "platform/files/files.h"
#include "platform/files/testing/CdDrive.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using platform::testing::CdDrive;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

namespace {

// Without Skip, and with the look at the source folder before a window opens. A test that wants
// Skip takes IDF_NOSKIP out again.
constexpr DWORD kStyle = IDF_NOBROWSE | IDF_NOSKIP | IDF_NODETAILS | IDF_CHECKFIRST;

class DiskPromptTest : public ::testing::Test {
 protected:
  // Gives each disc a file of its own. The prompt looks for disc2.id, so PNQT_CD1 in the drive is
  // a wrong disc and not merely an empty drive.
  void SetUp() override {
    std::FILE* file = std::fopen((cd.discFolder("PNQT_CD2") + "/disc2.id").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    std::fclose(std::fopen((cd.discFolder("PNQT_CD1") + "/disc1.id").c_str(), "w"));
  }
  // The null title brings up the default "Files Needed", by which the tests find the window, and
  // the null tag file makes disc2.id the file looked for.
  UINT prompt(DWORD style, DWORD size = MAX_PATH) {
    return SetupPromptForDiskA(nullptr, nullptr, "PNQT_CD2", "D:\\", "disc2.id", nullptr, style, path, size, &required);
  }
  CdDrive cd{'d'};
  char path[MAX_PATH] = {};
  DWORD required = 0;
};

TEST_F(DiskPromptTest, TheRightDiscAlreadyInTheDriveAnswersWithoutAWindow) {
  ASSERT_TRUE(cd.insert("PNQT_CD2"));
  EXPECT_EQ(prompt(kStyle), DPROMPT_SUCCESS);
  EXPECT_STREQ(path, "D:\\");
  EXPECT_EQ(required, 4u);
  // Three bytes hold "D:\" but not its NUL, so the call fails by one and still reports 4.
  EXPECT_EQ(prompt(kStyle, 3), DPROMPT_BUFFERTOOSMALL);
  EXPECT_EQ(required, 4u);
}

// The first lambda blocks in the modal prompt while the second plays the user, so the disc can be
// changed with the window open.
TEST_F(DiskPromptTest, ThePromptRefusesTheWrongDiscAndAnswersOnceTheRightOneIsIn) {
  ASSERT_TRUE(cd.insert("PNQT_CD1"));
  const UINT result =
      shownWhileDriven<UINT>([&] { return prompt(kStyle); },
                             [&](UiDriver& ui) {
                               HWND dialog = ui.waitFor(Query::ofText("Files Needed"));
                               ASSERT_NE(dialog, nullptr);
                               EXPECT_EQ(ui.text(ui.child(dialog, kDiskPromptText)), "Insert PNQT_CD2 and click OK.");
                               // kStyle holds IDF_NOSKIP, so the template has no such button.
                               EXPECT_EQ(ui.child(dialog, kDiskPromptSkip), nullptr);
                               EXPECT_EQ(galleryPicture(dialog, "setup-disk-prompt"), std::vector<std::string>{});
                               ui.click(ui.child(dialog, IDOK));
                               HWND problem = ui.child(dialog, kDiskPromptProblem);
                               // The problem line starts empty and is filled only when OK fails to
                               // find the file, so any text in it shows the refusal was handled.
                               EXPECT_TRUE(ui.waitUntil([&] { return !ui.text(problem).empty(); }));
                               EXPECT_TRUE(IsWindow(dialog));
                               // The path field is not touched: the same "D:\" passes on the
                               // second OK because the file is looked up afresh at each click.
                               ASSERT_TRUE(cd.insert("PNQT_CD2"));
                               ui.click(ui.child(dialog, IDOK));
                               EXPECT_TRUE(ui.waitUntilGone(dialog));
                             });
  EXPECT_EQ(result, DPROMPT_SUCCESS);
  EXPECT_STREQ(path, "D:\\");
}

// No disc is inserted here, so the first look finds nothing and each case gets its window.
TEST_F(DiskPromptTest, CancelEscapeAndSkipAnswerTheirButtons) {
  const struct {
    DWORD style;
    int button;  // 0: the Escape key
    UINT result;
  } cases[] = {
      {kStyle, IDCANCEL, DPROMPT_CANCEL},
      {kStyle, 0, DPROMPT_CANCEL},
      {kStyle & ~IDF_NOSKIP, kDiskPromptSkip, DPROMPT_SKIPFILE},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that the last check proves the prompt wrote no folder.
    path[0] = '\0';
    const UINT result = shownWhileDriven<UINT>([&] { return prompt(c.style); },
                                               [&](UiDriver& ui) {
                                                 HWND dialog = ui.waitFor(Query::ofText("Files Needed"));
                                                 ASSERT_NE(dialog, nullptr);
                                                 // Escape goes to the path field, a child of the
                                                 // dialog, and must still close the whole window as
                                                 // Cancel does.
                                                 if (c.button) ui.click(ui.child(dialog, c.button));
                                                 else ui.pressKey(ui.child(dialog, kDiskPromptPath), VK_ESCAPE);
                                                 EXPECT_TRUE(ui.waitUntilGone(dialog));
                                               });
    // The button's number is printed on failure to tell which case it was; 0 is the Escape one.
    EXPECT_EQ(result, c.result) << c.button;
    EXPECT_STREQ(path, "") << c.button;
  }
}

}  // namespace
