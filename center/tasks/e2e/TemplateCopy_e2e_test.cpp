// The template copy end to end: PNQTafcn loads the real scan core, which
// scans an area of the simulator's glass on USB into the picture of a demo
// template's frame; the page rendered with it is printed on a printer of
// the system's driver, through the spooler, the print monitor, the client
// library and the server back into the same simulated device, whose
// received page must show the glass in the frame. The picture is the
// center's cut-out in the temporary folder (scanned over, then deleted) or
// a file of the person's elsewhere (left as it was).
#include "center/tasks/TemplateCopyTask.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "center/util/templates/FilledTemplateList.h"
#include "center/util/templates/testing/TemplateTesting.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/gdi/gdi.h"
#include "platform/spooler/spooler.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace driver::testing;
using center::util::testing::fileBytes;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kPortName = "USB003";  // the rig's device
constexpr DWORD kBound = 60000;

// The glass at 100 dpi: white, with a light colour ramp of the frame's
// shape (3.5 x 4.5 inches) at (1, 1) inches, a black bar of 1 x 0.5 inch
// at (2, 2) on it. The scan takes the ramp's area.
constexpr int kGlassDpi = 100;
constexpr float kAreaLeft = 1, kAreaTop = 1, kAreaWidth = 3.5f, kAreaHeight = 4.5f;
constexpr float kBarLeft = 2, kBarTop = 2, kBarRight = 3, kBarBottom = 2.5f;

bool onBar(float x, float y) { return x >= kBarLeft && x < kBarRight && y >= kBarTop && y < kBarBottom; }

// Within a tenth of an inch of the bar's edge, where a scan's pixel may
// lie on either side.
bool nearBarEdge(float x, float y) {
  for (const float dx : {-0.1f, 0.1f})
    for (const float dy : {-0.1f, 0.1f})
      if (onBar(x + dx, y + dy) != onBar(x, y)) return true;
  return false;
}

// The glass's colour at (x, y) inches, 0xRRGGBB.
std::uint32_t glassColour(float x, float y) {
  if (x < kAreaLeft || y < kAreaTop || x >= kAreaLeft + kAreaWidth || y >= kAreaTop + kAreaHeight) return 0xFFFFFF;
  if (onBar(x, y)) return 0;
  const float u = (x - kAreaLeft) / kAreaWidth, v = (y - kAreaTop) / kAreaHeight;
  const auto red = static_cast<std::uint32_t>(255 - 100 * u), green = static_cast<std::uint32_t>(155 + 100 * v),
             blue = static_cast<std::uint32_t>(155 + 100 * u);
  return red << 16 | green << 8 | blue;
}

std::shared_ptr<const sim::Glass> rampGlass() {
  const int width = 850, height = 1170;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t colour =
          glassColour((static_cast<float>(x) + 0.5f) / kGlassDpi, (static_cast<float>(y) + 0.5f) / kGlassDpi);
      std::uint8_t* at = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
      at[0] = static_cast<std::uint8_t>(colour >> 16);
      at[1] = static_cast<std::uint8_t>(colour >> 8);
      at[2] = static_cast<std::uint8_t>(colour);
    }
  return sim::Glass::withPicture(rgb, width, height, kGlassDpi);
}

// The demo templates' folder, beside the program or one folder up.
std::string templatesFolder() {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string folder = program;
  folder = folder.substr(0, folder.find_last_of('\\') + 1);
  for (const char* below : {"Templates\\", "..\\Templates\\"})
    if (GetFileAttributesA((folder + below + "Layouts.gdf").c_str()) != INVALID_FILE_ATTRIBUTES) return folder + below;
  return folder + "Templates\\";
}

bool keepPageForGallery(const PageImage& page, const std::string& name) {
  void* bits = nullptr;
  HBITMAP bitmap = platform::createTopDownBitmap(page.width, page.height, &bits);
  if (!bitmap) return false;
  std::memcpy(bits, page.pixels.data(), page.pixels.size() * sizeof(std::uint32_t));
  const bool kept = center::testing::keepForGallery(bitmap, name);
  DeleteObject(bitmap);
  return kept;
}

enum class Picture { CutOut, PersonsFile };

class TemplateCopyRoadTest : public ::testing::TestWithParam<Picture> {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    ASSERT_EQ(rig.start(), "");
    rig.device().setGlass(rampGlass());
    ASSERT_TRUE(monitor_testing::addPortMonitor("Template Copy Port"));
    printer = rig.deviceName();
    ASSERT_TRUE(InstallDriverPrinter(printer, kPortName));
    ASSERT_NE(center::testing::taskDialogsScript(), nullptr);
    // The demo template's 4 x 6 paper, in draft.
    driver::DriverDevmode chosen = SmallPageDevmode(kDriverName);
    chosen.pub.dmPaperSize = 258;
    chosen.tz.dmPaperSize = 258;
    ComputePageGeometry(chosen);
    devmode = Narrowed(chosen);
    HDC dc = CreateDCA("WINSPOOL", printer.c_str(), nullptr, reinterpret_cast<const DEVMODEA*>(&devmode));
    ASSERT_NE(dc, nullptr);
    width = GetDeviceCaps(dc, HORZRES);
    height = GetDeviceCaps(dc, VERTRES);
    dpi = GetDeviceCaps(dc, LOGPIXELSX);
    DeleteDC(dc);
  }
  void TearDown() override { monitor_testing::endSpoolerRoad(kBound); }

  // "Greetings": a picture frame of 3.5 x 4.5 inches at 1/4 inch from the
  // corner of a 4 x 6 inch page, its caption below. The frame's picture is
  // `picture`, black before the copy.
  void ReadGreetings(const std::string& picture) {
    CQZVTemplate records;
    std::string file = templatesFolder() + "Layouts.gdf";
    layouts.count = records.ReadQZVTemplate(&layouts.block, file.data());
    ASSERT_EQ(layouts.count, 2) << file;
    greetings = &layouts.block[1];
    ASSERT_EQ(greetings->iPaperSize, 2) << "the 4 x 6 inch template paper";
    for (int i = 0; i < greetings->iNumTemplateItems; ++i)
      if (greetings->lpTemplateItemArray[i].dwType == kTemplateItemPicture) frame = &greetings->lpTemplateItemArray[i];
    ASSERT_NE(frame, nullptr);
    HGLOBAL black = center::testing::makeDib(70, 90, 20);
    {
      auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(black));
      std::memset(header + 1, 0, ((70 * 3 + 3) & ~3) * 90);
      GlobalUnlock(black);
    }
    ASSERT_TRUE(center::testing::writeBmp(picture, black));
    GlobalFree(black);
    center::util::testing::setPicture(*frame, picture.c_str(), 0, FRECT{0, 0, 70, 90}, frame->outFRect);
  }
  // Copies the glass's area into the frame and prints the page.
  int CopyIntoGreetings(CAIOReturn& result) {
    CFilledTemplateList album;
    album.Add(greetings);
    CTemplateCopyTask task;
    task.SetTaskParams(&album, reinterpret_cast<DEVMODEA*>(&devmode),
                       AIO_SCAN_AREA{kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight, 0}, 150, 0, AIO_SCAN_COLOR_PHOTO, 2,
                       printer.c_str());
    return task.DoTask(&result);
  }

  ScanRig rig{Road::Usb};
  driver::NarrowDriverDevmode devmode{};
  int width = 0;
  int height = 0;
  int dpi = 0;
  std::string printer;
  center::util::testing::ReadGuard layouts;
  QZVTemplate* greetings = nullptr;
  TemplateItem* frame = nullptr;
};

TEST_P(TemplateCopyRoadTest, TheGlassIsPrintedInTheTemplatesPictureFrame) {
  const std::string picture = GetParam() == Picture::CutOut ? center::testing::temporaryFolder() + "CutOut1.bmp"
                                                            : std::string("C:\\Album\\picture.bmp");
  if (GetParam() == Picture::PersonsFile) ASSERT_TRUE(CreateDirectoryA("C:\\Album", nullptr));
  ASSERT_NO_FATAL_FAILURE(ReadGreetings(picture));
  const float frameLeft = frame->outFRect.left / 25.4f, frameTop = frame->outFRect.top / 25.4f;
  const float frameRight = frame->outFRect.right / 25.4f, frameBottom = frame->outFRect.bottom / 25.4f;
  ASSERT_NEAR(frameRight - frameLeft, kAreaWidth, 0.01);
  ASSERT_NEAR(frameBottom - frameTop, kAreaHeight, 0.01);
  const std::vector<char> before = fileBytes(picture);
  const std::vector<std::string> temporaryBefore = center::testing::temporaryEntries();

  const DWORD newestBefore = NewestJob(printer.c_str());
  CAIOReturn result;
  const int answer = CopyIntoGreetings(result);
  ASSERT_EQ(answer, AIO_TASK_SUCCESS) << "scan core " << result.GetHResult() << ", "
                                      << rig.device().flatbedScans().size() << " scans";
  const DWORD job = NewestJob(printer.c_str());
  ASSERT_EQ(job, newestBefore + 1);
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  // The job ends once its last write is on its way: the device may still
  // be taking it.
  EXPECT_TRUE(rig.usbDevice()->waitFor([&] { return ParseStream(rig.usbDevice()->printData()).complete; },
                                       std::chrono::milliseconds(kBound)));
  const Stream stream = ParseStream(rig.usbDevice()->printData());
  EXPECT_TRUE(stream.complete);
  ASSERT_EQ(stream.pages.size(), 1u);
  const PageImage page = StreamPageImage(stream.pages[0], width, height, false);
  if (GetParam() == Picture::CutOut) EXPECT_TRUE(keepPageForGallery(page, "center-template-copy"));
  // The device scanned the area asked for, at the resolution asked for.
  const std::vector<sim::ScanSettings> scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].xMils, 1000);
  EXPECT_EQ(scans[0].widthMils, 3500);

  // The bar lies in the frame where it lay in the area, at its size.
  const int tolerance = dpi / 50;
  // Above the frame's bottom: the caption below it is dark too.
  const PageBox bar = DarkBox(page, static_cast<int>(frameBottom * static_cast<float>(dpi)));
  EXPECT_NEAR(bar.left, (frameLeft + kBarLeft - kAreaLeft) * dpi, tolerance);
  EXPECT_NEAR(bar.top, (frameTop + kBarTop - kAreaTop) * dpi, tolerance);
  EXPECT_NEAR(bar.right, (frameLeft + kBarRight - kAreaLeft) * dpi, tolerance);
  EXPECT_NEAR(bar.bottom, (frameTop + kBarBottom - kAreaTop) * dpi, tolerance);
  // The frame shows the glass's colours (away from the bar's edges).
  int compared = 0;
  for (int i = 1; i < 12; ++i)
    for (int j = 1; j < 12; ++j) {
      const float x = kAreaLeft + kAreaWidth * static_cast<float>(i) / 12;
      const float y = kAreaTop + kAreaHeight * static_cast<float>(j) / 12;
      if (nearBarEdge(x, y)) continue;
      const int px = static_cast<int>((frameLeft + x - kAreaLeft) * static_cast<float>(dpi));
      const int py = static_cast<int>((frameTop + y - kAreaTop) * static_cast<float>(dpi));
      if (px >= page.width || py >= page.height) continue;
      EXPECT_TRUE(center::util::testing::nearColour(page.at(px, py), glassColour(x, y), 40))
          << std::hex << page.at(px, py) << " for " << glassColour(x, y) << " at " << std::dec << x << ", " << y;
      ++compared;
    }
  EXPECT_GT(compared, 100);

  // The cut-out is gone; the person's file is as it was. No temporary file
  // is left behind.
  if (GetParam() == Picture::CutOut) {
    EXPECT_FALSE(center::testing::fileExists(picture));
  } else {
    EXPECT_EQ(fileBytes(picture), before);
  }
  std::vector<std::string> temporaryAfter = center::testing::temporaryEntries();
  if (GetParam() == Picture::CutOut) temporaryAfter.push_back("CutOut1.bmp");
  std::sort(temporaryAfter.begin(), temporaryAfter.end());
  std::vector<std::string> expected = temporaryBefore;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(temporaryAfter, expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, TemplateCopyRoadTest, ::testing::Values(Picture::CutOut, Picture::PersonsFile),
                         [](const ::testing::TestParamInfo<Picture>& info) {
                           return std::string(info.param == Picture::CutOut ? "CutOut" : "PersonsFile");
                         });

// Spooled as a journal, the page reaches the device as the replay that the
// print processor queues while the journal's job prints: the device lost
// once part of it arrived fails the copy, though the journal's job ended
// printed, and the cut-out is gone all the same.
class TemplateCopyLossTest : public TemplateCopyRoadTest {};

TEST_P(TemplateCopyLossTest, ACopyWhoseJournalsReplayLosesTheDeviceReportsFailure) {
  const std::string processor = ProgramFolder() + "qemfproc.so";
  ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>(processor.c_str()),
                                 const_cast<LPSTR>("Test Journal Print Processor")));
  driver::DriverDevmode record = SmallPageDevmode(kDriverName);
  record.pub.dmPaperSize = 258;
  record.tz.dmPaperSize = 258;
  record.dmSpoolMode = driver::SPOOL_JOURNAL;
  ComputePageGeometry(record);
  devmode = Narrowed(record);
  const std::string picture = center::testing::temporaryFolder() + "CutOut1.bmp";
  ASSERT_NO_FATAL_FAILURE(ReadGreetings(picture));
  constexpr std::size_t kLostAfter = 30000;
  rig.usbDevice()->disconnectAfterPrintBytes(kLostAfter);
  const DWORD newestBefore = NewestJob(printer.c_str());
  CAIOReturn result;
  EXPECT_EQ(CopyIntoGreetings(result), AIO_TASK_FAILURE);
  EXPECT_EQ(result.GetHResult(), SC_ERROR_SEND);
  ASSERT_EQ(NewestJob(printer.c_str()), newestBefore + 2) << "the journal and its replay";
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(newestBefore + 1, kBound, status));
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << "the journal's job " << std::hex << status;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(newestBefore + 2, kBound, status));
  EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
  EXPECT_EQ(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  EXPECT_GE(rig.usbDevice()->printData().size(), kLostAfter);
  EXPECT_FALSE(ParseStream(rig.usbDevice()->printData()).complete);
  EXPECT_FALSE(center::testing::fileExists(picture));
}

INSTANTIATE_TEST_SUITE_P(Pictures, TemplateCopyLossTest, ::testing::Values(Picture::CutOut),
                         [](const ::testing::TestParamInfo<Picture>&) { return std::string("CutOut"); });

}  // namespace
