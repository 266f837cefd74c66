// The 3D preview task against the 3D effects library's double beside the
// center utilities: what reaches the library, the frames' names in the
// result record, the computed bounds, the 3D progress window around the
// rendering, and the page pictures gone on every way out.
#include "center/tasks/ThreeDTask.h"

#include "center/tasks/AIOTask.h"
#include "center/tasks/ThreeDPrintTask.h"
#include "center/testing/TaskTest.h"
#include "center/testing/ThreeDTesting.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using center::testing::AlbumPages;
using center::testing::fields;
using center::testing::fileExists;
using center::testing::filesLike;
using center::testing::kAlbumPicture;
using center::testing::namesOf;
using center::testing::temporaryFolder;
using center::testing::threeDCalls;

std::vector<std::string> frameNames(const CAIOReturn& result) {
  CStringList files;
  result.GetFileList(files);
  return namesOf(files);
}

using ThreeDTaskTest = center::testing::ThreeDTest;

TEST_F(ThreeDTaskTest, TheFactoryMakesThePreviewAndThePrintTask) {
  CAIOTask preview(AIO_TASK_THREE_D);
  EXPECT_NE(dynamic_cast<ThreeDTask*>(preview.operator->()), nullptr);
  CAIOTask print(AIO_TASK_THREE_D_PRINT);
  EXPECT_NE(dynamic_cast<ThreeDPrintTask*>(print.operator->()), nullptr);
}

TEST_F(ThreeDTaskTest, AnInvalidKindFewerThanTwoPagesOrNoPathGiveFiveAndRenderNothing) {
  AlbumPages two(2);
  AlbumPages one(1);
  for (const auto& c : center::testing::refusedEffects(false, &two.list, &one.list)) {
    SCOPED_TRACE(c.kind);
    ThreeDTask task;
    task.SetThreeDParams(c.kind, c.pages, c.path, RECT{}, RECT{});
    EXPECT_EQ(task.ValidateThreeDParams(), AIO_TASK_NO_RESULT_RECORD);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_NO_RESULT_RECORD);
  }
  ThreeDTask task;
  task.SetThreeDParams(AIO_THREE_D_MOTION_PREVIEW, &two.list, kAlbumPicture, RECT{}, RECT{});
  EXPECT_EQ(task.DoTask(nullptr), AIO_TASK_NO_RESULT_RECORD) << "no result record";
  EXPECT_TRUE(threeDCalls().empty());
  EXPECT_TRUE(progress().empty());
  expectNoPicturesLeft();
}

// Twelve frames reported: twelve names, 0 to 11 before the extension, of
// frames beside the caller's picture that stay; the library was given the
// pages as temporary pictures, which are gone, and a file of the old
// page-picture name beside the caller's picture is untouched.
TEST_F(ThreeDTaskTest, AMotionPreviewOfTwelveFramesNamesTwelveFramesThatStay) {
  ASSERT_TRUE(platform::testing::writeText("C:\\Album\\page~0.jpg", "the user's own"));
  platform::setRootSetting("3dmade", "12");
  AlbumPages album(3);
  CAIOTask handle(AIO_TASK_THREE_D);
  auto* task = dynamic_cast<ThreeDTask*>(handle.operator->());
  ASSERT_NE(task, nullptr);
  task->SetThreeDParams(AIO_THREE_D_MOTION_PREVIEW, &album.list, kAlbumPicture, RECT{}, RECT{});
  CAIOReturn result;
  EXPECT_EQ(handle->DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_EQ(result.GetTaskType(), AIO_TASK_THREE_D);
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) expected.push_back("C:\\Album\\page" + std::to_string(i) + ".jpg");
  EXPECT_EQ(frameNames(result), expected);
  for (const std::string& frame : expected) EXPECT_TRUE(fileExists(frame)) << frame;
  const auto calls = threeDCalls();
  ASSERT_EQ(calls.size(), 1u);
  const auto call = fields(calls[0]);
  ASSERT_EQ(call.size(), 9u) << calls[0];
  EXPECT_EQ(call[0], "TDIMotionPreview");
  EXPECT_EQ(call[1], "3");
  for (int i = 2; i <= 4; ++i) {
    EXPECT_EQ(call[i].rfind(temporaryFolder(), 0), 0u) << call[i];
    EXPECT_FALSE(fileExists(call[i])) << call[i];
  }
  EXPECT_EQ(call[5], "C:\\Album\\page");
  EXPECT_EQ(call[6] + "|" + call[7] + "|" + call[8], "100|75|75");
  // The pages reached the library at 75 dots per inch.
  for (const std::string& picture : center::testing::threeDPictures()) EXPECT_EQ(fields(picture)[3], "75") << picture;
  EXPECT_EQ(platform::testing::readText("C:\\Album\\page~0.jpg"), "the user's own");
  expectNoPicturesLeft();
  expectShownAndClosed();
}

// An all-zero bounds rectangle comes back as the library computed it;
// given bounds pass as they are. The pair is the first two pages.
TEST_F(ThreeDTaskTest, A3DPreviewReturnsTheBoundsTheLibraryComputed) {
  platform::setRootSetting("3dbounds", "12,24,612,824");
  const struct {
    RECT bounds;
    RECT expected;
    std::size_t calls;
  } cases[] = {{RECT{}, RECT{12, 24, 612, 824}, 2}, {RECT{1, 2, 30, 40}, RECT{1, 2, 30, 40}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calls);
    DeleteFileA(center::testing::kThreeDLog);
    AlbumPages album(3);
    ThreeDTask task;
    task.SetThreeDParams(AIO_THREE_D_3D_PREVIEW, &album.list, kAlbumPicture, c.bounds, RECT{5, 5, 6, 6});
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
    const CRect crop = result.GetAutoCropRect();
    EXPECT_EQ(crop.left, c.expected.left);
    EXPECT_EQ(crop.top, c.expected.top);
    EXPECT_EQ(crop.right, c.expected.right);
    EXPECT_EQ(crop.bottom, c.expected.bottom);
    const auto calls = threeDCalls();
    ASSERT_EQ(calls.size(), c.calls);
    const auto call = fields(calls.back());
    EXPECT_EQ(call[0], "TDI3DPreview");
    EXPECT_EQ(call[3], "C:\\Album\\page");
    EXPECT_EQ(frameNames(result), std::vector<std::string>{"C:\\Album\\page0.jpg"});
  }
  expectNoPicturesLeft();
}

TEST_F(ThreeDTaskTest, AMorphPreviewMorphsTheFirstPageIntoTheSecond) {
  platform::setRootSetting("3dmade", "3");
  AlbumPages album(2);
  ThreeDTask task;
  task.SetThreeDParams(AIO_THREE_D_MORPH_PREVIEW, &album.list, kAlbumPicture, RECT{}, RECT{});
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  const auto calls = threeDCalls();
  ASSERT_EQ(calls.size(), 1u);
  const auto call = fields(calls[0]);
  EXPECT_EQ(call[0], "TDIMorphPreview");
  EXPECT_NE(call[1], call[2]);
  EXPECT_EQ(call[3] + "|" + call[4] + "|" + call[5] + "|" + call[6], "C:\\Album\\page|100|75|75");
  EXPECT_EQ(frameNames(result).size(), 3u);
  expectNoPicturesLeft();
}

// The library missing, or failing: no frames, its answer, and the page
// pictures and the window gone all the same.
TEST_F(ThreeDTaskTest, AMissingOrFailingLibraryNamesNoFramesAndLeavesNothing) {
  const struct {
    const char* setting;
    const char* value;
    int answer;
  } cases[] = {{"3dmissing", "1", AIO_TASK_FAILURE},
               {"3dresult_TDIMotionPreview", "3", AIO_TASK_FAILURE},
               {"3dresult_TDIMotionPreview", "6", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + "=" + c.value);
    dialogs->clear();
    platform::setRootSetting(c.setting, c.value);
    AlbumPages album(2);
    ThreeDTask task;
    task.SetThreeDParams(AIO_THREE_D_MOTION_PREVIEW, &album.list, kAlbumPicture, RECT{}, RECT{});
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), c.answer);
    EXPECT_TRUE(frameNames(result).empty());
    EXPECT_EQ(result.GetTaskType(), AIO_TASK_NONE);
    expectNoPicturesLeft();
    expectShownAndClosed();
    platform::setRootSetting(c.setting, "0");
  }
}

// While the library renders, the window is up (and only shown); once the
// task returns it is gone.
TEST_F(ThreeDTaskTest, TheProgressWindowShowsWhileTheLibraryRendersAndIsGoneAfter) {
  platform::setRootSetting("3dhold", "1");
  HANDLE rendering = CreateEventA(nullptr, FALSE, FALSE, center::testing::kThreeDRendering);
  HANDLE goOn = CreateEventA(nullptr, TRUE, FALSE, center::testing::kThreeDGoOn);
  ASSERT_NE(rendering, nullptr);
  ASSERT_NE(goOn, nullptr);
  AlbumPages album(2);
  ThreeDTask task;
  task.SetThreeDParams(AIO_THREE_D_3D_PREVIEW, &album.list, kAlbumPicture, RECT{1, 1, 9, 9}, RECT{});
  CAIOReturn result;
  int answer = 0;
  std::thread run([&] { answer = task.DoTask(&result); });
  const bool entered = WaitForSingleObject(rendering, 60000) == WAIT_OBJECT_0;
  std::vector<int> during = progress();
  SetEvent(goOn);
  run.join();
  CloseHandle(rendering);
  CloseHandle(goOn);
  ASSERT_TRUE(entered);
  ASSERT_FALSE(during.empty()) << "the window shows while the library renders";
  EXPECT_EQ(std::count(during.begin(), during.end(), 0), 0);
  EXPECT_EQ(answer, AIO_TASK_SUCCESS);
  expectShownAndClosed();
}

// Two 3D tasks in flight at once (the window's named events are shared):
// both end, each closing its own window.
TEST_F(ThreeDTaskTest, TwoTasksRenderingAtOnceBothEnd) {
  platform::setRootSetting("3dhold", "1");
  HANDLE rendering = CreateEventA(nullptr, FALSE, FALSE, center::testing::kThreeDRendering);
  HANDLE goOn = CreateEventA(nullptr, TRUE, FALSE, center::testing::kThreeDGoOn);
  ASSERT_NE(rendering, nullptr);
  ASSERT_NE(goOn, nullptr);
  AlbumPages first(2);
  AlbumPages second(2);
  ThreeDTask one;
  ThreeDTask two;
  one.SetThreeDParams(AIO_THREE_D_MOTION_PREVIEW, &first.list, "C:\\Album\\one.jpg", RECT{}, RECT{});
  two.SetThreeDParams(AIO_THREE_D_MORPH_PREVIEW, &second.list, "C:\\Album\\two.jpg", RECT{}, RECT{});
  CAIOReturn results[2];
  int answers[2] = {};
  std::thread runOne([&] { answers[0] = one.DoTask(&results[0]); });
  const bool oneEntered = WaitForSingleObject(rendering, 60000) == WAIT_OBJECT_0;
  std::thread runTwo([&] { answers[1] = two.DoTask(&results[1]); });
  const bool twoEntered = WaitForSingleObject(rendering, 60000) == WAIT_OBJECT_0;
  SetEvent(goOn);
  runOne.join();
  runTwo.join();
  CloseHandle(rendering);
  CloseHandle(goOn);
  EXPECT_TRUE(oneEntered);
  EXPECT_TRUE(twoEntered);
  EXPECT_EQ(answers[0], AIO_TASK_SUCCESS);
  EXPECT_EQ(answers[1], AIO_TASK_SUCCESS);
  const std::vector<int> shown = progress();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 2);
  EXPECT_EQ(frameNames(results[0]), std::vector<std::string>{"C:\\Album\\one0.jpg"});
  EXPECT_EQ(frameNames(results[1]), std::vector<std::string>{"C:\\Album\\two0.jpg"});
  expectNoPicturesLeft();
}

// The frames are pictures a person looks at: a 3D preview frame of two
// photo pages, kept for the gallery.
TEST_F(ThreeDTaskTest, A3DPreviewFrameShowsTheFirstPageInPerspective) {
  platform::setRootSetting("3dmade", "5");
  AlbumPages album(2, 101.6f, 76.2f);
  ThreeDTask task;
  task.SetThreeDParams(AIO_THREE_D_3D_PREVIEW, &album.list, kAlbumPicture, RECT{}, RECT{});
  CAIOReturn result;
  ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  const std::vector<std::string> frames = frameNames(result);
  ASSERT_EQ(frames.size(), 5u);
  std::string host;
  ASSERT_EQ(platform::toHostPath(frames[1], host), 0u);
  platform::DibImage frame;
  ASSERT_EQ(platform::readImageFile(host, &frame), 0u) << frames[1];
  EXPECT_GT(frame.width(), 100);
  EXPECT_GT(frame.height(), 50);
  HBITMAP bitmap = platform::dibToBitmap(frame);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(center::testing::keepForGallery(bitmap, "center-3d-preview-frame"));
  DeleteObject(bitmap);
}

}  // namespace
