// The 3D print task against the 3D effects library's double and the scan
// core's double: the effect rendered at 200 dots per inch into a new
// temporary picture, printed through the print task with its own layout,
// media and quality, and the picture gone after, whatever became of it.
#include "center/tasks/ThreeDPrintTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/TaskTest.h"
#include "center/testing/ThreeDTesting.h"
#include "driver/common/DriverDevmode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using center::testing::AlbumPages;
using center::testing::fields;
using center::testing::fileExists;
using center::testing::filesLike;
using center::testing::kAlbumPicture;
using center::testing::temporaryFolder;
using center::testing::threeDCalls;

constexpr const char* kPrinter = "Album Printer";

class ThreeDPrintTaskTest : public center::testing::ThreeDTest {
 protected:
  void SetUp() override {
    ThreeDTest::SetUp();
    if (HasFatalFailure()) return;
    devmode.pub.dmSize = sizeof(DEVMODEA);
    devmode.pub.dmDriverExtra = driver::kPrivateSize;
    devmode.pub.dmMediaType = 1;
    devmode.pub.dmPrintQuality = -4;
    devmode.dmPrivateSignature = driver::kPrivateSignature;
  }
  void set(ThreeDPrintTask& task, int kind, CFilledTemplateList* pages, const char* base = kAlbumPicture) {
    task.SetTaskParams(kind, pages, base, reinterpret_cast<DEVMODEA*>(&devmode), 4, 3, RECT{}, RECT{}, kPrinter);
  }

  driver::NarrowDriverDevmode devmode{};
};

// Each kind renders at 200 dots per inch into a temporary picture named
// with the base's extension, which is printed at its own size with the
// 3D layout, media 269 and medium quality, and then deleted; a file of
// the old output name beside the caller's picture is left alone.
TEST_F(ThreeDPrintTaskTest, EachKindRendersAt200DpiAndPrintsTheOutputThenDeletesIt) {
  ASSERT_TRUE(platform::testing::writeText("C:\\Album\\pagetemp.jpg", "the user's own"));
  const struct {
    int kind;
    const char* entry;
  } cases[] = {{AIO_THREE_D_MOTION_PRINT, "TDIMotionPrint"},
               {AIO_THREE_D_3D_PRINT, "TDI3DPrint"},
               {AIO_THREE_D_MORPH_PRINT, "TDIMorphPrint"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    scan->reset();
    DeleteFileA(center::testing::kThreeDLog);
    DeleteFileA(center::testing::kThreeDPictureLog);
    dialogs->clear();
    devmode.pub.dmMediaType = 1;
    devmode.pub.dmPrintQuality = -4;
    AlbumPages album(2);
    CAIOTask handle(AIO_TASK_THREE_D_PRINT);
    auto* task = dynamic_cast<ThreeDPrintTask*>(handle.operator->());
    ASSERT_NE(task, nullptr);
    set(*task, c.kind, &album.list);
    CAIOReturn result;
    EXPECT_EQ(handle->DoTask(&result), AIO_TASK_SUCCESS);
    // Rendered: the pages at 200 dots per inch, the library's print numbers.
    const auto calls = threeDCalls();
    ASSERT_FALSE(calls.empty());
    const auto call = fields(calls.back());
    EXPECT_EQ(call[0], c.entry);
    const std::size_t out = c.kind == AIO_THREE_D_MOTION_PRINT ? 4 : 3;
    ASSERT_GT(call.size(), out + 3);
    const std::string output = call[out];
    EXPECT_EQ(output.rfind(temporaryFolder(), 0), 0u) << output;
    EXPECT_EQ(output.substr(output.size() - 4), ".jpg");
    EXPECT_EQ(call[out + 1] + "|" + call[out + 2] + "|" + call[out + 3], "100|200|600");
    const auto pictures = center::testing::threeDPictures();
    ASSERT_FALSE(pictures.empty());
    for (const std::string& picture : pictures) EXPECT_EQ(fields(picture)[3], "200") << picture;
    // Printed: the output as a file, without image processing.
    ASSERT_EQ(scan->sends.size(), 1u);
    const auto& sent = scan->sends[0];
    EXPECT_EQ(sent.destination, DDS_PRINTER);
    EXPECT_EQ(sent.printer, kPrinter);
    EXPECT_EQ(sent.inFile, output);
    EXPECT_EQ(sent.printSizeMode, SC_PRINT_PERCENTAGE);
    EXPECT_EQ(sent.printPercent, 100);
    EXPECT_EQ(sent.position, SC_PRINT_TOP_LEFT);
    EXPECT_TRUE(sent.devmode);
    EXPECT_EQ(task->ImageInfo(), nullptr);
    const AIO_PRINT_LAYOUT& layout = task->GetLayout();
    const float words[] = {static_cast<float>(layout.layoutKind),
                           static_cast<float>(layout.position),
                           static_cast<float>(layout.percentage),
                           layout.outputWidth,
                           layout.outputHeight,
                           layout.paperWidth,
                           layout.paperHeight,
                           static_cast<float>(layout.rotation),
                           static_cast<float>(layout.unread),
                           static_cast<float>(layout.posterSize),
                           static_cast<float>(layout.posterCropMarks),
                           static_cast<float>(layout.pagesPerSheet),
                           static_cast<float>(layout.pageOrder),
                           static_cast<float>(layout.keepPaperSize)};
    const float expected[] = {1, 1, 100, 4, 3, 4, 3, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(words[i], expected[i]) << "layout word " << i;
    EXPECT_EQ(devmode.pub.dmMediaType, 269u);
    EXPECT_EQ(devmode.pub.dmPrintQuality, -3);
    EXPECT_EQ(task->GetPrivateSettings()->dmMediaType, 269);
    // Gone: the output and the page pictures; shown and closed: the window.
    EXPECT_FALSE(fileExists(output));
    expectNoPicturesLeft();
    const auto shown = dialogs->recorded();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().argument, 1);
    EXPECT_EQ(shown.back().kind, 1000u);
    EXPECT_EQ(shown.back().argument, 0);
  }
  EXPECT_EQ(platform::testing::readText("C:\\Album\\pagetemp.jpg"), "the user's own");
}

TEST_F(ThreeDPrintTaskTest, APreviewKindOnePageOrNoPathGiveFiveAndPrintNothing) {
  AlbumPages two(2);
  AlbumPages one(1);
  for (const auto& c : center::testing::refusedEffects(true, &two.list, &one.list)) {
    SCOPED_TRACE(c.kind);
    ThreeDPrintTask task;
    set(task, c.kind, c.pages, c.path);
    EXPECT_EQ(task.ValidateThreeDPrint(), AIO_TASK_NO_RESULT_RECORD);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_NO_RESULT_RECORD);
  }
  EXPECT_TRUE(threeDCalls().empty());
  EXPECT_TRUE(scan->sends.empty());
  EXPECT_TRUE(dialogs->recorded().empty());
  expectNoPicturesLeft();
}

// The library missing or failing, or the print failing: the answer, and
// neither the output nor a page picture is left.
TEST_F(ThreeDPrintTaskTest, AMissingOrFailingLibraryOrPrintLeavesNoFile) {
  const struct {
    const char* setting;
    const char* value;
    int sendCode;
    int answer;
    std::size_t sends;
  } cases[] = {
      {"3dmissing", "1", 0, AIO_TASK_FAILURE, 0},
      {"3dresult_TDI3DPrint", "3", 0, AIO_TASK_FAILURE, 0},
      {"3dresult_TDI3DPrint", "6", 0, 6, 0},
      {"3dresult_TDI3DPrint", "0", SC_ERROR_SEND, AIO_TASK_FAILURE, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + "=" + c.value);
    scan->reset();
    {
      std::lock_guard<std::mutex> hold(scan->lock);
      scan->sendCodes = {c.sendCode};
    }
    platform::setRootSetting(c.setting, c.value);
    AlbumPages album(2);
    ThreeDPrintTask task;
    set(task, AIO_THREE_D_3D_PRINT, &album.list);
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), c.answer);
    EXPECT_EQ(scan->sends.size(), c.sends);
    expectNoPicturesLeft();
    platform::setRootSetting(c.setting, "0");
  }
}

}  // namespace
