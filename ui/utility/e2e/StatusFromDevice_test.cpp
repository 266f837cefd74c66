// The utility window's status from the simulated device, as a person sees
// it: the host double plays the status host, which at each status query of
// the window asks the device through the client library for its ink
// levels and error status (DeviceHost). The window's poll is
// held off the real clock; each poll the test lets fall due is the ten
// seconds of the poll's timer gone by. What the simulator is set to shows
// on the window after one poll and not before; the ink pages' tasks ask
// the device whether it is ready. The test page printed by a click on its
// link reaches the device byte for byte. A session the host ends while an
// ink page's task window runs goes after that window.
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "driver/testing/InterfacePrinter.h"
#include "monitor/testing/PrintCommand.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/com/com.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "sim/SimDevice.h"
#include "ui/testing/DeviceHost.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"
#include "ui/util/testing/Surface.h"
#include "ui/utility/window/testing/HeldStatusPoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::DeviceHost;
using ui::testing::HostDouble;
using ui::testing::ScriptedStatus;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();

constexpr std::uint32_t kUsbPort = 6;
constexpr const char* kPortName = "USB006";
constexpr const char* kSerialNumber = "XKU0006";
constexpr const char* kPrinter = "Status Printer";
constexpr const char* kCaption = "Printer Utility - Status Printer";
constexpr DWORD kBound = 60000;
constexpr std::int32_t kGetStatus = 1;
constexpr std::int32_t kSendFile = 2;
constexpr std::int32_t kOpenSession = 7;
constexpr std::int32_t kCloseSession = 8;
constexpr int kHomeTopic = 100;
constexpr int kInkCartridgesTopic = 103;
constexpr int kHomeStatus = 6011;
constexpr int kTestPageLink = 6071;
constexpr int kCleanLink = 6073;
constexpr int kNotReadyText = 6200;

class StatusFromDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(monitor_testing::prepareUsbRoad());
    device = monitor_testing::usbPrinter(kUsbPort, kSerialNumber);
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_TRUE(monitor_testing::addPortMonitor("Status Model Port"));
    ASSERT_TRUE(driver::testing::InstallInterfacePrinter(kPrinter, kPortName));
    // A6 in draft: the test page's data stays small.
    ASSERT_TRUE(driver::testing::SetPrintersOwnSettings(
        kPrinter, driver::testing::SmallPageDevmode(driver::testing::kDriverName)));
    ASSERT_NE(resources, nullptr);
    AfxSetResourceHandle(resources);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    deviceHost = std::make_unique<DeviceHost>(0, "");
    ASSERT_EQ(deviceHost->findPrinter(), 0u);
    host = std::make_unique<HostDouble>("pnqtxku.dll", "XKUFilterDllMsg", kBound);
    ASSERT_TRUE(host->loaded());
    poll = std::make_unique<utility_testing::HeldStatusPoll>(*host);
    ASSERT_TRUE(poll->holding());
    deviceHost->serve(*host, {kOpenSession, kCloseSession, kSendFile});
    // The status host: each query is answered with the device's state as
    // it stands then.
    host->setAction(kGetStatus, [this](void*, std::int32_t, std::int32_t) {
      ScriptedStatus now{0, 0, 0, ink, {}};
      if (deviceHost->printerState(now.status, now.ink) != 0) now.status = 0;
      host->pushStatus(now);
      ++queries;
      return 1;
    });
    port.iPortType = 3;
    port.iBidiLevel = 2;
    std::strcpy(port.SerialNumber, kSerialNumber);
    // Head format 1 with a black and a colour cartridge, as the window's
    // own gauge test has them.
    ink.InkStyle = 2;
    ink.iLogCartID1 = ink.iPhysCartID1 = 48;
    ink.iLogCartID2 = ink.iPhysCartID2 = 80;
    status.lpInk = &ink;
    status.lpAlign = &align;
    status.lpStatusError = &error;
    error.lpAlertStatusBytes = alertBytes;
  }
  void TearDown() override {
    if (host) host->onHostThread([&] { return host->entry<NoArguments>("XKUTerminateNow")(); });
    poll.reset();
    host.reset();
    deviceHost.reset();
    CoUninitialize();
    AfxSetResourceHandle(AfxGetInstanceHandle());
    monitor_testing::endSpoolerRoad(kBound);
    device.reset();
  }

  // The window opened on `topic` with the status the host reads from the
  // device now.
  HWND open(int topic) {
    ink.InkPercent1 = ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = -1;
    if (deviceHost->printerState(status.iStatus, ink) != 0) return nullptr;
    const int opened = host->onHostThread(
        [&] { return host->entry<InitFunction>("XKUInit")(kPrinter, topic, &status, &port, &HostDouble::callback); });
    if (opened != 1) return nullptr;
    return ui.waitFor(Query::ofText(kCaption));
  }
  void condition(const sim::PrinterCondition& now) { device->setPrinterCondition(now); }
  // The poll's ten seconds go by: one poll falls due and the host is asked.
  bool tenSecondsLater(HWND window) {
    const int before = queries;
    poll->fallDue(window);
    return ui.waitUntil([&] { return queries > before; });
  }
  HWND homePage(HWND window) {
    HWND line = ui.find(Query::ofClass("Static").in(window).withId(kHomeStatus).includingHidden());
    return line ? ::GetParent(line) : nullptr;
  }
  std::string statusLine(HWND window) {
    HWND line = ui.find(Query::ofClass("Static").in(window).withId(kHomeStatus).includingHidden());
    return line ? ui.text(line) : "<none>";
  }
  // The ink page of the ink style: cartridges, or tanks (style 1).
  HWND inkPage(HWND window) {
    const char* title = ink.InkStyle == 1 ? "Ink tanks" : "Ink cartridges";
    HWND heading = ui.waitFor(Query::ofClass("Static").withText(title).in(window));
    return heading ? ::GetParent(heading) : nullptr;
  }
  HWND control(HWND page, int id) { return ui.find(Query().in(page).withId(id).includingHidden()); }
  // The window opened on the ink page: the page's link `id`.
  HWND inkPageLink(int id) {
    HWND window = open(kInkCartridgesTopic);
    HWND page = window ? inkPage(window) : nullptr;
    return page ? control(page, id) : nullptr;
  }
  // A person's click on a task link: on its picture, at the row's left end.
  bool clickLink(HWND link) {
    RECT row{};
    ::GetClientRect(link, &row);
    return ui.clickAt(link, POINT{4, row.bottom / 2});
  }

  // A click on the test page link prints the test page: the device
  // receives one job since `before` (the spooler's newest job then), the
  // spooled page byte for byte, the driver's whole page, and the spooler
  // reports it printed. The device holds the job's end meanwhile, so that
  // the spooled data is still there to compare with.
  void expectTestPagePrintedByClick(HWND link, DWORD before) {
    device->setJobsPending(1000000);
    ASSERT_TRUE(clickLink(link));
    ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.count("jobs") >= 1; },
                                  std::chrono::milliseconds(kBound)));
    // The click's handler has spooled the whole page once the host's
    // thread answers again.
    ASSERT_EQ(host->onHostThread([] { return 1; }), 1);
    const DWORD job = driver::testing::NewestJob(kPrinter);
    ASSERT_GT(job, before);
    const monitor_testing::Bytes spooled = monitor_testing::readFile(monitor_testing::spoolFile(job));
    ASSERT_FALSE(spooled.empty());
    ASSERT_TRUE(device->waitUntil([&](const sim::SimDevice& d) { return d.count("printBytes") >= spooled.size(); },
                                  std::chrono::milliseconds(kBound)));
    const monitor_testing::Bytes received = device->printData();
    EXPECT_NE(std::search(received.begin(), received.end(), spooled.begin(), spooled.end()), received.end())
        << received.size() << " of " << spooled.size();
    device->setJobsPending(0);
    DWORD ended = 0;
    ASSERT_TRUE(platform::spooler::waitForJobEnd(job, kBound, ended)) << std::hex << ended;
    EXPECT_NE(ended & JOB_STATUS_PRINTED, 0u) << std::hex << ended << " " << platform::spooler::jobError(job);
    EXPECT_EQ(device->count("jobs"), 1u);
    const driver::testing::Stream stream = driver::testing::ParseStream(received);
    EXPECT_TRUE(stream.complete);
    ASSERT_EQ(stream.pages.size(), 1u);
    EXPECT_FALSE(stream.pages[0].lines.empty());
  }

  std::unique_ptr<sim::SimDevice> device;
  HMODULE resources = LoadLibraryA("pnqtxkur.dll");
  std::unique_ptr<DeviceHost> deviceHost;
  std::unique_ptr<HostDouble> host;
  std::unique_ptr<utility_testing::HeldStatusPoll> poll;
  std::atomic<int> queries{0};
  UiDriver ui{kBound};
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSERROR error{};
  BYTE alertBytes[8] = {};
  STATUSINFO status{};
};

// The home page's gauges follow the device's ink: at each level set at the
// simulator, after one poll, each gauge is inked a quarter of its height
// above the bottom from half a cartridge on, a quarter below its top only
// when full; the black gauge follows the black level, the colour gauge's
// left ink the cyan one.
TEST_F(StatusFromDeviceTest, TheHomePageGaugesFollowTheDevicesInkLevelsAtEachPoll) {
  constexpr COLORREF kEmpty = RGB(255, 255, 255);
  constexpr COLORREF kCyan = RGB(0, 160, 220);
  constexpr COLORREF kBlack = RGB(40, 40, 40);
  constexpr int kColourGauge = 2026;
  constexpr int kBlackGauge = 2025;
  const struct {
    std::uint8_t black;
    std::uint8_t colour;
  } levels[] = {{100, 100}, {0, 0}, {50, 50}, {100, 0}, {0, 100}, {50, 100}};
  HWND window = open(kHomeTopic);
  ASSERT_NE(window, nullptr);
  HWND home = homePage(window);
  ASSERT_NE(home, nullptr);
  const RECT frame = ui.screenRect(window);
  bool first = true;
  for (const auto& l : levels) {
    SCOPED_TRACE(std::to_string(l.black) + " " + std::to_string(l.colour));
    if (!first) {
      condition({{l.black, l.colour, l.colour, l.colour}, false, false});
      ASSERT_TRUE(tenSecondsLater(window));
    }
    first = false;
    for (const auto& [id, level, ink] : {std::tuple{kColourGauge, l.colour, kCyan}, {kBlackGauge, l.black, kBlack}}) {
      HWND place = control(home, id);
      ASSERT_NE(place, nullptr) << id;
      const RECT r = ui.screenRect(place);
      const int x = r.left - frame.left + (r.right - r.left) / 4;
      const int quarter = (r.bottom - r.top) / 4;
      const COLORREF low = level >= 50 ? ink : kEmpty;
      const COLORREF high = level == 100 ? ink : kEmpty;
      EXPECT_TRUE(ui.waitUntil([&] {
        return ui::util::testing::windowPixel(window, x, r.bottom - frame.top - quarter) == low &&
               ui::util::testing::windowPixel(window, x, r.top - frame.top + quarter) == high;
      })) << id;
    }
  }
}

// The ink cartridges page shown: its gauges follow the device's ink at
// each poll as the home page's do (every gauge it shows: empty, half, full).
TEST_F(StatusFromDeviceTest, TheInkPagesGaugesFollowTheDevicesInkLevelsAtEachPoll) {
  constexpr COLORREF kEmpty = RGB(255, 255, 255);
  HWND window = open(kInkCartridgesTopic);
  ASSERT_NE(window, nullptr);
  HWND page = inkPage(window);
  ASSERT_NE(page, nullptr);
  // Per gauge shown: inked a quarter of its height above the bottom, and a
  // quarter below the top, at a quarter of its width (a colour gauge's
  // first ink).
  const auto inked = [&] {
    std::vector<std::pair<bool, bool>> seen;
    const RECT frame = ui.screenRect(page);
    ui::util::testing::Surface picture(frame.right - frame.left, frame.bottom - frame.top, RGB(1, 2, 3));
    picture.print(page);
    for (int id = 2023; id <= 2028; ++id) {
      HWND each = ::GetDlgItem(page, id);
      if (!each || !ui.isVisible(each)) continue;
      const RECT r = ui.screenRect(each);
      const int x = r.left - frame.left + (r.right - r.left) / 4;
      const int quarter = (r.bottom - r.top) / 4;
      seen.emplace_back(picture.at(x, r.bottom - frame.top - quarter) != kEmpty,
                        picture.at(x, r.top - frame.top + quarter) != kEmpty);
    }
    return seen;
  };
  const std::size_t gauges = inked().size();
  ASSERT_GT(gauges, 0u);
  const struct {
    std::uint8_t level;
    bool low;
    bool high;
  } levels[] = {{0, false, false}, {50, true, false}, {100, true, true}};
  for (const auto& l : levels) {
    SCOPED_TRACE(static_cast<int>(l.level));
    condition({{l.level, l.level, l.level, l.level}, false, false});
    ASSERT_TRUE(tenSecondsLater(window));
    const std::vector<std::pair<bool, bool>> expected(gauges, {l.low, l.high});
    EXPECT_TRUE(ui.waitUntil([&] { return inked() == expected; }));
  }
}

// Paper out and busy set at the simulator show on the home page's status
// line once the poll's ten seconds have gone by, not before; cleared, the
// next poll shows the printer ready again.
TEST_F(StatusFromDeviceTest, PaperOutAndBusyAtTheDeviceShowOnTheHomePageWithinOnePoll) {
  HWND window = open(kHomeTopic);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ui.waitUntil([&] { return statusLine(window) == "Ready"; })) << statusLine(window);
  const struct {
    sim::PrinterCondition condition;
    const char* line;
  } cases[] = {
      {{{100, 100, 100, 100}, true, false}, "Paper out"},
      {{{100, 100, 100, 100}, false, false}, "Ready"},
      {{{100, 100, 100, 100}, false, true}, "Busy printing"},
      {{{100, 100, 100, 100}, true, true}, "Paper out"},
      {{{100, 100, 100, 100}, false, false}, "Ready"},
  };
  std::string shown = "Ready";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    condition(c.condition);
    // The device changed; the window has not asked yet.
    EXPECT_EQ(statusLine(window), shown);
    ASSERT_TRUE(tenSecondsLater(window));
    EXPECT_TRUE(ui.waitUntil([&] { return statusLine(window) == c.line; })) << statusLine(window);
    shown = c.line;
  }
}

// The ink page's tasks ask the device whether it is ready: a busy device
// gets the not-ready explanation and its task does not start; once the
// device is ready, the same click opens the cleaning wizard.
TEST_F(StatusFromDeviceTest, ABusyDeviceStopsTheInkPagesCleaningWithTheNotReadyExplanation) {
  condition({{100, 100, 100, 100}, false, true});
  HWND clean = inkPageLink(kCleanLink);
  ASSERT_NE(clean, nullptr);
  ASSERT_TRUE(clickLink(clean));
  HWND message = nullptr;
  ASSERT_TRUE(ui.waitUntil([&] {
    for (HWND top : ui.topLevelWindows())
      if (HWND text = ui.child(top, kNotReadyText); text && ui.isVisible(top)) message = text;
    return message != nullptr;
  }));
  EXPECT_EQ(ui.text(message), "The printer is busy or has an error. Wait until it is ready and try again.");
  HWND dialog = ::GetParent(message);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  EXPECT_EQ(ui.find(Query::ofText("Clean and test")), nullptr);

  condition({{100, 100, 100, 100}, false, false});
  ASSERT_TRUE(clickLink(clean));
  HWND wizard = ui.waitFor(Query::ofText("Clean and test"));
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(ui.click(ui.find(Query::ofText("Cancel").in(wizard))));
  EXPECT_TRUE(ui.waitUntilGone(wizard));
}

// The host ends the session while a window that an ink page's link runs
// is open: the window is not taken away under its own loop; it stays until
// the person closes it, and the session goes after it.
TEST_F(StatusFromDeviceTest, TheSessionEndedWhileAnInkPagesWindowRunsGoesAfterTheWindow) {
  const struct {
    int link;
    const char* opens;
    const char* closeText;
  } cases[] = {
      {6070, "Cartridge check", "Cancel"}, {6072, "Align the cartridges", "Close"},
      {kCleanLink, "Clean and test", "Cancel"}, {6076, "Paper-feed rollers", "Close"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opens);
    HWND link = inkPageLink(c.link);
    ASSERT_NE(link, nullptr);
    HWND window = ui.find(Query::ofText(kCaption));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(clickLink(link));
    HWND opened = ui.waitFor(Query::ofText(c.opens));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(host->onHostThread([&] { return host->entry<NoArguments>("XKUTerminateNow")(); }), 1);
    EXPECT_TRUE(::IsWindow(opened));
    EXPECT_TRUE(ui.isVisible(opened));
    HWND close = ui.find(Query::ofText(c.closeText).in(opened));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(ui.click(close));
    EXPECT_TRUE(ui.waitUntilGone(opened));
    EXPECT_TRUE(ui.waitUntilGone(window));
    ASSERT_EQ(host->onHostThread([] { return 1; }), 1);
  }
}

// The test page link clicked on the ink cartridges page: the device
// receives the test page's job byte for byte.
TEST_F(StatusFromDeviceTest, TheTestPageLinkClickedPrintsTheTestPageOnTheDevice) {
  HWND link = inkPageLink(kTestPageLink);
  ASSERT_NE(link, nullptr);
  expectTestPagePrintedByClick(link, driver::testing::NewestJob(kPrinter));
}

// The ink tanks page's test page asks the device first: busy, the person
// is told and nothing reaches the device; ready, the same click prints it.
TEST_F(StatusFromDeviceTest, TheTanksPagesTestPageWaitsForABusyDeviceAndPrintsOnceItIsReady) {
  ink.InkStyle = 1;
  condition({{100, 100, 100, 100}, false, true});
  HWND link = inkPageLink(kTestPageLink);
  ASSERT_NE(link, nullptr);
  const DWORD before = driver::testing::NewestJob(kPrinter);
  ASSERT_TRUE(clickLink(link));
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.messageBoxText(box), "The printer is busy or has an error. Wait until it is ready and try again.");
  ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
  ASSERT_EQ(host->onHostThread([] { return 1; }), 1);
  EXPECT_EQ(driver::testing::NewestJob(kPrinter), before);
  EXPECT_EQ(device->count("jobs"), 0u);

  condition({{100, 100, 100, 100}, false, false});
  expectTestPagePrintedByClick(link, before);
}

}  // namespace
