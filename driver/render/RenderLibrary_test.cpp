// The rendering library as the graphics engine drives it: a printer context
// on a printer whose driver is PNQTDR5C, pages drawn by an application,
// rendered band by band into the print engine double, whose printer data
// reaches the spooler's test monitor. Each page is checked line by line
// against the same page drawn into a bitmap by the drawing module.
#include "driver/render/Device.h"
#include "driver/render/EngineLibrary.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "platform/files/files.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <string>
#include <vector>

namespace driver {
namespace {

using namespace driver::testing;

constexpr const char* kPrinter = "Render Printer";
constexpr const char* kPort = "TMON1:";
// The longest wait given to the spooler calls, for a job's end and for the stop in TearDown.
constexpr DWORD kBound = 60000;

// Gives each test a printer on the test monitor's port. The port is installed before the printer
// that names it, and the spooler must stop within the bound after every test.
class RenderLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallTestMonitorPort(kPort));
    ASSERT_TRUE(InstallDriverPrinter(kPrinter, kPort));
  }
  void TearDown() override { EXPECT_TRUE(platform::spooler::stopSpooler(kBound)); }

  // Builds the settings record the tests print with. Quality 1 means 300 dots per inch, any other
  // 600.
  static DriverDevmode devmode(SHORT paper, WORD quality, SHORT orientation, DWORD halftoning) {
    DriverDevmode record = DefaultDevmode(kDriverName);
    record.pub.dmPaperSize = paper;
    // The paper size is stored both in the public part and in the driver's own part; both are set
    // so that they agree.
    record.tz.dmPaperSize = static_cast<DWORD>(paper);
    record.pub.dmOrientation = orientation;
    record.tz.dmHalftoning = halftoning;
    record.dmQualityId = quality;
    record.dmResolution = quality == 1 ? 300 : 600;
    record.dmSpoolMode = SPOOL_RAW;
    // The geometry is computed last, from the finished record. Changing the paper or orientation
    // afterwards leaves it as it was, which the banner test uses.
    ComputePageGeometry(record);
    return record;
  }

  // Prints `pages` test pages and answers what the device received.
  // `calls`, when given, receives the engine double's record of calls
  // (read before the context goes, which unloads the engine).
  Stream print(const DriverDevmode& record, int pages, int* width = nullptr, int* height = nullptr,
               std::string* calls = nullptr) {
    // Output of an earlier job is deleted, so that the stream parsed below belongs to this job
    // alone.
    std::remove((platform::rootPath() + "/tmon/" + kPort + ".out").c_str());
    // The narrow call takes the narrow record.
    const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
    HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
    EXPECT_NE(dc, nullptr) << GetLastError();
    // The ASSERT macros work only in void functions, so this helper checks with EXPECT and returns
    // by itself.
    if (!dc) return {};
    EXPECT_NE(platform::gdi::printerDriverModule(dc), nullptr);
    const int w = GetDeviceCaps(dc, HORZRES);
    const int h = GetDeviceCaps(dc, VERTRES);
    if (width) *width = w;
    if (height) *height = h;
    DOCINFOA doc{sizeof(DOCINFOA), "Test page", nullptr, nullptr, 0};
    EXPECT_GT(StartDocA(dc, &doc), 0) << GetLastError();
    for (int page = 0; page < pages; ++page) {
      EXPECT_GT(StartPage(dc), 0) << GetLastError();
      DrawTestPage(dc, w, h);
      EXPECT_GT(EndPage(dc), 0) << GetLastError();
    }
    EXPECT_GT(EndDoc(dc), 0) << GetLastError();
    if (calls) {
      HMODULE engine = GetModuleHandleA("PNQTRVKC.dll");
      EXPECT_NE(engine, nullptr);
      // The cast goes by way of void (*)(), the neutral function pointer type for which
      // -Wcast-function-type gives no warning.
      auto read = reinterpret_cast<const char* (*)()>(
          reinterpret_cast<void (*)()>(GetProcAddress(engine, "RvkDoubleCalls")));
      // The text is copied into the caller's string, so it stays valid after the engine is
      // unloaded.
      if (read) *calls = read();
    }
    DeleteDC(dc);
    const DWORD job = NewestJob(kPrinter);
    DWORD status = 0;
    // The job prints on after EndDoc returns; without this wait the monitor's file could be read
    // half written.
    EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
    return ParseStream(TestMonitorOutput(kPort));
  }
};

// Loads the library by itself and asks its two exported functions directly, without a printer
// context.
TEST_F(RenderLibraryTest, TheDriverTableAndItsLevels) {
  HMODULE module = LoadLibraryA("PNQTDR5C.dll");
  ASSERT_NE(module, nullptr);
  auto enable = reinterpret_cast<PFN_DrvEnableDriver>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "DrvEnableDriver")));
  auto query = reinterpret_cast<PFN_DrvQueryDriverInfo>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "DrvQueryDriverInfo")));
  ASSERT_NE(enable, nullptr);
  DRVENABLEDATA data{};
  // An older interface version must be refused with its own error code, and so must a structure of
  // only 8 bytes, too small for the table pointer.
  EXPECT_FALSE(enable(0x10000, sizeof data, &data));
  EXPECT_EQ(GetLastError(), ERROR_BAD_DRIVER_LEVEL);
  EXPECT_FALSE(enable(DDI_DRIVER_VERSION_NT5, 8, &data));
  ASSERT_TRUE(enable(DDI_DRIVER_VERSION_NT5, sizeof data, &data));
  EXPECT_EQ(data.iDriverVersion, DDI_DRIVER_VERSION_NT5);
  ASSERT_EQ(data.c, 26u);
  // The first and the last two entries are checked along with the count of 26, so a table cut
  // short or shifted at its end is noticed.
  EXPECT_EQ(data.pdrvfn[0].iFunc, INDEX_DrvEnablePDEV);
  EXPECT_EQ(data.pdrvfn[24].iFunc, INDEX_DrvQuerySpoolType);
  EXPECT_EQ(data.pdrvfn[25].iFunc, INDEX_DrvAlphaBlend);
  DWORD value = 0;
  DWORD needed = 0;
  // A buffer of 2 bytes is too small for the DWORD answer: the call fails but still reports the 4
  // bytes it needs.
  EXPECT_FALSE(query(DRVQUERY_USERMODE, &value, 2, &needed));
  EXPECT_EQ(needed, 4u);
  EXPECT_TRUE(query(DRVQUERY_USERMODE, &value, 4, &needed));
  // 1 tells the graphics engine that the driver runs in user mode.
  EXPECT_EQ(value, 1u);
  EXPECT_FALSE(query(2, &value, 4, &needed));
  EXPECT_EQ(GetLastError(), ERROR_BAD_DRIVER_LEVEL);
  FreeLibrary(module);
}

// Prints one page for each combination of paper, orientation and pixel format, turns the received
// lines back into an image and compares it with the reference pixel by pixel.
TEST_F(RenderLibraryTest, PagesOfSeveralSizesAndLayoutsReachTheDeviceLineByLine) {
  const struct {
    const char* what;
    SHORT paper;
    SHORT orientation;
    DWORD halftoning;
    const char* memory;  // free memory the driver sees ("" the host's)
  } cases[] = {
      {"A5 portrait, one band", 11, DMORIENT_PORTRAIT, 2, ""},
      {"A5 portrait, many bands", 11, DMORIENT_PORTRAIT, 2, "700000"},
      {"A6 landscape, vertical bands", 266, DMORIENT_LANDSCAPE, 2, "600000"},
      {"A6 portrait, one bit a pixel", 266, DMORIENT_PORTRAIT, 4, "400000"},
      {"A6 landscape, one bit a pixel", 266, DMORIENT_LANDSCAPE, 4, "400000"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    // The free memory decides how the page is split: the same A5 page goes out in one band with
    // the host's memory and in many with 700000.
    platform::setRootSetting("availablememory", each.memory);
    const DriverDevmode record = devmode(each.paper, 1, each.orientation, each.halftoning);
    int width = 0;
    int height = 0;
    const Stream stream = print(record, 1, &width, &height);
    ASSERT_TRUE(stream.complete);
    ASSERT_EQ(stream.pages.size(), 1u);
    EXPECT_EQ(stream.cancelled, 0u);
    const StreamPage& page = stream.pages[0];
    EXPECT_EQ(page.resolution, 300u);
    EXPECT_EQ(width, record.geometry.cxPrintable);
    EXPECT_EQ(height, record.geometry.cyPrintable);
    const bool landscape = each.orientation == DMORIENT_LANDSCAPE;
    // Landscape lines run along the page's height, so the engine's line is as wide as the page is
    // high.
    EXPECT_EQ(page.width, static_cast<DWORD>(landscape ? height : width));
    const PageImage expected = ReferencePage(width, height);
    const PageImage received = StreamPageImage(page, width, height, landscape);
    long wrong = 0;
    long inked = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t want = expected.at(x, y);
        const std::uint32_t got = received.at(x, y);
        // A one-bit band keeps only black and white, so colours are compared by whether they are
        // dark; the other format must match exactly.
        const bool same = each.halftoning == 4 ? IsDark(want) == IsDark(got) : want == got;
        // The counter goes up only for pixels that differ, and only the first three print a
        // message; the rest still count towards the check below.
        if (!same && wrong++ < 3) ADD_FAILURE() << "pixel " << x << "," << y << " " << std::hex << want << " " << got;
        inked += want != 0xFFFFFF;
      }
    }
    EXPECT_EQ(wrong, 0);
    // Guards against two blank pages passing as equal.
    EXPECT_GT(inked, 1000);
    EXPECT_EQ(page.linesSent, page.lines.size());
  }
}

// Reduces the engine double's call record to its order: runs of lines and runs of settings calls
// each become one entry, so the expected text does not depend on how many there are.
TEST_F(RenderLibraryTest, TheEngineGateCallsComeInOrder) {
  const DriverDevmode record = devmode(266, 1, DMORIENT_PORTRAIT, 2);
  std::string log;
  const Stream stream = print(record, 2, nullptr, nullptr, &log);
  ASSERT_TRUE(stream.complete);
  EXPECT_EQ(stream.pages.size(), 2u);
  // Lines are many: count them, then look at the order of the rest.
  std::string order;
  int lines = 0;
  // Names are cut at each ';', and the loop counts on the last name having one too.
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find(';', at);
    const std::string name = log.substr(at, end - at);
    at = end + 1;
    if (name == "RVKSendBand") {
      ++lines;
      // 12 is the length of "RVKSendBand;": the name is added only when the text does not already
      // end with it. The 9 below does the same for "Settings;".
      if (order.size() < 12 || order.compare(order.size() - 12, 12, "RVKSendBand;") != 0) order += name + ";";
      continue;
    }
    if (name.rfind("Set", 0) == 0 || name == "ValidateProperties") {
      if (order.size() < 9 || order.compare(order.size() - 9, 9, "Settings;") != 0) order += "Settings;";
      continue;
    }
    order += name + ";";
  }
  // Each page has its own settings, start, lines and end, and the drop counts are fetched after
  // RVKEndPage. The engine itself is created and destroyed once for the document.
  EXPECT_EQ(order,
            "CreateRvkEngine;RVKInitialize;RVKStartDoc;Settings;RVKStartPage;RVKSendBand;RVKEndPage;GetDropCounts;"
            "Settings;RVKStartPage;RVKSendBand;RVKEndPage;GetDropCounts;RVKEndDoc;DestroyRvkEngine;");
  EXPECT_GT(lines, 100);
}

// Each print call uses a context of its own, so the second job can only add to the first through
// the file: 2 + 1 pages make "TP" 3, and two jobs make "TPJ" 2.
TEST_F(RenderLibraryTest, UsageCountersAddUpAcrossJobs) {
  const DriverDevmode record = devmode(266, 1, DMORIENT_PORTRAIT, 2);
  ASSERT_TRUE(print(record, 2).complete);
  ASSERT_TRUE(print(record, 1).complete);
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  const std::string file = std::string(windows) + "\\dvstat.ini";
  // The section is the driver's name and the port, joined by a comma and a space.
  const std::string section = std::string(kDriverName) + ", " + kPort;
  auto count = [&](const char* key) { return GetPrivateProfileIntA(section.c_str(), key, -1, file.c_str()); };
  EXPECT_EQ(count("TP"), 3);
  EXPECT_EQ(count("TPJ"), 2);
  EXPECT_EQ(count("PS 266"), 3);
  EXPECT_EQ(count("PT1"), 3);
  EXPECT_EQ(count("TPD"), 3);  // draft quality: print mode 1
  EXPECT_EQ(count("TBCP"), 3) << "black text on every page";
}

TEST_F(RenderLibraryTest, ApplicationsEscapesReachTheDriver) {
  const DriverDevmode record = devmode(266, 1, DMORIENT_PORTRAIT, 2);
  // The narrow call takes the narrow record.
  const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
  HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
  ASSERT_NE(dc, nullptr) << GetLastError();
  // 17 and 19 are SETCOPYCOUNT and PASSTHROUGH in the Windows headers. The last two codes must be
  // reported as unsupported.
  const struct {
    DWORD code;
    int supported;
  } queries[] = {{17, 1}, {19, 1}, {0x7FFFFFFA, 1}, {0x4001, 0}, {0x7FFFFFF8, 0}};
  for (const auto& each : queries)
    EXPECT_EQ(ExtEscape(dc, QUERYESCSUPPORT, 4, reinterpret_cast<LPCSTR>(&each.code), 0, nullptr), each.supported)
        << std::hex << each.code;
  // Direct mode: the journal is not written.
  EXPECT_EQ(ExtEscape(dc, 0x7FFFFFFA, 0, nullptr, 0, nullptr), 0);
  // The driver accepts the request but limits it: 120 copies are asked for, and the answer in
  // inForce is 99.
  WORD copies = 120, inForce = 0;
  EXPECT_EQ(ExtEscape(dc, SETCOPYCOUNT, 2, reinterpret_cast<LPCSTR>(&copies), 2, reinterpret_cast<LPSTR>(&inForce)),
            1);
  EXPECT_EQ(inForce, 99);
  EXPECT_EQ(Escape(dc, 12345, 0, nullptr, nullptr), 0);
  // A negative input size is refused with an error code, unlike the unknown escape above, which
  // just answers 0.
  EXPECT_EQ(ExtEscape(dc, SETCOPYCOUNT, -1, nullptr, 0, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  DeleteDC(dc);
  // A memory context of the screen has no printer driver behind it, so even the support query
  // fails, with ERROR_INVALID_HANDLE.
  HDC screen = CreateCompatibleDC(nullptr);
  EXPECT_EQ(ExtEscape(screen, QUERYESCSUPPORT, 0, nullptr, 0, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  DeleteDC(screen);
}

TEST_F(RenderLibraryTest, APassThroughJobCarriesOnlyTheEscapedBytes) {
  // Paper source 556: no engine document; what the application passes
  // through is the job's whole data.
  DriverDevmode record = devmode(266, 1, DMORIENT_PORTRAIT, 2);
  // With this source DirectStartDoc returns before any engine call, so nothing but the escape
  // writes to the job.
  record.pub.dmDefaultSource = 556;
  std::remove((platform::rootPath() + "/tmon/" + kPort + ".out").c_str());
  // The narrow call takes the narrow record.
  const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
  HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
  ASSERT_NE(dc, nullptr) << GetLastError();
  DOCINFOA doc{sizeof(DOCINFOA), "Pass-through", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0) << GetLastError();
  // The data starts with its length as a little-endian word, 5, followed by the bytes. That makes
  // 7 bytes of input, and the escape answers 5, the bytes passed on. The H is no hex digit, so it
  // ends the \x00 before it.
  const char data[] = "\x05\x00HELLO";
  EXPECT_EQ(ExtEscape(dc, PASSTHROUGH, 7, data, 0, nullptr), 5);
  EXPECT_GT(EndDoc(dc), 0) << GetLastError();
  DeleteDC(dc);
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(NewestJob(kPrinter), kBound, status));
  const std::vector<BYTE> received = TestMonitorOutput(kPort);
  // The whole output is compared, so any byte added before or after the text would fail the test.
  EXPECT_EQ(std::string(received.begin(), received.end()), "HELLO");
}

// Three banner pages must arrive as one engine page with three times the lines of a single page.
// Only the public paper size changes between the two jobs; the record's geometry stays that of
// paper 266, which keeps the line counts comparable.
TEST_F(RenderLibraryTest, BannerPagesRunOnAsOneEnginePage) {
  DriverDevmode record = devmode(266, 1, DMORIENT_PORTRAIT, 2);
  const Stream single = print(record, 1);
  ASSERT_TRUE(single.complete);
  ASSERT_EQ(single.pages.size(), 1u);
  // The same pages on banner paper: one continuous engine page.
  record.pub.dmPaperSize = 274;
  const Stream banner = print(record, 3);
  ASSERT_TRUE(banner.complete);
  ASSERT_EQ(banner.pages.size(), 1u);
  EXPECT_EQ(banner.pages[0].lines.size(), 3 * single.pages[0].lines.size());
}

TEST_F(RenderLibraryTest, AnEngineAskingForHelpCancelsTheJobAndOpensTheHelpTopic) {
  DriverDevmode record = devmode(266, 1, DMORIENT_PORTRAIT, 2);
  // An unusual topic number, so that finding it in the help log shows that it came from this
  // record.
  record.dmHelpTopic = 4711;
  // The narrow call takes the narrow record.
  const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
  HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
  ASSERT_NE(dc, nullptr) << GetLastError();
  const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
  DOCINFOA doc{sizeof(DOCINFOA), "Help", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0) << GetLastError();
  // The document has loaded the engine.
  HMODULE engine = GetModuleHandleA("PNQTRVKC.dll");
  ASSERT_NE(engine, nullptr);
  auto fail = reinterpret_cast<void (*)(const char*, LONG)>(
      reinterpret_cast<void (*)()>(GetProcAddress(engine, "RvkDoubleFail")));
  ASSERT_NE(fail, nullptr);
  // From here on the double answers 47 to every line sent. It is set after StartDocA because the
  // engine is not loaded earlier.
  fail("RVKSendBand", 47);
  ASSERT_GT(StartPage(dc), 0);
  DrawTestPage(dc, w, h);
  // The result is not checked: the failure may show here already, but the test asks only that the
  // document as a whole fails.
  EndPage(dc);
  EXPECT_LE(EndDoc(dc), 0) << "the engine's answer cancels the job";
  // Must come before DeleteDC, which unloads the engine and leaves the function pointer invalid.
  fail("", 0);
  DeleteDC(dc);
  std::string log;
  const std::string path = platform::rootPath() + "/user/help.log";
  // If the file is missing, the log stays empty and the two checks below fail.
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) log.append(buffer, n);
    std::fclose(file);
  }
  EXPECT_NE(log.find("NOTE.HLP"), std::string::npos) << log;
  EXPECT_NE(log.find("4711"), std::string::npos) << log;
}

// The device record's reset in the middle of a document: the new record
// takes over the job's state and learns what changed.
TEST(RenderLibraryReset, TheNewRecordTakesOverTheJob) {
  // Uses no fixture: the reset function is called directly on two device records, without a
  // printer or spooler.
  HMODULE module = LoadLibraryA("PNQTDR5C.dll");
  ASSERT_NE(module, nullptr);
  auto enable = reinterpret_cast<PFN_DrvEnableDriver>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "DrvEnableDriver")));
  DRVENABLEDATA data{};
  ASSERT_TRUE(enable(DDI_DRIVER_VERSION_NT5, sizeof data, &data));
  PFN_DrvResetPDEV reset = nullptr;
  // The function is found by its index value, so the test does not depend on its place in the
  // table.
  for (ULONG i = 0; i < data.c; ++i)
    if (data.pdrvfn[i].iFunc == INDEX_DrvResetPDEV) reset = reinterpret_cast<PFN_DrvResetPDEV>(data.pdrvfn[i].pfn);
  ASSERT_NE(reset, nullptr);
  const struct {
    const char* what;
    WORD newOrientation;
    WORD newSource;
    bool changed;
  } cases[] = {
      {"same settings", kPortraitTag, 7, false},
      {"turned to landscape", kLandscapeTag, 7, true},
      {"another source", kPortraitTag, 4, true},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    // The test keeps ownership of both records; the reset only copies from one to the other.
    auto before = std::make_unique<DEVICE>();
    auto after = std::make_unique<DEVICE>();
    before->wOrientTag = kPortraitTag;
    before->wDefaultSource = 7;
    before->wPaperSize = 9;
    before->fsJob = JOB_STARTED;
    before->cPages = 3;
    before->cPagesPrinted = 2;
    before->bNoPageCount = true;
    before->bSpoolMode = SPOOL_RAW;
    before->docName = u"Report";
    before->drops[5] = 77;
    after->wOrientTag = each.newOrientation;
    after->wDefaultSource = each.newSource;
    after->wPaperSize = 9;
    after->bSpoolMode = SPOOL_RAW;
    ASSERT_TRUE(reset(before.get(), after.get()));
    EXPECT_EQ(after->fsJob, JOB_STARTED);
    EXPECT_EQ(after->cPages, 3);
    EXPECT_EQ(after->cPagesPrinted, 2);
    EXPECT_TRUE(after->bNoPageCount);
    EXPECT_EQ(after->drops[5], 77u);
    EXPECT_EQ(after->docName, u"Report");
    // A different orientation or source must set the flag, while equal settings must leave it
    // clear even though the job's state was copied.
    EXPECT_EQ(after->bSettingsChanged != 0, each.changed);
  }
  DEVICE valid;
  valid.wOrientTag = kPortraitTag;
  // This record keeps its default orientation tag, while the valid one has the portrait tag, and
  // the reset must refuse it. The error is cleared first so that an older code cannot satisfy the
  // check.
  DEVICE stranger;
  SetLastError(0);
  EXPECT_FALSE(reset(&valid, &stranger));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  FreeLibrary(module);
}

TEST_F(RenderLibraryTest, AMissingDevmodeOrJobStatusValueFailsTheContext) {
  EXPECT_EQ(CreateDCA("WINSPOOL", kPrinter, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  DriverDevmode record = devmode(266, 1, DMORIENT_PORTRAIT, 2);
  // The other fields are those of a record the other tests print with, so the refusal can only
  // come from this version number.
  record.dmPrivateVersion = 311;
  const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
  EXPECT_EQ(CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data())),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace driver
