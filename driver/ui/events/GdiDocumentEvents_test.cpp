// GDI's document events: a printer context tells the printer's interface
// library (the driver's configuration file) of every call on it, in order,
// and a refusal fails the call. With the real PNQTUI5C the devmode it makes
// is the context's, and the escapes it sends at the document's start and
// end reach the rendering library PNQTDR5C.
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "driver/testing/InterfacePrinter.h"
#include "driver/ui/events/ModelSettings.h"
#include "driver/ui/events/testing/EventsFixture.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace driver::ui {
namespace {

using namespace driver::testing;

constexpr const char* kPort = "TMON9:";
constexpr DWORD kBound = 60000;

// The recorder's own entries (driver/ui/events/testing/EventRecorder.cpp).
using TakeFunction = int (*)(int* events, int max);
using RefuseFunction = void (*)(int event, DWORD error);
using OutstandingFunction = int (*)();

template <typename F>
F entry(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A printer whose driver is the rendering library with the recording
// double as its interface library.
class RecordedEventsTest : public ::testing::Test {
 protected:
  static constexpr const char* kPrinter = "Recorded Printer";
  static constexpr const char* kDriver = "PNQT Recorded Driver";

  void SetUp() override {
    ASSERT_TRUE(InstallTestMonitorPort(kPort));
    ASSERT_TRUE(InstallDriverPrinter("Plain", kPort));
    const std::string program = ProgramFolder();
    const std::string renderer = program + "PNQTDR5C.dll";
    const std::string recorder = program + "PNQTEVRC.dll";
    DRIVER_INFO_3A driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<LPSTR>(kDriver);
    driver.pDriverPath = const_cast<LPSTR>(renderer.c_str());
    driver.pConfigFile = const_cast<LPSTR>(recorder.c_str());
    ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<LPSTR>(kPrinter);
    info.pPortName = const_cast<LPSTR>(kPort);
    info.pDriverName = const_cast<LPSTR>(kDriver);
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(SetPrinterDataA(printer, const_cast<LPSTR>("DORA TITLE"), REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char*>("")), 1),
              ERROR_SUCCESS);
    ClosePrinter(printer);
    library = LoadLibraryA(recorder.c_str());
    ASSERT_NE(library, nullptr);
    take = entry<TakeFunction>(library, "EventRecorderTake");
    refuse = entry<RefuseFunction>(library, "EventRecorderRefuse");
    outstanding = entry<OutstandingFunction>(library, "EventRecorderOutstanding");
    ASSERT_TRUE(take && refuse && outstanding);
    devmode = DefaultDevmode(kDriver);
    devmode.pub.dmPaperSize = 266;  // A6, to keep the data small
    devmode.tz.dmPaperSize = 266;
    devmode.dmQualityId = 1;
    devmode.dmResolution = 300;
    devmode.dmSpoolMode = SPOOL_RAW;
    ComputePageGeometry(devmode);
  }
  void TearDown() override {
    if (refuse) refuse(0, 0);
    if (library) FreeLibrary(library);
    EXPECT_TRUE(platform::spooler::stopSpooler(kBound));
  }

  HDC createDc() {
    // The narrow call takes the narrow record.
    const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&devmode);
    return CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
  }

  std::vector<int> heard() {
    int events[64] = {};
    const int count = take(events, 64);
    return std::vector<int>(events, events + count);
  }

  HMODULE library = nullptr;
  TakeFunction take = nullptr;
  RefuseFunction refuse = nullptr;
  OutstandingFunction outstanding = nullptr;
  DriverDevmode devmode{};
};

// Event numbers as the recorder answers them: negative without a context,
// escapes as 1100 + the escape's low byte.
constexpr int kCreatePre = -1, kCreatePost = 2, kStartDocPre = 5, kStartPage = 6, kEndPage = 7, kEndDocPre = 8,
              kAbortDoc = 9, kDeleteDc = 10, kQueryEscape = 1108, kEndDocPost = 12, kStartDocPost = 13;

TEST_F(RecordedEventsTest, EachCallOnAPrinterContextIsToldToTheInterfaceLibraryInOrder) {
  HDC dc = createDc();
  ASSERT_NE(dc, nullptr) << GetLastError();
  EXPECT_EQ(heard(), (std::vector<int>{kCreatePre, kCreatePost}));
  // The devmode the library made has been handed back to it.
  EXPECT_EQ(outstanding(), 0);

  const DWORD code = QUERYESCSUPPORT;
  EXPECT_GT(ExtEscape(dc, QUERYESCSUPPORT, sizeof code, reinterpret_cast<const char*>(&code), 0, nullptr), 0);
  EXPECT_EQ(heard(), (std::vector<int>{kQueryEscape}));

  DOCINFOA doc{sizeof(DOCINFOA), "Recorded", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0) << GetLastError();
  EXPECT_EQ(heard(), (std::vector<int>{kStartDocPre, kStartDocPost}));
  ASSERT_GT(StartPage(dc), 0);
  // The library's own escape at STARTPAGE is not told back to it.
  EXPECT_EQ(heard(), (std::vector<int>{kStartPage}));
  ASSERT_GT(EndPage(dc), 0);
  EXPECT_EQ(heard(), (std::vector<int>{kEndPage}));
  ASSERT_GT(EndDoc(dc), 0);
  EXPECT_EQ(heard(), (std::vector<int>{kEndDocPre, kEndDocPost}));

  // A document left open is abandoned before the context goes.
  ASSERT_GT(StartDocA(dc, &doc), 0);
  heard();
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(heard(), (std::vector<int>{kAbortDoc, kDeleteDc}));
}

TEST_F(RecordedEventsTest, ARefusedEventFailsItsCallWithTheLibrarysError) {
  enum Step { Create, StartDoc, StartPg, EndPg, Escape, EndDocument, Abort, Delete, None };
  struct Case {
    int event;     // as the library numbers it
    Step failing;  // the call that fails, None when the call goes on
  };
  const Case cases[] = {
      {1, Create},      {5, StartDoc}, {13, StartDoc}, {6, StartPg}, {7, EndPg}, {11, Escape},
      {8, EndDocument}, {2, None},     {12, None},     {9, None},    {10, None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    refuse(c.event, ERROR_ACCESS_DENIED);
    Step failed = None;
    DWORD error = 0;
    auto check = [&](Step step, bool ok) {
      if (!ok && failed == None) {
        failed = step;
        error = GetLastError();
      }
      return ok;
    };
    HDC dc = createDc();
    if (check(Create, dc != nullptr)) {
      DOCINFOA doc{sizeof(DOCINFOA), "Refused", nullptr, nullptr, 0};
      const DWORD code = QUERYESCSUPPORT;
      const bool printed = check(StartDoc, StartDocA(dc, &doc) > 0) && check(StartPg, StartPage(dc) > 0) &&
                           check(EndPg, EndPage(dc) > 0) &&
                           check(Escape, ExtEscape(dc, QUERYESCSUPPORT, sizeof code,
                                                   reinterpret_cast<const char*>(&code), 0, nullptr) >= 0) &&
                           check(EndDocument, EndDoc(dc) > 0);
      // A refused end leaves the document open: it ends once the library
      // takes it.
      if (!printed && failed == EndDocument) {
        refuse(0, 0);
        EXPECT_GT(EndDoc(dc), 0);
      }
      // A refused abandonment abandons all the same: no document is left.
      if (c.event == 9) {
        ASSERT_GT(StartDocA(dc, &doc), 0);
        AbortDoc(dc);
        EXPECT_EQ(EndDoc(dc), SP_ERROR);
      }
      EXPECT_TRUE(DeleteDC(dc));
    }
    EXPECT_EQ(failed, c.failing);
    if (c.failing != None) {
      EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    }
    if (c.event == 13) {
      // The document the library refused to start is abandoned.
      const std::vector<int> events = heard();
      EXPECT_NE(std::find(events.begin(), events.end(), kAbortDoc), events.end());
    }
    heard();
    EXPECT_EQ(outstanding(), 0);
  }
}

// A printer with both of the driver's libraries.
class InterfaceLibraryEventsTest : public ::testing::Test {
 protected:
  static constexpr const char* kPrinter = "Counting Printer";

  void SetUp() override {
    ASSERT_TRUE(InstallTestMonitorPort(kPort));
    ASSERT_TRUE(InstallInterfacePrinter(kPrinter, kPort));
  }
  void TearDown() override { EXPECT_TRUE(platform::spooler::stopSpooler(kBound)); }

  static std::string settingsKey() {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(kPrinter), &printer, nullptr)) return {};
    const std::string path = SettingsKeyPath(printer, ReadModelNames("PNQT").registryRoot);
    ClosePrinter(printer);
    return path;
  }
};

TEST_F(InterfaceLibraryEventsTest, TheInterfaceLibraryMakesTheContextsDevmodeFromTheApplications) {
  // Only the public part, as an application that knows nothing of the
  // driver hands it: the library merges it into the printer's devmode,
  // which the rendering library alone would refuse.
  auto size = [](SHORT orientation) {
    DEVMODEW pub{};
    pub.dmSpecVersion = kSpecVersion;
    pub.dmSize = sizeof pub;
    // A6 in draft, to keep the driver's surface small.
    pub.dmFields = DM_ORIENTATION | DM_PAPERSIZE | 0x400;  // DM_PRINTQUALITY
    pub.dmOrientation = orientation;
    pub.dmPaperSize = 266;
    pub.dmPrintQuality = 300;
    // The narrow call takes the narrow record.
    const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&pub);
    HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
    EXPECT_NE(dc, nullptr) << GetLastError();
    if (!dc) return std::make_pair(0, 0);
    const auto answer = std::make_pair(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
    DeleteDC(dc);
    return answer;
  };
  const auto portrait = size(DMORIENT_PORTRAIT);
  const auto landscape = size(DMORIENT_LANDSCAPE);
  EXPECT_LT(portrait.first, portrait.second);
  EXPECT_EQ(landscape, std::make_pair(portrait.second, portrait.first));
}

TEST_F(InterfaceLibraryEventsTest, PagesPrintedToThePrinterAreCountedOverItsLifeAndFileOutputIsNot) {
  DriverDevmode record = DefaultDevmode(kDriverName);
  record.pub.dmPaperSize = 266;
  record.tz.dmPaperSize = 266;
  record.dmQualityId = 1;
  record.dmResolution = 300;
  record.dmSpoolMode = SPOOL_RAW;
  // A model that counts the pages it prints over its life.
  record.dmPageCountEscapes = 1;
  record.dmLifePagesLimit = 4;
  ComputePageGeometry(record);
  struct Case {
    const char* output;  // the document's lpszOutput
    int pages;
    DWORD lifePages;  // after the document
  };
  // The library tells the rendering library at STARTDOC whether the
  // output goes to a file (NOPAGECOUNTESC), and asks it at ENDDOC for the
  // pages printed (PAGECOUNTESC).
  // The printer's settings key, as its installation leaves it.
  ui::testing::WriteMachineDword(settingsKey(), "LifePages", 0);
  const Case cases[] = {{nullptr, 2, 2}, {"FILE:", 1, 2}, {"C:\\out.prn", 1, 2}, {"USB001", 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output ? c.output : "(none)");
    // The narrow call takes the narrow record.
    const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
    HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
    ASSERT_NE(dc, nullptr) << GetLastError();
    DOCINFOA doc{sizeof(DOCINFOA), "Counted", c.output, nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0) << GetLastError();
    for (int page = 0; page < c.pages; ++page) {
      ASSERT_GT(StartPage(dc), 0);
      PatBlt(dc, 20, 20, 40, 40, BLACKNESS);
      ASSERT_GT(EndPage(dc), 0) << GetLastError();
    }
    ASSERT_GT(EndDoc(dc), 0) << GetLastError();
    EXPECT_TRUE(DeleteDC(dc));
    DWORD life = 0;
    ui::testing::ReadMachineDword(settingsKey(), "LifePages", life);
    EXPECT_EQ(life, c.lifePages);
  }
}

}  // namespace
}  // namespace driver::ui
