// The 3D print end to end: two album pages of photos rendered by the 3D
// effects library's double at print resolution, printed by PNQTafcn through
// the real scan core and data director on a printer of the system's driver,
// through the spooler, the print monitor, the client library and the server
// into the simulated all-in-one on USB, whose received page must hold the
// 3D picture at its own size; no picture of the run is left.
#include "center/tasks/ThreeDPrintTask.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/ThreeDTesting.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/spooler/spooler.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace driver::testing;
using center::testing::AlbumPages;
using center::testing::fields;
using center::testing::filesLike;
using center::testing::temporaryFolder;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kPortName = "USB003";  // the rig's device
constexpr DWORD kBound = 60000;

struct Box {
  int left = -1, top = -1, right = -1, bottom = -1;
};

// The pixels that are not paper white.
Box inkBox(const PageImage& page) {
  Box box;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const std::uint32_t pixel = page.at(x, y);
      if (((pixel >> 16) & 0xFF) > 235 && ((pixel >> 8) & 0xFF) > 235 && (pixel & 0xFF) > 235) continue;
      if (box.left < 0) box = Box{x, y, x + 1, y + 1};
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

class ThreeDPrintRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    ASSERT_EQ(rig.start(), "");
    ASSERT_TRUE(monitor_testing::addPortMonitor("ThreeD Model Port"));
    printer = rig.deviceName();
    ASSERT_TRUE(InstallDriverPrinter(printer, kPortName));
    ASSERT_NE(center::testing::taskDialogsScript(), nullptr);
    devmode = Narrowed(SmallPageDevmode(kDriverName));
  }
  void TearDown() override { monitor_testing::endSpoolerRoad(kBound); }

  ScanRig rig{Road::Usb};
  driver::NarrowDriverDevmode devmode{};
  std::string printer;
};

// Pages of 3 x 2 inches: the 3D picture is printed at 100 percent of its
// 200 dots per inch, as large as the pages, in colour.
TEST_F(ThreeDPrintRoadTest, A3DPrintPageReachesTheDeviceAtItsOwnSize) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Album", nullptr));
  const std::vector<std::string> before = filesLike(temporaryFolder() + "*");
  AlbumPages album(2, 76.2f, 50.8f);
  const DWORD job = NewestJob(printer.c_str());
  CAIOReturn result;
  {
    ThreeDPrintTask task;
    task.SetTaskParams(AIO_THREE_D_3D_PRINT, &album.list, center::testing::kAlbumPicture,
                       reinterpret_cast<DEVMODEA*>(&devmode), 3, 2, RECT{}, RECT{}, printer.c_str());
    ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << result.GetHResult();
  }
  // The library got the pages at 200 dots per inch and drew the picture
  // the size of the first.
  const auto pictures = center::testing::threeDPictures();
  ASSERT_EQ(pictures.size(), 2u);
  const auto first = fields(pictures[0]);
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[3], "200");
  const double inchesWide = std::stod(first[1]) / 200;
  const double inchesHigh = std::stod(first[2]) / 200;

  const DWORD newest = NewestJob(printer.c_str());
  ASSERT_GT(newest, job);
  for (DWORD each = job + 1; each <= newest; ++each) {
    DWORD status = 0;
    EXPECT_TRUE(platform::spooler::waitForJobEnd(each, kBound, status));
    EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  }
  const Stream stream = ParseStream(rig.usbDevice()->printData());
  EXPECT_TRUE(stream.complete);
  ASSERT_EQ(stream.pages.size(), 1u);
  const StreamPage& sent = stream.pages[0];
  const PageImage page = StreamPageImage(sent, static_cast<int>(sent.width), static_cast<int>(sent.height), false);
  const Box box = inkBox(page);
  ASSERT_GE(box.left, 0) << "the page holds the picture";
  const double dpi = sent.resolution;
  const double tolerance = dpi / 20;
  EXPECT_NEAR(box.right - box.left, inchesWide * dpi, tolerance);
  EXPECT_NEAR(box.bottom - box.top, inchesHigh * dpi, tolerance);
  // In colour: the first page's photo, red at its left and blue at its
  // right, stands before the second's.
  const int y = (box.top + box.bottom) / 2;
  const std::uint32_t left = page.at(box.left + (box.right - box.left) / 5, y);
  const std::uint32_t right = page.at(box.left + (box.right - box.left) * 4 / 5, y);
  EXPECT_GT(static_cast<int>((left >> 16) & 0xFF) - static_cast<int>(left & 0xFF), 40) << std::hex << left;
  EXPECT_GT(static_cast<int>(right & 0xFF) - static_cast<int>((right >> 16) & 0xFF), 40) << std::hex << right;

  EXPECT_EQ(filesLike(temporaryFolder() + "*"), before) << "no page picture and no print output left";
  EXPECT_EQ(filesLike("C:\\Album\\*").size(), 0u);
}

// Spooled as a journal, the 3D page reaches the device as the replay that
// the print processor queues while the journal's job prints: the device
// lost once part of it arrived fails the print, though the journal's job
// ended printed, and no picture of the run is left.
TEST_F(ThreeDPrintRoadTest, A3DPrintWhoseJournalsReplayLosesTheDeviceReportsFailure) {
  const std::string processor = ProgramFolder() + "qemfproc.so";
  ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>(processor.c_str()),
                                 const_cast<LPSTR>("Test Journal Print Processor")));
  driver::DriverDevmode record = SmallPageDevmode(kDriverName);
  record.dmSpoolMode = driver::SPOOL_JOURNAL;
  devmode = Narrowed(record);
  constexpr std::size_t kLostAfter = 10000;
  rig.usbDevice()->disconnectAfterPrintBytes(kLostAfter);
  ASSERT_TRUE(CreateDirectoryA("C:\\Album", nullptr));
  const std::vector<std::string> before = filesLike(temporaryFolder() + "*");
  AlbumPages album(2, 76.2f, 50.8f);
  const DWORD job = NewestJob(printer.c_str());
  CAIOReturn result;
  {
    ThreeDPrintTask task;
    task.SetTaskParams(AIO_THREE_D_3D_PRINT, &album.list, center::testing::kAlbumPicture,
                       reinterpret_cast<DEVMODEA*>(&devmode), 3, 2, RECT{}, RECT{}, printer.c_str());
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_FAILURE);
  }
  EXPECT_EQ(result.GetHResult(), SC_ERROR_SEND);
  ASSERT_EQ(NewestJob(printer.c_str()), job + 2) << "the journal and its replay";
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(job + 1, kBound, status));
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << "the journal's job " << std::hex << status;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(job + 2, kBound, status));
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_GE(rig.usbDevice()->printData().size(), kLostAfter);
  EXPECT_FALSE(ParseStream(rig.usbDevice()->printData()).complete);
  EXPECT_EQ(filesLike(temporaryFolder() + "*"), before) << "no page picture and no print output left";
}

}  // namespace
