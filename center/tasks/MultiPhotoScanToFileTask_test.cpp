// The multi-photo scan to file against the scan core's and the task
// dialogs' scripted doubles: the entry's rectangles, count and folder; the
// photos moved under numbered names in the rectangles' order; the picture
// dialog's names moved or converted, a stop, a skip and a name that is not
// a file name; the attention dialog's new scan; the shell's replace
// question answered as a person would; and no photo file left behind.
#include "center/tasks/MultiPhotoScanToFileTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "center/testing/TaskTest.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace multiphoto_test {

using center::testing::fileExists;
using center::testing::filesLike;
using center::testing::fileText;
using center::testing::writeFile;

constexpr AIO_SCAN_AREA kWholeBed{0, 0, 8.5f, 11.7f, 0};
constexpr int kColourPhoto = 3;
constexpr int kUse200 = 8;

struct Corners {
  float left, top, right, bottom;
};

// The caller's block of {left, top, right, bottom} entries.
HGLOBAL cornersBlock(const std::vector<Corners>& corners) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, corners.size() * sizeof(Corners));
  if (block) std::memcpy(GlobalLock(block), corners.data(), corners.size() * sizeof(Corners));
  if (block) GlobalUnlock(block);
  return block;
}

// `count` photos side by side in two rows.
std::vector<Corners> photosOnTheBed(int count) {
  std::vector<Corners> corners;
  for (int i = 0; i < count; ++i) {
    const float left = 0.5f + static_cast<float>(i % 2) * 4.0f;
    const float top = 0.5f + static_cast<float>(i / 2) * 3.0f;
    corners.push_back({left, top, left + 3.5f + 0.1f * static_cast<float>(i), top + 2.5f});
  }
  return corners;
}

class MultiPhotoTest : public center::testing::TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CreateDirectoryA("C:\\Photos", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  }
  // The task set up as the center sets it: colour photo, 200 dots per inch, the whole bed.
  void setUp(MultiPhotoScanToFileTask& task, int count, int dialog, const char* folder = "C:\\Photos") {
    EXPECT_EQ(task.SetTaskParams(kColourPhoto, kUse200, kWholeBed, count, cornersBlock(photosOnTheBed(count)), folder,
                                 dialog, "USB001"),
              1);
  }
  // Every photo file the scan core's double wrote is gone.
  void expectNoPhotoFileLeft() {
    for (const std::string& file : scan->segmentFiles) EXPECT_FALSE(fileExists(file)) << file;
  }
  std::vector<center::testing::TaskDialogCall> pictureDialogs() {
    std::vector<center::testing::TaskDialogCall> shown;
    for (const auto& call : dialogs->recorded())
      if (call.kind == AIO_DLG_ATTACHMENT) shown.push_back(call);
    return shown;
  }
  void answerPicture(const char* name, int rotation) {
    std::lock_guard<std::mutex> hold(dialogs->lock);
    dialogs->attachmentName = name;
    dialogs->rotation = rotation;
  }
};

TEST_F(MultiPhotoTest, TheEntryTakesCornersAsSizesAndEndsTheFolderWithABackslash) {
  const struct {
    const char* folder;
    const char* kept;
  } folders[] = {{"C:\\Photos", "C:\\Photos\\"}, {"C:\\Photos\\", "C:\\Photos\\"}, {"", "\\"}};
  for (const auto& f : folders) {
    MultiPhotoScanToFileTask task;
    ASSERT_EQ(task.SetTaskParams(kColourPhoto, kUse200, kWholeBed, 2, cornersBlock({{1, 1, 4, 6}, {4.5f, 0.5f, 8, 3}}),
                                 f.folder, 0, "USB001"),
              1);
    EXPECT_STREQ(task.Folder(), f.kept);
    ASSERT_NE(task.Rectangles(), nullptr);
    const SC_FRECT& first = task.Rectangles()[0];
    EXPECT_EQ(first.left, 1);
    EXPECT_EQ(first.top, 1);
    EXPECT_EQ(first.width, 3);
    EXPECT_EQ(first.height, 5);
    const SC_FRECT& second = task.Rectangles()[1];
    EXPECT_FLOAT_EQ(second.width, 3.5f);
    EXPECT_FLOAT_EQ(second.height, 2.5f);
    EXPECT_EQ(task.PhotoCount(), 2);
    EXPECT_STREQ(task.PrinterName(), "USB001");
  }
}

// Nothing is allocated or read for a count the scan core does not take,
// or a block smaller than the count; without rectangles nothing is scanned.
TEST_F(MultiPhotoTest, ACountOutsideOneToTwentyOrNoRectanglesScansNothingAndGives16) {
  const struct {
    int count;
    int entries;  // -1: no block
    int accepted;
  } cases[] = {{0, 1, 0}, {-1, 1, 0}, {21, 21, 0}, {3, 1, 0}, {2, -1, 1}, {20, -1, 1}};
  for (const auto& c : cases) {
    scan->reset();
    MultiPhotoScanToFileTask task;
    HGLOBAL block = c.entries < 0 ? nullptr : cornersBlock(photosOnTheBed(c.entries));
    EXPECT_EQ(task.SetTaskParams(kColourPhoto, kUse200, kWholeBed, c.count, block, "C:\\Photos", 0, "USB001"),
              c.accepted)
        << c.count;
    EXPECT_EQ(task.Rectangles(), nullptr) << c.count;
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SCAN_AGAIN) << c.count;
    EXPECT_TRUE(scan->segmentCalls.empty()) << c.count;
  }
  // A null block keeps rectangles held for the same count only.
  MultiPhotoScanToFileTask task;
  setUp(task, 2, 0);
  EXPECT_EQ(task.SetTaskParams(kColourPhoto, kUse200, kWholeBed, 2, nullptr, "C:\\Photos", 0, "USB001"), 1);
  EXPECT_NE(task.Rectangles(), nullptr);
  EXPECT_EQ(task.SetTaskParams(kColourPhoto, kUse200, kWholeBed, 3, nullptr, "C:\\Photos", 0, "USB001"), 1);
  EXPECT_EQ(task.Rectangles(), nullptr);
}

TEST_F(MultiPhotoTest, WithoutTheDialogThreePhotosBecomeImage1To3InTheRectanglesOrder) {
  CAIOTask handle(AIO_TASK_MULTIPHOTO_SCAN_TO_FILE);
  auto* task = dynamic_cast<MultiPhotoScanToFileTask*>(handle.operator->());
  ASSERT_NE(task, nullptr);
  setUp(*task, 3, 0);
  CAIOReturn result;
  ASSERT_EQ(task->DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_STREQ(result.GetFilePath(), "C:\\Photos\\");
  EXPECT_EQ(result.GetHResult(), 0);
  ASSERT_EQ(scan->segmentCalls.size(), 1u);
  const std::vector<Corners> corners = photosOnTheBed(3);
  ASSERT_EQ(scan->segmentCalls[0].size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(scan->segmentCalls[0][i].left, corners[i].left);
    EXPECT_FLOAT_EQ(scan->segmentCalls[0][i].width, corners[i].right - corners[i].left);
    const std::string target = "C:\\Photos\\IMAGE" + std::to_string(i + 1) + ".JPG";
    EXPECT_EQ(fileText(target), "photo " + std::to_string(i + 1) + " scan 1") << target;
  }
  EXPECT_EQ(filesLike("C:\\Photos\\*").size(), 3u);
  EXPECT_TRUE(pictureDialogs().empty());
  EXPECT_TRUE(scan->sends.empty());
  expectNoPhotoFileLeft();
  EXPECT_EQ(task->Rectangles(), nullptr);  // a second run needs a new entry
}

// The picture dialog's name: a JPG name in any case without rotation is
// moved as it is; a rotation or another type goes through the send step,
// which writes the file, and the photo file is deleted.
TEST_F(MultiPhotoTest, TheDialogsJpgNameIsMovedAndATurnedOrOtherNameConverted) {
  const struct {
    const char* name;
    int rotation;
    bool moved;
  } cases[] = {{"Beach.JPG", 0, true},    {"beach.jpg", 0, true},    {"Beach.JpG", 0, true},
               {"Beach.jpg", 90, false},  {"Beach.JPG", 270, false}, {"Beach.bmp", 0, false},
               {"Beach.BMP", 180, false}, {"Beach", 0, false},       {"Beach.jpg.png", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.rotation));
    scan->reset();
    dialogs->clear();
    answerPicture(c.name, c.rotation);
    MultiPhotoScanToFileTask task;
    setUp(task, 1, 1);
    CAIOReturn result;
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    ASSERT_EQ(scan->segmentFiles.size(), 1u);
    const std::string photo = scan->segmentFiles[0];
    const std::string out = std::string("C:\\Photos\\") + c.name;
    const auto shown = pictureDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].argument, 1);
    EXPECT_EQ(shown[0].picturePath, photo);
    EXPECT_EQ(shown[0].nameOnEntry, "C:\\Photos\\IMAGE1.JPG");
    EXPECT_EQ(shown[0].pageNumber, 1);
    EXPECT_EQ(shown[0].pageCount, 1);
    if (c.moved) {
      EXPECT_TRUE(scan->sends.empty());
      EXPECT_EQ(fileText(out), "photo 1 scan 1");
    } else {
      ASSERT_EQ(scan->sends.size(), 1u);
      EXPECT_EQ(scan->sends[0].inFile, photo);
      EXPECT_EQ(scan->sends[0].outFile, out);
      EXPECT_EQ(scan->sends[0].destination, DDS_FILE);
      EXPECT_EQ(scan->sends[0].xDpi, 0);  // a file sent, not a scan
      EXPECT_EQ(task.ImageInfo()->GetRotateAngle(), c.rotation);
    }
    expectNoPhotoFileLeft();
    for (const std::string& name : filesLike("C:\\Photos\\*")) DeleteFileA(("C:\\Photos\\" + name).c_str());
  }
}

// 3 stops: that photo and the later ones are neither shown nor stored; any
// answer but 2 skips one. Their photo files go all the same.
TEST_F(MultiPhotoTest, AStopStoresNothingMoreAndASkippedPhotoIsNotLeftBehind) {
  const struct {
    std::vector<int> answers;
    int shown;
    int sends;
    int done;
  } cases[] = {{{AIO_DLG_CANCELLED}, 1, 0, AIO_TASK_FAILURE},
               {{AIO_DLG_GO_ON, AIO_DLG_CANCELLED}, 2, 1, AIO_TASK_SUCCESS},
               {{AIO_DLG_NOTHING_SHOWN, AIO_DLG_GO_ON, AIO_DLG_GO_ON}, 3, 2, AIO_TASK_SUCCESS},
               {{AIO_DLG_NOTHING_SHOWN}, 3, 0, AIO_TASK_FAILURE}};
  for (const auto& c : cases) {
    scan->reset();
    dialogs->clear();
    {
      std::lock_guard<std::mutex> hold(dialogs->lock);
      dialogs->answers[AIO_DLG_ATTACHMENT].assign(c.answers.begin(), c.answers.end());
    }
    answerPicture("Kept.png", 0);
    MultiPhotoScanToFileTask task;
    setUp(task, 3, 1);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), c.done) << c.answers.size();
    EXPECT_EQ(static_cast<int>(pictureDialogs().size()), c.shown) << c.answers.size();
    EXPECT_EQ(static_cast<int>(scan->sends.size()), c.sends) << c.answers.size();
    EXPECT_STREQ(result.GetFilePath(), c.done == AIO_TASK_SUCCESS ? "C:\\Photos\\" : "");
    ASSERT_EQ(scan->segmentFiles.size(), 3u);
    expectNoPhotoFileLeft();
  }
}

// The name comes back from another library: one that names anything but a
// file in the folder stores nothing.
TEST_F(MultiPhotoTest, ADialogNameThatIsNoFileNameStoresNothing) {
  for (const char* name : {"..\\Outside.jpg", "C:\\Other.jpg", "sub/Photo.jpg", "..", ""}) {
    scan->reset();
    dialogs->clear();
    answerPicture(name, 0);
    MultiPhotoScanToFileTask task;
    setUp(task, 1, 1);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE) << name;
    EXPECT_TRUE(scan->sends.empty()) << name;
    EXPECT_TRUE(filesLike("C:\\Photos\\*").empty()) << name;
    EXPECT_FALSE(fileExists("C:\\Outside.jpg"));
    EXPECT_FALSE(fileExists("C:\\Other.jpg"));
    expectNoPhotoFileLeft();
  }
}

// -6 from the scan or from the last conversion: the attention dialog's 2
// scans every photo again into new files; its other answers end with 2.
TEST_F(MultiPhotoTest, TheAttentionDialogsGoOnScansAllPhotosAgain) {
  const struct {
    bool inScan;
    int answer;
    int scans;
    int done;
  } cases[] = {{false, AIO_DLG_GO_ON, 2, AIO_TASK_SUCCESS},
               {false, AIO_DLG_CANCELLED, 1, AIO_TASK_FAILURE},
               {true, AIO_DLG_GO_ON, 2, AIO_TASK_SUCCESS},
               {true, AIO_DLG_CANCELLED, 1, AIO_TASK_FAILURE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.inScan ? "scan " : "send ") + std::to_string(c.answer));
    scan->reset();
    dialogs->clear();
    dialogs->answer(AIO_DLG_DEVICE_ATTENTION, {c.answer});
    if (c.inScan) scan->segmentCodes = {SC_ERROR_ATTENTION, 0};
    else scan->sendCodes = {0, SC_ERROR_ATTENTION, 0};
    answerPicture("Turned.jpg", 90);
    MultiPhotoScanToFileTask task;
    setUp(task, 2, 1);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), c.done);
    EXPECT_EQ(static_cast<int>(scan->segmentCalls.size()), c.scans);
    const auto kinds = dialogs->kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), static_cast<unsigned>(AIO_DLG_DEVICE_ATTENTION)), 1);
    if (c.scans == 2) {
      // The second scan's photos are the ones sent last.
      ASSERT_FALSE(scan->sends.empty());
      EXPECT_EQ(scan->sends.back().inFile, scan->segmentFiles.back());
      EXPECT_EQ(scan->segmentCalls[1].size(), 2u);
    }
    expectNoPhotoFileLeft();
  }
}

TEST_F(MultiPhotoTest, AScanThatFailsStoresNothingAndGivesItsTaskResult) {
  const struct {
    int code;
    unsigned dialog;  // 0: none
  } cases[] = {{SC_ERROR_BUSY, AIO_DLG_DEVICE_BUSY}, {SC_ERROR_DEVICE_LOST, 0}, {SC_ERROR_ARGUMENT, 0}};
  for (const auto& c : cases) {
    scan->reset();
    dialogs->clear();
    scan->segmentCodes = {c.code};
    MultiPhotoScanToFileTask task;
    setUp(task, 2, 0);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE) << c.code;
    EXPECT_EQ(result.GetHResult(), c.code);
    EXPECT_STREQ(result.GetFilePath(), "");
    EXPECT_TRUE(filesLike("C:\\Photos\\*").empty());
    const auto kinds = dialogs->kinds();
    if (c.dialog) EXPECT_NE(std::find(kinds.begin(), kinds.end(), c.dialog), kinds.end()) << c.code;
  }
}

// The move does not silence the shell: a photo meeting a file of its name
// asks the person. Yes replaces it; No keeps the older file; Cancel fails
// the move, and the run ends with 2. The photo file goes in every case.
TEST_F(MultiPhotoTest, AMoveOntoAnExistingFileAsksTheShellsReplaceQuestion) {
  platform::setRootSetting("messagebox", "");  // the person answers
  const struct {
    int answer;
    int done;
    const char* first;
  } cases[] = {{IDYES, AIO_TASK_SUCCESS, "photo 1 scan 1"},
               {IDNO, AIO_TASK_SUCCESS, "an older photo"},
               {IDCANCEL, AIO_TASK_FAILURE, "an older photo"}};
  for (const auto& c : cases) {
    scan->reset();
    ASSERT_TRUE(writeFile("C:\\Photos\\IMAGE1.JPG", "an older photo"));
    DeleteFileA("C:\\Photos\\IMAGE2.JPG");
    MultiPhotoScanToFileTask task;
    setUp(task, 2, 0);
    CAIOReturn result;
    std::string question;
    const int done = platform::user::testing::shownWhileDriven<int>([&] { return task.DoTask(&result); },
                                                                    [&](platform::user::testing::UiDriver& ui) {
                                                                      HWND box = ui.waitForMessageBox();
                                                                      if (!box) return;
                                                                      question = ui.messageBoxText(box);
                                                                      ui.answerMessageBox(box, c.answer);
                                                                      ui.waitUntilGone(box);
                                                                    });
    EXPECT_EQ(done, c.done) << c.answer;
    EXPECT_NE(question.find("IMAGE1.JPG"), std::string::npos) << question;
    EXPECT_EQ(fileText("C:\\Photos\\IMAGE1.JPG"), c.first) << c.answer;
    EXPECT_EQ(fileText("C:\\Photos\\IMAGE2.JPG"), "photo 2 scan 1") << c.answer;
    expectNoPhotoFileLeft();
  }
}

}  // namespace multiphoto_test
