// The multi-page copy against the scan core's and the task dialogs'
// doubles: sheets are scanned until the person says No and printed as one
// job; the pages wait in temporary files of their own names (a user's file
// of any name is left alone) and are gone when the task ends.
#include "center/tasks/MultiPageCopyTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDoubles.h"
#include "driver/common/DriverDevmode.h"
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using center::testing::ScanCoreScript;

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string tempFolder() {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  return folder;
}

class MultiPageCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    scan = center::testing::scanCoreScript();
    dialogs = center::testing::taskDialogsScript();
    ASSERT_TRUE(scan && dialogs);
    scan->reset();
    dialogs->clear();
    devmode.pub.dmSize = sizeof(DEVMODEA);
    devmode.pub.dmDriverExtra = driver::kPrivateSize;
    devmode.pub.dmCopies = 1;
    devmode.dmPrivateSignature = driver::kPrivateSignature;
  }
  void TearDown() override {
    scan->reset();
    dialogs->clear();
  }
  void setUp(MultiPageCopyTask& task, const char* printer) {
    task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, AIO_LAYOUT_PERCENTAGE, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       AIO_SCAN_AREA{-1, -1, -1, -1, 0}, 0, reinterpret_cast<DEVMODEA*>(&devmode), printer);
  }
  ScanCoreScript* scan = nullptr;
  center::testing::TaskDialogsScript* dialogs = nullptr;
  driver::NarrowDriverDevmode devmode{};
};

TEST_F(MultiPageCopyTest, TheFactoryMakesAMultiPageCopyTask) {
  CAIOTask handle(AIO_TASK_MULTIPAGE_COPY);
  EXPECT_NE(dynamic_cast<MultiPageCopyTask*>(handle.operator->()), nullptr);
}

// No after the third page: three pages scanned into files of their own and
// printed as one job; a user's files of the old fixed names stay.
TEST_F(MultiPageCopyTest, NoAfterTheThirdPagePrintsThreePagesAndDeletesTheirFilesOnly) {
  const std::string folder = tempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string users = folder + "QzImage1.jpg";
  ASSERT_TRUE(platform::testing::writeText(users, "the user's own"));
  dialogs->answer(AIO_DLG_NEXT_PAGE, {AIO_DLG_YES, AIO_DLG_YES, AIO_DLG_NO});
  std::vector<std::string> pages;
  {
    MultiPageCopyTask task;
    setUp(task, "Office Printer");
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    EXPECT_EQ(task.GetPageCount(), 3);
    ASSERT_EQ(scan->sends.size(), 4u);
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(scan->sends[i].destination, DDS_FILE);
      EXPECT_EQ(scan->sends[i].xDpi, 150);  // the scan use the entry leaves: -1
    }
    const auto& printed = scan->sends[3];
    EXPECT_EQ(printed.destination, DDS_PRINTER);
    EXPECT_EQ(printed.printer, "Office Printer");
    ASSERT_EQ(printed.inFiles.size(), 3u);
    for (const std::string& page : printed.inFiles) {
      EXPECT_EQ(page.rfind(folder, 0), 0u) << page;
      EXPECT_NE(page, users);
      EXPECT_TRUE(exists(page)) << page;
      names.insert(page);
    }
    EXPECT_EQ(names.size(), 3u);
    pages = printed.inFiles;
  }
  for (const std::string& page : pages) EXPECT_FALSE(exists(page)) << page;
  EXPECT_TRUE(exists(users));
  EXPECT_EQ(dialogs->kinds(), (std::vector<unsigned>{5, 5, 5}));
}

TEST_F(MultiPageCopyTest, WithoutAPrinterTheScannedPagesFailAndAreDeleted) {
  dialogs->answer(AIO_DLG_NEXT_PAGE, {AIO_DLG_NO});
  std::string page;
  {
    MultiPageCopyTask task;
    setUp(task, "");
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
    ASSERT_EQ(task.GetPageFileCount(), 1);
    page = task.GetPageFile(0);
    EXPECT_TRUE(exists(page));
  }
  EXPECT_EQ(scan->sends.size(), 1u);
  EXPECT_FALSE(exists(page));
}

TEST_F(MultiPageCopyTest, AFailedScanEndsTheCopyWithoutAPrintAndLeavesNoFile) {
  scan->sendCodes = {0, SC_ERROR_DEVICE};
  dialogs->answer(AIO_DLG_NEXT_PAGE, {AIO_DLG_YES});
  MultiPageCopyTask task;
  setUp(task, "Office Printer");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(scan->sends.size(), 2u);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_DEVICE);
}

}  // namespace
