// The template print against the scan core's double: each filled page is
// rendered and printed with its template's orientation and paper, the page
// image freed once; the first page that fails ends the job.
#include "center/tasks/TemplatePrintTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDoubles.h"
#include "center/util/templates/FilledTemplateList.h"
#include "center/util/templates/testing/TemplateTesting.h"
#include "driver/common/DriverDevmode.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using center::testing::ScanCoreScript;
using center::util::testing::newTemplate;
using center::util::testing::TemplateGuard;

struct Page {
  int orientation;
  int paper;
};

class TemplatePrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    scan = center::testing::scanCoreScript();
    ASSERT_NE(scan, nullptr);
    scan->reset();
    devmode.pub.dmSize = sizeof(DEVMODEA);
    devmode.pub.dmDriverExtra = driver::kPrivateSize;
    devmode.dmPrivateSignature = driver::kPrivateSignature;
  }
  void TearDown() override { scan->reset(); }
  // The album's pages, 40 x 30 millimetres each.
  void fill(const std::vector<Page>& pages) {
    for (const Page& page : pages) {
      QZVTemplate* t = newTemplate(40, 30, 1);
      t->iOrientation = page.orientation;
      t->iPaperSize = page.paper;
      guards.emplace_back(new TemplateGuard{t});
      list.Add(t);
    }
  }
  ScanCoreScript* scan = nullptr;
  driver::NarrowDriverDevmode devmode{};
  CFilledTemplateList list;
  std::vector<std::unique_ptr<TemplateGuard>> guards;
};

TEST_F(TemplatePrintTest, EachPageIsPrintedWithItsOrientationAndPaper) {
  CAIOTask handle(AIO_TASK_TEMPLATE_PRINT);
  ASSERT_NE(dynamic_cast<TemplatePrintTask*>(handle.operator->()), nullptr);
  fill({{1, 9}, {0, 1}, {1, 11}});
  handle->SetTaskParams(&list, reinterpret_cast<DEVMODEA*>(&devmode), "Album Printer");
  CAIOReturn result;
  EXPECT_EQ(handle->DoTask(&result), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), 3u);
  const Page printed[] = {{2, 9}, {1, 1}, {2, 11}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(scan->sends[i].devOrientation, printed[i].orientation);
    EXPECT_EQ(scan->sends[i].devPaper, printed[i].paper);
    EXPECT_EQ(scan->sends[i].destination, DDS_PRINTER);
    EXPECT_EQ(scan->sends[i].printer, "Album Printer");
    EXPECT_EQ(scan->sends[i].printSizeMode, SC_PRINT_PERCENTAGE);
    EXPECT_EQ(scan->sends[i].printPercent, 100);
    EXPECT_TRUE(scan->sends[i].image);
  }
  // The list holds no page that was printed (and freed) already.
  list.FreeDIB();
}

// The center's demo templates (the build writes them into the program
// folder's "Templates"), each page rendered and printed with its paper and
// orientation.
TEST_F(TemplatePrintTest, TheDemoTemplatesPrintEachPageWithItsPaperAndOrientation) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string folder = program;
  folder = folder.substr(0, folder.find_last_of('\\') + 1) + "..\\Templates\\";
  center::util::testing::ReadGuard photos, layouts;
  CQZVTemplate records;
  std::string file = folder + "Photos.sdf";
  photos.count = records.ReadQZVTemplate(&photos.block, file.data());
  file = folder + "Layouts.gdf";
  layouts.count = records.ReadQZVTemplate(&layouts.block, file.data());
  ASSERT_EQ(photos.count, 6);
  ASSERT_EQ(layouts.count, 2);
  // The files hold template paper indexes (Letter, A4, 4 x 6); the album
  // hands the task its pages with the printer's paper codes in their place.
  constexpr int kPaperCodes[] = {1, 9, 258};
  std::vector<Page> expected;
  for (const auto* read : {&photos, &layouts})
    for (int i = 0; i < read->count; ++i) {
      QZVTemplate* t = &read->block[i];
      ASSERT_GE(t->iPaperSize, 0);
      ASSERT_LT(t->iPaperSize, 3);
      t->iPaperSize = kPaperCodes[t->iPaperSize];
      list.Add(t);
      expected.push_back({t->iOrientation == 1 ? 2 : 1, t->iPaperSize});
    }
  TemplatePrintTask task;
  task.SetTaskParams(&list, reinterpret_cast<DEVMODEA*>(&devmode), "Album Printer");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->sends.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(scan->sends[i].devPaper, expected[i].paper);
    EXPECT_EQ(scan->sends[i].devOrientation, expected[i].orientation);
    EXPECT_TRUE(scan->sends[i].image);
    EXPECT_EQ(scan->sends[i].printPercent, 100);
  }
  // The three papers of the demo: 4 x 6, letter and A4.
  EXPECT_EQ(expected[0].paper, 258);
  EXPECT_EQ(expected[1].paper, 1);
  EXPECT_EQ(expected[4].paper, 9);
}

TEST_F(TemplatePrintTest, TheFirstPageThatFailsEndsTheJob) {
  scan->sendCodes = {0, SC_ERROR_SEND};
  fill({{0, 1}, {0, 1}, {0, 1}});
  TemplatePrintTask task;
  task.SetTaskParams(&list, reinterpret_cast<DEVMODEA*>(&devmode), "Album Printer");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  EXPECT_EQ(scan->sends.size(), 2u);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_SEND);
}

TEST_F(TemplatePrintTest, NoPrinterNoDevmodeOrAnEmptyAlbum) {
  {
    TemplatePrintTask task;
    fill({{0, 1}});
    task.SetTaskParams(&list, reinterpret_cast<DEVMODEA*>(&devmode), "");
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SETTINGS_FAILED);
  }
  {
    TemplatePrintTask task;
    task.SetTaskParams(&list, nullptr, "Album Printer");
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  }
  CFilledTemplateList empty;
  TemplatePrintTask task;
  task.SetTaskParams(&empty, reinterpret_cast<DEVMODEA*>(&devmode), "Album Printer");
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_TRUE(scan->sends.empty());
}

}  // namespace
