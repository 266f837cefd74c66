// The folder picker as a person uses it: the drive box, the folder list,
// the name box, OK and Cancel; the answer the picker keeps is checked.
#include "ui/utility/settings/CDirPick.h"

#include "platform/files/files.h"
#include "platform/user/testing/Gallery.h"
#include "ui/utility/wizards/testing/WindowSession.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;

class DirPickTest : public wizards_testing::WindowSessionTest {
 protected:
  void SetUp() override {
    WindowSessionTest::SetUp();
    ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_d").c_str(), 0700), 0);
    ASSERT_TRUE(CreateDirectoryA("C:\\Setup", nullptr));
    ASSERT_TRUE(CreateDirectoryA("D:\\Disc", nullptr));
    ASSERT_TRUE(CreateDirectoryA("D:\\Disc\\Drivers", nullptr));
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\Setup"));
  }
  void TearDown() override {
    if (runner.joinable()) runner.join();
    WindowSessionTest::TearDown();
  }
  // Runs the picker on the host's thread as the post-install wizard does;
  // the dialog captioned `caption`.
  HWND pick(const char* title, const char* caption) {
    runner = std::thread([this, title] {
      host.onHostThread([this, title] {
        CDirPick picker(FALSE, nullptr, nullptr, 6, nullptr, nullptr);
        result = picker.DoPick(nullptr, title);
        folder = std::string(picker.GetFolder());
        return 1;
      });
    });
    return ui.waitFor(Query::ofText(caption));
  }
  void finish() { runner.join(); }

  std::thread runner;
  std::atomic<int> result{-5};
  std::string folder = "<unset>";
};

// OK right away answers the drive the box shows; without a title the
// caption is the library's own.
TEST_F(DirPickTest, OkAtOnceAnswersTheDriveTheBoxShows) {
  HWND dialog = pick(nullptr, "Find the installation disc");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ui.text(ui.child(dialog, CDirPick::kNameBox)), "");
  EXPECT_EQ(ui.items(ui.child(dialog, CDirPick::kDrives)), (std::vector<std::string>{"c:", "d:"}));
  EXPECT_EQ(galleryPicture(dialog, "utility-folder-picker"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  finish();
  EXPECT_EQ(result.load(), IDOK);
  EXPECT_EQ(folder, "c:");
}

// A folder chosen in the list shows the current folder in the name box;
// OK still answers the drive of the drive box, in the case it shows.
TEST_F(DirPickTest, OkAfterAFolderOnAnotherDriveAnswersThatDrive) {
  HWND dialog = pick("Where is the disc?", "Where is the disc?");
  ASSERT_NE(dialog, nullptr);
  HWND drives = ui.child(dialog, CDirPick::kDrives);
  ASSERT_TRUE(ui.select(drives, 1));
  HWND folders = ui.child(dialog, CDirPick::kFolders);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.items(folders) == std::vector<std::string>{"D:\\", "Disc"}; }));
  ASSERT_TRUE(ui.select(folders, 1));
  HWND name = ui.child(dialog, CDirPick::kNameBox);
  EXPECT_TRUE(ui.waitUntil([&] { return ui.text(name) == "D:\\"; })) << ui.text(name);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  finish();
  EXPECT_EQ(result.load(), IDOK);
  EXPECT_EQ(folder, "d:");
}

// Cancel answers IDCANCEL and keeps what the person typed last.
TEST_F(DirPickTest, CancelAfterTypingKeepsTheTypedText) {
  HWND dialog = pick("Where is the disc?", "Where is the disc?");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.type(ui.child(dialog, CDirPick::kNameBox), "E:\\Setup"));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  finish();
  EXPECT_EQ(result.load(), IDCANCEL);
  EXPECT_EQ(folder, "E:\\Setup");
}

}  // namespace
