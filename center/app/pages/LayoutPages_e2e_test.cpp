// The poster, resize and N-up pages end to end, as a person presses their
// action button: the framework's copy tasks scan the simulated all-in-one
// on USB through the real scan core, and print on a printer of the
// system's driver through the spooler, the print monitor, the client
// library and the server back into the same device, whose received pages
// hold the glass's quarters enlarged on four sheets, the glass at the size
// the page asked for, and two originals of the document feeder on one
// sheet of the page's paper. The printer is set up as installing it does:
// the driver's interface library completes the center's settings, and the
// driver's own print processor replays the journal.
#include "center/app/pages/NupPage.h"
#include "center/app/pages/PosterPage.h"
#include "center/app/pages/ResizePage.h"

#include "center/app/pages/testing/LayoutPageHost.h"
#include "center/testing/TaskDoubles.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"
#include "scan/testing/ScanRig.h"
#include "sim/Flatbed.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace driver::testing;
using namespace center::pages::testing;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr const char* kPortName = "USB003";  // the rig's device
constexpr DWORD kBound = 90000;
constexpr int kGlassDpi = 100;

struct Bar {
  float left, top, width, height;
};

// A white page of the glass's size with black bars, in inches.
std::shared_ptr<const sim::Glass> glassWith(const std::vector<Bar>& bars, float heightInches = 11.7f) {
  const int width = 850, height = static_cast<int>(heightInches * kGlassDpi);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 0xFF);
  for (const Bar& bar : bars)
    for (int y = static_cast<int>(bar.top * kGlassDpi); y < static_cast<int>((bar.top + bar.height) * kGlassDpi); ++y)
      for (int x = static_cast<int>(bar.left * kGlassDpi); x < static_cast<int>((bar.left + bar.width) * kGlassDpi);
           ++x)
        std::fill_n(rgb.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3, 3, 0);
  return sim::Glass::withPicture(rgb, width, height, kGlassDpi);
}

// The dark box of the page's part [left, right) x [top, bottom).
PageBox darkBoxIn(const PageImage& page, int left, int top, int right, int bottom) {
  PageBox box;
  for (int y = std::max(top, 0); y < std::min(bottom, page.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, page.width); ++x) {
      if (!IsDark(page.at(x, y))) continue;
      if (box.left < 0) box = PageBox{x, y, x + 1, y + 1};
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x + 1);
      box.bottom = y + 1;
    }
  return box;
}

// The driver's own print processor replays the page journal, as installing
// a printer records it (the model of the test configuration library).
bool spoolThroughTheJournal(const std::string& printer) {
  constexpr const char* kDriverProcessor = "DV Sablequist R7430 Print Processor";
  const std::string library = ProgramFolder() + "qemfproc.so";
  if (!AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>(library.c_str()), const_cast<LPSTR>(kDriverProcessor)))
    return false;
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &handle, &access)) return false;
  DWORD needed = 0;
  GetPrinterA(handle, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed ? needed : 1);
  bool set = needed && GetPrinterA(handle, 2, buffer.data(), needed, &needed);
  if (set) {
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
    info->pPrintProcessor = const_cast<LPSTR>(kDriverProcessor);
    info->pDatatype = const_cast<LPSTR>("QEMF");
    set = SetPrinterA(handle, 2, buffer.data(), 0) != FALSE;
  }
  ClosePrinter(handle);
  return set;
}

template <class Page>
class LayoutRoadTest : public LayoutPageTest<Page, Page> {
 protected:
  using Base = LayoutPageTest<Page, Page>;
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    ASSERT_EQ(rig.start(), "");
    ASSERT_TRUE(monitor_testing::addPortMonitor("Copy Model Port"));
    // One device for the scan and the print, as the center's start finds it.
    printer = rig.deviceName();
    ASSERT_TRUE(InstallDriverPrinter(printer, kPortName));
    ASSERT_NE(center::testing::taskDialogsScript(), nullptr);
    // As installed: the interface library completes the center's settings
    // and decides the spool mode from the printer's print processor and
    // data type, the driver's own, whose replay lays several pages on a
    // sheet and a poster's tiles on theirs.
    ASSERT_TRUE(AddInterfaceLibrary());
    ASSERT_TRUE(spoolThroughTheJournal(printer));
    Base::SetUp();
    driver::DriverDevmode record = SmallPageDevmode(kDriverName);
    record.dmSpoolMode = driver::SPOOL_JOURNAL;
    const driver::NarrowDriverDevmode devmode = Narrowed(record);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof devmode);
    std::memcpy(GlobalLock(block), &devmode, sizeof devmode);
    GlobalUnlock(block);
    GetDevModeHolder().SetPrinterDevMode(block);
    GetDevModeHolder().SetScanDeviceName(CString(printer.c_str()));
    HDC dc = CreateDCA("WINSPOOL", printer.c_str(), nullptr, reinterpret_cast<const DEVMODEA*>(&devmode));
    ASSERT_NE(dc, nullptr);
    dpi = GetDeviceCaps(dc, LOGPIXELSX);
    DeleteDC(dc);
  }
  void TearDown() override {
    Base::TearDown();
    monitor_testing::endSpoolerRoad(kBound);
  }
  // Presses the action button and waits for the job's result at the main
  // window; the pages the device received once the spooler's jobs ended.
  std::vector<PageImage> pressAction(WPARAM& answer) {
    const DWORD before = NewestJob(printer.c_str());
    this->main.forget();
    // The copy runs in the click: the click is as patient as the wait for
    // its result.
    platform::user::testing::UiDriver patient(kBound);
    EXPECT_TRUE(patient.click(this->item(kActionButton)));
    EXPECT_TRUE(patient.waitUntil([&] { return !this->main.of(1540).empty(); }))
        << "feeder scans " << rig.device().feederScans().size() << ", left " << rig.device().feederPages()
        << ", flatbed scans " << rig.device().flatbedScans().size() << ", dialogs "
        << center::testing::taskDialogsScript()->kinds().size();
    const std::vector<Sent> results = this->main.of(1540);
    answer = results.empty() ? 0 : results.back().wParam;
    // A journal job's replay spools its raw job once it has ended.
    DWORD waited = before;
    for (DWORD newest = NewestJob(printer.c_str()); waited < newest; newest = NewestJob(printer.c_str())) {
      for (DWORD job = waited + 1; job <= newest; ++job) {
        DWORD status = 0;
        EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
      }
      waited = newest;
    }
    std::vector<PageImage> pages;
    if (answer != AIO_TASK_SUCCESS) return pages;
    const Stream stream = ParseStream(rig.usbDevice()->printData());
    EXPECT_TRUE(stream.complete);
    for (const StreamPage& page : stream.pages) {
      pages.push_back(StreamPageImage(page, static_cast<int>(page.width), static_cast<int>(page.height), false));
      resolution = static_cast<int>(page.resolution);
    }
    feederScans = rig.device().feederScans().size();
    flatbedScans = rig.device().flatbedScans().size();
    rig.usbDevice()->clearRecords();
    return pages;
  }

  // The printable area of `paper` in the printer's pixels, as its driver
  // completes the printer record with it.
  SIZE printableOf(short paper) {
    DEVMODEA* shown = GetDevModeHolder().GetDevMode(TRUE);
    std::vector<BYTE> given(reinterpret_cast<const BYTE*>(shown),
                            reinterpret_cast<const BYTE*>(shown) + shown->dmSize + shown->dmDriverExtra);
    GlobalUnlock(GetDevModeHolder().GetDevModeHandle(TRUE));
    reinterpret_cast<DEVMODEA*>(given.data())->dmPaperSize = paper;
    HANDLE handle = nullptr;
    SIZE area{0, 0};
    if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &handle, nullptr)) return area;
    LPSTR name = const_cast<LPSTR>(printer.c_str());
    std::vector<BYTE> merged(
        static_cast<std::size_t>(std::max<LONG>(0, DocumentPropertiesA(nullptr, handle, name, nullptr, nullptr, 0))));
    const bool done =
        !merged.empty() &&
        DocumentPropertiesA(nullptr, handle, name, reinterpret_cast<DEVMODEA*>(merged.data()),
                            reinterpret_cast<DEVMODEA*>(given.data()), DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK;
    ClosePrinter(handle);
    if (!done) return area;
    HDC dc = CreateDCA("WINSPOOL", printer.c_str(), nullptr, reinterpret_cast<const DEVMODEA*>(merged.data()));
    if (!dc) return area;
    area = SIZE{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    DeleteDC(dc);
    return area;
  }

  ScanRig rig{Road::Usb};
  std::string printer;
  int dpi = 0;
  // Of the last job: the pages' resolution and the scans the device made.
  int resolution = 0;
  std::size_t feederScans = 0;
  std::size_t flatbedScans = 0;
};

// The glass: a black bar of 1 x 0.5 inch at (2, 2) inches.
constexpr Bar kBar{2, 2, 1, 0.5f};

class ResizeRoadTest : public LayoutRoadTest<ResizePage> {
 protected:
  // A preview, and the whole Letter page chosen on it: the main window
  // answers the scan area with it.
  void chooseWholePage() {
    main.answerArea = true;
    main.area = AIO_SCAN_AREA{0, 0, 8.5f, 11.0f, 0};
    holdScanPreview(true);
    show();
  }
};

TEST_F(ResizeRoadTest, AtFiftyPercentTheGlassComesOutHalfAsLargeFromThePagesCorner) {
  rig.device().setGlass(glassWith({kBar}));
  chooseWholePage();
  ASSERT_TRUE(ui.click(item(ResizePage::kZoom)));
  onPage([&] { page.m_zoomEdit.SetWindowText("50"); });
  ASSERT_TRUE(ui.click(item(ResizePage::kCentre)));  // from the corner
  WPARAM answer = 0;
  const std::vector<PageImage> pages = pressAction(answer);
  ASSERT_EQ(answer, static_cast<WPARAM>(AIO_TASK_SUCCESS));
  ASSERT_EQ(pages.size(), 1u);
  const PageBox box = DarkBox(pages[0]);
  const int tolerance = dpi / 40;
  EXPECT_NEAR(box.left, kBar.left * dpi / 2, tolerance);
  EXPECT_NEAR(box.top, kBar.top * dpi / 2, tolerance);
  EXPECT_NEAR(box.right - box.left, kBar.width * dpi / 2, tolerance);
  EXPECT_NEAR(box.bottom - box.top, kBar.height * dpi / 2, tolerance);
}

// Fitted to the A6 page with its proportions: the whole Letter page of the
// glass shrinks by the one factor that fits it, the bar with it.
TEST_F(ResizeRoadTest, FittedToThePageTheGlassShrinksByOneFactorToThePaper) {
  rig.device().setGlass(glassWith({kBar}));
  chooseWholePage();
  ASSERT_TRUE(ui.click(item(ResizePage::kFitPage)));
  ASSERT_TRUE(ui.click(item(ResizePage::kCentre)));  // from the corner
  const AIO_OUTPUT_SIZE paper = ask<AIO_OUTPUT_SIZE>([&] { return page.m_fitList.GetPaperOutputSize(); });
  ASSERT_GT(paper.width, 3.5f);
  WPARAM answer = 0;
  const std::vector<PageImage> pages = pressAction(answer);
  ASSERT_EQ(answer, static_cast<WPARAM>(AIO_TASK_SUCCESS));
  ASSERT_EQ(pages.size(), 1u);
  // Kept proportions: one factor for both sides, between the factors that
  // fit the page's width and its height, the bar where it lay at that
  // factor from the top.
  const PageBox box = DarkBox(pages[0]);
  const double factor = static_cast<double>(box.right - box.left) / (kBar.width * dpi);
  const double widthFit = paper.width / 8.5, heightFit = paper.height / 11.0;
  EXPECT_GE(factor, std::min(widthFit, heightFit) - 0.02);
  EXPECT_LE(factor, std::max(widthFit, heightFit) + 0.02);
  const int tolerance = dpi / 30;
  EXPECT_NEAR(box.bottom - box.top, kBar.height * factor * dpi, tolerance);
  EXPECT_NEAR(box.top, kBar.top * factor * dpi, tolerance);
  // Shrunk: the whole Letter page on the small sheet.
  EXPECT_LT(factor, 0.7);
}

// An edition whose scanner says whether its document feeder holds paper.
class NupRoadTest : public LayoutRoadTest<NupPage> {
 protected:
  ui::testing::OptionLibrary edition{"pnqtjswr.dll", {ui::testing::number("IDO_SMBTARGET", 1)}};
};

// Two originals in the document feeder, a bar high on the first and low on
// the second: one sheet holds both, one in each of its halves.
TEST_F(NupRoadTest, TwoOriginalsOfTheFeederComeOutOnOneSheet) {
  rig.device().loadFeeder({glassWith({{1, 1, 2, 1}}, 14.0f), glassWith({{4, 8, 2, 1}}, 14.0f)});
  // Were the feeder not seen, the glass's pages would end at the first
  // question for the next one.
  center::testing::taskDialogsScript()->answer(AIO_DLG_NEXT_PAGE, {AIO_DLG_NO});
  show();
  WPARAM answer = 0;
  const std::vector<PageImage> pages = pressAction(answer);
  ASSERT_EQ(answer, static_cast<WPARAM>(AIO_TASK_SUCCESS));
  EXPECT_EQ(feederScans, 2u);
  EXPECT_EQ(rig.device().feederPages(), 0u);
  EXPECT_EQ(flatbedScans, 0u);
  ASSERT_EQ(pages.size(), 1u);
  const PageImage& sheet = pages[0];
  // The page's Letter, not the printer record's A6.
  const SIZE letter = printableOf(AIO_PAPER_LETTER);
  EXPECT_EQ(sheet.width, letter.cx);
  EXPECT_EQ(sheet.height, letter.cy);
  const bool halvesSideBySide = sheet.width > sheet.height;
  const PageBox first = halvesSideBySide ? darkBoxIn(sheet, 0, 0, sheet.width / 2, sheet.height)
                                         : darkBoxIn(sheet, 0, 0, sheet.width, sheet.height / 2);
  const PageBox second = halvesSideBySide ? darkBoxIn(sheet, sheet.width / 2, 0, sheet.width, sheet.height)
                                          : darkBoxIn(sheet, 0, sheet.height / 2, sheet.width, sheet.height);
  ASSERT_GE(first.left, 0) << "the first original's bar";
  ASSERT_GE(second.left, 0) << "the second original's bar";
  // Each original shrinks into its half, the bars keep their proportions
  // (2 x 1 inches) and the second lies further right, as on its original.
  for (const PageBox& bar : {first, second}) {
    EXPECT_LT(bar.right - bar.left, 2 * resolution);
    EXPECT_NEAR(bar.right - bar.left, 2 * (bar.bottom - bar.top), resolution / 30);
  }
  EXPECT_GT(second.left, first.left);
}

class PosterRoadTest : public LayoutRoadTest<PosterPage> {};

// The glass's quarters of the Letter page each hold a bar half an inch high,
// wider from quarter to quarter, 1.5 inches from the quarter's corner.
constexpr float kQuarterWidth = 4.25f, kQuarterHeight = 5.5f;
constexpr float kBarFromCorner = 1.5f, kBarHeight = 0.5f;
float quarterBarWidth(int quarter) { return 0.5f + 0.5f * static_cast<float>(quarter); }

// A 2 x 2 poster of the whole page: four sheets, each one quarter of it
// (along the rows) enlarged twice, its bar where it lay in the quarter.
TEST_F(PosterRoadTest, A2x2PosterOfTheGlassPrintsFourSheets) {
  std::vector<Bar> bars;
  for (int quarter = 0; quarter < 4; ++quarter)
    bars.push_back(Bar{kQuarterWidth * static_cast<float>(quarter % 2) + kBarFromCorner,
                       kQuarterHeight * static_cast<float>(quarter / 2) + kBarFromCorner, quarterBarWidth(quarter),
                       kBarHeight});
  rig.device().setGlass(glassWith(bars));
  main.answerArea = true;
  main.area = AIO_SCAN_AREA{0, 0, 8.5f, 11.0f, 0};
  holdScanPreview(true);
  show();
  ASSERT_TRUE(ui.select(item(PosterPage::kPosterSize), 0));  // 2 x 2
  WPARAM answer = 0;
  const std::vector<PageImage> pages = pressAction(answer);
  ASSERT_EQ(answer, static_cast<WPARAM>(AIO_TASK_SUCCESS));
  ASSERT_EQ(pages.size(), 4u);
  const SIZE letter = printableOf(AIO_PAPER_LETTER);
  // The page's scale of the glass, the same on every sheet: the whole
  // Letter page fitted to its printable area, or as it stands.
  double scale = 0;
  for (int sheet = 0; sheet < 4; ++sheet) {
    SCOPED_TRACE(::testing::Message() << "sheet " << sheet);
    EXPECT_EQ(pages[sheet].width, letter.cx);
    EXPECT_EQ(pages[sheet].height, letter.cy);
    const PageBox bar = DarkBox(pages[sheet]);
    ASSERT_GE(bar.left, 0) << "no bar";
    const double width = bar.right - bar.left, height = bar.bottom - bar.top;
    // Enlarged twice: the bar's half inch is about an inch high.
    const double barScale = height / (2 * kBarHeight * resolution);
    EXPECT_GT(barScale, 0.85);
    EXPECT_LT(barScale, 1.05);
    if (sheet == 0) scale = barScale;
    EXPECT_NEAR(barScale, scale, 0.03);
    // This quarter's bar, known by its width.
    EXPECT_NEAR(width / height, quarterBarWidth(sheet) / kBarHeight, 0.15);
    // Where it lay in the quarter, twice as far from the sheet's corner.
    const int tolerance = resolution / 5;
    const double atCorner = 2 * kBarFromCorner * barScale * resolution;
    EXPECT_NEAR(bar.left, atCorner, tolerance);
    EXPECT_NEAR(bar.top, atCorner, tolerance);
    // Nothing else of the page on the sheet.
    EXPECT_LT(darkBoxIn(pages[sheet], 0, bar.bottom + 2, pages[sheet].width, pages[sheet].height).left, 0);
  }
}

}  // namespace
