// The device monitor in the test's process: its window on a thread of its
// own, the communication system scripted (FakeCommunication), the programs
// it starts replaced by recording doubles, rundll32 the layer's. Reports
// arrive as the client library's callback thread would deliver them; the
// tray, the menu, the timer and the power events as a person and the
// system make them.
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "platform/registry/registry.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"
#include "scan/monitor/CMonitor.h"
#include "scan/monitor/SessionController.h"
#include "scan/monitor/testing/FakeCommunication.h"
#include "scan/monitor/testing/MonitorTesting.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace monitor_testing;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;
using Bytes = std::vector<unsigned char>;

// Handles that the scripted communication system gives out. The network device has two of them,
// one for its panel and one for its scanner; they are linked only by the port name, so a test can
// tell which of the two the monitor used.
constexpr DWORD kUsbPanel = 0x3001;
constexpr DWORD kNetPanel = 0x3002;
constexpr DWORD kNetScanner = 0x1002;
// A valid eight-byte report that the tests vary one byte at a time. Byte 0 is the kind and byte 1
// the class: 0 gives a record with Request 0, 2 one with Request 1. Byte 2 carries paper and
// resolution in its two halves, and byte 6 is the code that ends up in ButtonID.
const Bytes kPress = {0x01, 0x00, 0x23, 0x00, 0x00, 0x00, 0x01, 0x02};

// The report is taken by value, so kPress itself stays as it is and calls can be nested. The index
// is not checked and must lie inside the report.
Bytes with(Bytes bytes, std::size_t at, unsigned char value) {
  bytes[at] = value;
  return bytes;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The scan log's line that holds the text (its channel is written on it).
std::string logLineWith(const std::string& text) {
  // The log is read afresh at each call and the first matching line wins. With no match the result
  // is an empty string, so a search for a channel name in it fails as it should.
  std::istringstream log(scanLogText());
  for (std::string line; std::getline(log, line);)
    if (contains(line, text)) return line;
  return {};
}

// Fixture that runs one monitor against the scripted communication system. A test installs its
// panels, calls start, then acts from its own thread while the monitor's window lives on another.
// Panels must be added before start, because the device list is filled there and keeps its size
// afterwards.
class MonitorTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test's body from running, yet TearDown still runs; stop copes
  // with that because no thread exists then.
  void SetUp() override {
    ASSERT_TRUE(installEditionConfiguration());
    ASSERT_TRUE(registerProgramDoubles());
    ASSERT_TRUE(enableScanLog());
    // rundll32 records the request entry's call; the task framework would
    // take the record away.
    platform::setRootSetting("rundll32", "record");
  }

  // Runs after a failed test as well, so a window or an open scanner does not outlast its test. A
  // second call after a test's own stop returns at once.
  void TearDown() override { stop(); }

  // A nonzero openResult makes opening the panel fail with that error, so the device is in the
  // list but counts as failing. The printer and the panel share name and port. An ASSERT that
  // fails here leaves only this helper, not the calling test.
  void addUsbPanel(DWORD openResult = 0) {
    ASSERT_TRUE(installPrinter("Sablequist R7430 Series", "USB001", "Sablequist R7430"));
    FakePanel panel{"Sablequist R7430 Series", "USB001", "USB1", kUsbPanel, openResult};
    system.panels.push_back(panel);
  }

  // Panel and scanner are entered under the same port name but with different handles. The monitor
  // gets the panel's handle in a report and has to reach the scanner's through that name.
  void addNetworkPanel() {
    ASSERT_TRUE(installPrinter("Sablequist R7430 Network", "Sablequist_R7430_11BB66_P1", "Sablequist R7430 Net"));
    system.panels.push_back({"Sablequist R7430 Network", "Sablequist_R7430_11BB66_P1", "DOV3", kNetPanel});
    system.scanners.push_back({"Sablequist_R7430_11BB66_P1", kNetScanner});
  }

  // Runs the monitor's start on a thread of its own, which then pumps its
  // messages; the start's exit code when the program ended there.
  void start(const char* commandLine = "") {
    // The monitor is built on the test's thread, but Start runs on the new one, which therefore
    // owns the window and must pump its messages. Tests read exitCode and the window directly
    // after this helper, so it relies on the WindowThread constructor returning only once Start
    // has finished.
    monitor = std::make_unique<CMonitor>(GetModuleHandleA(nullptr), system.factory());
    thread = std::make_unique<WindowThread>([this, commandLine] { exitCode = monitor->Start(commandLine); });
  }

  // The order matters: the window is closed while its thread still pumps, then the thread ends,
  // and only then is the monitor destroyed, since the window procedure works on it. Destroying the
  // monitor is what closes the devices.
  void stop() {
    // The thread pointer alone says whether there is something to stop. A test that destroys the
    // monitor itself must also reset the thread, or the next line would go through a null monitor.
    if (!thread) return;
    // Two cases have no window to close: Start ended early and window() is null, or the test
    // already closed it and the kept handle no longer names a window.
    if (monitor->window() && IsWindow(monitor->window())) SendMessageA(monitor->window(), WM_CLOSE, 0, 0);
    thread->stop();
    thread.reset();
    monitor.reset();
  }

  // A posted tick of timer 1, handled before the call returns.
  void tick() {
    // Posting the message spares the test the real period of 60000 ms. Waiting for the queue to
    // drain means that the devices are reopened and the icon is set before the caller checks them;
    // after 10 seconds the test fails instead of hanging.
    ASSERT_TRUE(PostMessageA(monitor->window(), WM_TIMER, kTimerId, 0));
    ASSERT_TRUE(platform::user::waitForQueueToDrain(monitor->window(), 10000));
  }

  // Gives the resource number of the icon shown: 131 for reachable, 132 for unreachable, 135 for
  // low ink.
  UINT trayIcon() { return shownTrayIcon(monitor->window(), GetModuleHandleA(nullptr)); }

  // Calls the static callback on the test's own thread, without going through the registration. It
  // therefore works for unknown or closed handles too and hands back the callback's result,
  // whereas system.report fails for a panel that is not registered. The 7 is just a nonzero client
  // value; 0 would be refused with 13.
  int press(DWORD handle, const Bytes& report) {
    return CMonitor::reportCallback(7, handle, report.data(), static_cast<DWORD>(report.size()));
  }

  // Declared before the monitor so that it is destroyed after it: the monitor's end still closes
  // panels and scanners through this object.
  FakeCommunication system;
  std::unique_ptr<CMonitor> monitor;
  std::unique_ptr<WindowThread> thread;
  // Empty while the window runs; holds a code only when Start ended the program by itself.
  std::optional<int> exitCode;
  UiDriver driver;
};

// ------------------------------------------------------------ requests

TEST_F(MonitorTest, AUsbPanelPressBecomesARecordUnderTheCenterKeyAndARequestEntryCall) {
  addUsbPanel();
  start();
  ASSERT_FALSE(exitCode.has_value());
  EXPECT_EQ(monitor->aioKey(), centerKey());
  EXPECT_EQ(system.count("registerForReportsHid " + std::to_string(kUsbPanel)), 1);

  // Delivered the way the client library delivers it: through the
  // callback that the monitor registered.
  ASSERT_TRUE(system.report(kUsbPanel, kPress));
  // The record is already there when the report call returns, so no wait is needed. The rundll32
  // call comes from another process and has to be waited for further down.
  const auto waiting = waitingRequests();
  ASSERT_EQ(waiting.size(), 1u);
  const std::string name = waiting.begin()->first;
  const std::vector<BYTE>& bytes = waiting.begin()->second;
  ASSERT_EQ(bytes.size(), 312u);
  const DEVMON_REQUEST_DATA record = recordOf(bytes);
  EXPECT_EQ(record.Request, 0);
  EXPECT_STREQ(record.FriendlyName, "Sablequist R7430 Series");
  EXPECT_EQ(record.TransportType, 0);
  EXPECT_EQ(record.Pin, 0u);
  // Byte 2 of the press is 0x23: its low half, 3, gives 300 dots per inch, and its high half, 2,
  // gives the paper whose extents at that resolution are 2149 by 3035.
  EXPECT_EQ(record.DPI.x, 300);
  EXPECT_EQ(record.DPI.y, 300);
  EXPECT_EQ(record.Area.xPos, 0);
  EXPECT_EQ(record.Area.yPos, 0);
  EXPECT_EQ(record.Area.xExtent, 2149);
  EXPECT_EQ(record.Area.yExtent, 3035);
  EXPECT_EQ(record.ColorMode, 2);
  EXPECT_EQ(record.Content, 2);
  EXPECT_EQ(record.ButtonID, 1u);
  EXPECT_EQ(record.AppIndex, 2);
  // The offsets the task framework reads: DPI at 272, the extents at 288.
  LONG dpi = 0, extent = 0;
  // The raw bytes are read at fixed offsets, not through the struct, so a changed packing or field
  // order fails here even if writer and test share the same struct. From 272 on come two DPI
  // values and two positions of 4 bytes each, which puts xExtent at 272 + 16 = 288.
  std::memcpy(&dpi, bytes.data() + 272, 4);
  std::memcpy(&extent, bytes.data() + 288, 4);
  EXPECT_EQ(dpi, 300);
  EXPECT_EQ(extent, 2149);

  ASSERT_TRUE(waitForRundllCalls(1));
  // The number is the only link between the record and the program started for it: "ScanMsgData_"
  // plus the number names the value, and the bare number is the argument of the entry.
  const std::string number = name.substr(std::strlen("ScanMsgData_"));
  EXPECT_EQ(rundllRequests(), std::vector<std::string>{"pnqtafcn.dll\tDeviceMonitorRequest\t" + number});

  const std::string log = scanLogText();
  EXPECT_TRUE(contains(log, "HID Report = 01 00 23 00 00 00 01 02 ")) << log;
  EXPECT_TRUE(contains(log, "pScanMsg->Request = SCAN_TO_APP")) << log;
  EXPECT_TRUE(contains(log, "pScanMsg->TransportType = SC_TRANSPORT_LOCAL")) << log;
  EXPECT_TRUE(contains(log, "pScanMsg->Area.yExtent = 3035")) << log;
  // The channel has to be looked for on the same line as the text; a search of the whole log would
  // also succeed when some other line carries that channel. The function's name goes to SCW, the
  // record's fields to MON.
  EXPECT_TRUE(contains(logLineWith("CMonitor::LogScanDataMsg"), "SCW")) << log;
  EXPECT_TRUE(contains(logLineWith("pScanMsg->DPI.x = 300"), "MON")) << log;
  EXPECT_TRUE(contains(logLineWith("pScanMsg->FriendlyName = Sablequist R7430 Series"), "MON")) << log;
  EXPECT_TRUE(contains(log, "LaunchProgram =>")) << log;
}

TEST_F(MonitorTest, TheReportsCodeResolutionAndPaperSetColourDotsAndExtents) {
  addUsbPanel();
  start();
  struct Case {
    Bytes report;
    int colorMode;
    LONG dpi;
    LONG width;
    LONG height;
  };
  // The rows vary one byte each. Byte 6 with code 2 gives colour mode 1, while codes 3 and 6 keep
  // mode 2. For byte 2, 0x20 has paper 2 at 150 dots, so the extents are half of 2149 and 3035,
  // rounded down to 1074 and 1517; 0x03 and 0xF7 have paper halves 0 and F, which give no extents,
  // and the low half 7 gives 150 dots like 0.
  const Case cases[] = {
      {with(kPress, 6, 2), 1, 300, 2149, 3035},
      {with(kPress, 2, 0x20), 2, 150, 1074, 1517},
      {with(kPress, 2, 0x03), 2, 300, 0, 0},
      {with(kPress, 2, 0xF7), 2, 150, 0, 0},
      {with(kPress, 6, 3), 2, 300, 2149, 3035},
      {with(kPress, 6, 6), 2, 300, 2149, 3035},
  };
  for (const Case& each : cases) {
    // The recording rundll32 leaves records in place, so those of the round before are deleted
    // first. Otherwise the count of one below would fail from the second case on, and begin()
    // could return an old record.
    for (const auto& [name, bytes] : waitingRequests()) {
      HKEY key = nullptr;
      ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, centerKey().c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
      RegDeleteValueA(key, name.c_str());
      RegCloseKey(key);
    }
    EXPECT_EQ(press(kUsbPanel, each.report), 0);
    const auto waiting = waitingRequests();
    ASSERT_EQ(waiting.size(), 1u);
    const DEVMON_REQUEST_DATA record = recordOf(waiting.begin()->second);
    // The cast to int makes a failure print the byte as a number; an unsigned char would be
    // printed as a character.
    EXPECT_EQ(record.ColorMode, each.colorMode) << int(each.report[6]);
    EXPECT_EQ(record.DPI.x, each.dpi) << int(each.report[2]);
    EXPECT_EQ(record.DPI.y, each.dpi) << int(each.report[2]);
    EXPECT_EQ(record.Area.xExtent, each.width) << int(each.report[2]);
    EXPECT_EQ(record.Area.yExtent, each.height) << int(each.report[2]);
    EXPECT_EQ(record.ButtonID, each.report[6]);
  }
}

TEST_F(MonitorTest, ReportsThatAskNothingOrCannotBeReadMakeNothing) {
  addUsbPanel();
  start();
  // One byte short of a full report, and with its own storage, so that reading an eighth byte
  // would go past the end of the vector.
  const Bytes seven(kPress.begin(), kPress.begin() + 7);
  struct Case {
    const char* what;
    DWORD value;
    DWORD handle;
    const unsigned char* bytes;
    DWORD length;
    int result;
  };
  // These need names because Case stores bare pointers: a temporary returned by with() would be
  // gone before the loop calls the callback.
  const Bytes kindTwo = with(kPress, 0, 2);
  const Bytes classThree = with(kPress, 1, 3);
  const Bytes unknownCode = with(kPress, 6, 9);
  // Two results are told apart. A report that is well formed but asks for nothing the monitor
  // does, such as kind 2 or code 9, returns 0. Data that cannot be used returns 13
  // (ERROR_INVALID_DATA): an unknown class, a short or missing report, or a zero client or handle.
  const Case cases[] = {
      {"kind 2", 7, kUsbPanel, kindTwo.data(), 8, 0},
      {"class 3", 7, kUsbPanel, classThree.data(), 8, 13},
      {"7 bytes", 7, kUsbPanel, seven.data(), 7, 13},
      {"no bytes", 7, kUsbPanel, nullptr, 8, 13},
      {"length 0", 7, kUsbPanel, kPress.data(), 0, 13},
      {"client 0", 0, kUsbPanel, kPress.data(), 8, 13},
      {"handle 0", 7, 0, kPress.data(), 8, 13},
      {"code 9", 7, kUsbPanel, unknownCode.data(), 8, 0},
  };
  for (const Case& each : cases)
    EXPECT_EQ(CMonitor::reportCallback(each.value, each.handle, each.bytes, each.length), each.result) << each.what;
  EXPECT_TRUE(waitingRequests().empty());
  EXPECT_TRUE(rundllCalls().empty());
  EXPECT_TRUE(startedPrograms().empty());
}

TEST_F(MonitorTest, ThePhotoRequestStartsThePhotoPrintingProgram) {
  addUsbPanel();
  start();
  // Code 7 takes another path than the scan codes: a program is started directly, and neither a
  // record nor a rundll32 call is involved.
  EXPECT_EQ(press(kUsbPanel, with(kPress, 6, 7)), 0);
  ASSERT_TRUE(waitForPrograms(1));
  const std::vector<std::string> started = startedPrograms();
  ASSERT_EQ(started.size(), 1u);
  // The tab that ends the command line is part of the search, so a longer argument that merely
  // begins with -h202 does not match.
  EXPECT_TRUE(contains(started[0], "glyphen.exe -h202\t")) << started[0];
  EXPECT_TRUE(waitingRequests().empty());
}

TEST_F(MonitorTest, TwoQuickPressesWriteTwoRecordsAndStartTwoEntries) {
  addUsbPanel();
  start();
  // Nothing takes the first record away before the second press, so the second must get a number
  // of its own. Reusing the first one would overwrite that request, and the count of two below
  // would fail.
  EXPECT_EQ(press(kUsbPanel, kPress), 0);
  EXPECT_EQ(press(kUsbPanel, with(kPress, 6, 2)), 0);
  const auto waiting = waitingRequests();
  ASSERT_EQ(waiting.size(), 2u);
  ASSERT_TRUE(waitForRundllCalls(2));
  std::vector<std::string> expected;
  for (const auto& [name, bytes] : waiting)
    expected.push_back("pnqtafcn.dll\tDeviceMonitorRequest\t" + name.substr(std::strlen("ScanMsgData_")));
  std::vector<std::string> calls = rundllRequests();
  // The two rundll32 processes may record their calls in either order, so both lists are sorted
  // before they are compared.
  std::sort(calls.begin(), calls.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(calls, expected);
}

// A record that cannot be written names nothing: no entry starts for it.
TEST_F(MonitorTest, ARecordThatCannotBeWrittenStartsNoEntry) {
  addUsbPanel();
  start();
  // A plain user cannot write below HKEY_LOCAL_MACHINE.
  platform::setRootSetting("administrator", "0");
  // The callback reports 0 although the write fails; the error shows only in the result of
  // RequestScan, which is why the next statement calls that directly.
  EXPECT_EQ(press(kUsbPanel, kPress), 0);
  EXPECT_EQ(monitor->RequestScan(1, *readPanelReport(kPress.data(), 8), kUsbPanel),
            static_cast<int>(ERROR_CANTWRITE));
  // Given back before the last press, which needs a writable key to show that the monitor recovers
  // without a new start.
  platform::setRootSetting("administrator", "1");
  EXPECT_TRUE(waitingRequests().empty());
  // A later request that is written is the first call rundll32 records.
  EXPECT_EQ(press(kUsbPanel, kPress), 0);
  ASSERT_TRUE(waitForRundllCalls(1));
  EXPECT_EQ(rundllCalls().size(), 1u);
  EXPECT_TRUE(contains(scanLogText(), "Cannot open the request key")) << scanLogText();
}

TEST_F(MonitorTest, OnlyTheMonitorOfTheSessionAtTheConsoleActs) {
  addUsbPanel();
  start();
  // The console moves to session 2 while the monitor keeps the session it started in. Both a scan
  // press and a photo press are then dropped with result 0. After the console returns to session 0
  // the next press works without a restart, so the console session has to be asked for at each
  // request.
  platform::setRootSetting("consolesession", "2");
  for (const Bytes& report : {kPress, with(kPress, 6, 7)}) EXPECT_EQ(press(kUsbPanel, report), 0);
  EXPECT_TRUE(waitingRequests().empty());
  EXPECT_TRUE(startedPrograms().empty());
  EXPECT_TRUE(contains(scanLogText(), "CMonitor::RequestScan Not Active session")) << scanLogText();
  platform::setRootSetting("consolesession", "0");
  EXPECT_EQ(press(kUsbPanel, kPress), 0);
  EXPECT_EQ(waitingRequests().size(), 1u);
}

// ------------------------------------------------------ network sessions

TEST_F(MonitorTest, ANetworkSessionRequestIsANetworkRecordAndHoldsTheScannerUntilItsEnd) {
  // The USB panel is added first on purpose: the check that the network device is entry 0 then
  // shows the monitor's own ordering, not the order in which the panels were installed.
  addUsbPanel();
  addNetworkPanel();
  start();
  ASSERT_FALSE(exitCode.has_value());
  const std::vector<HidEntry> devices = monitor->devices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_STREQ(devices[0].m_szHidName, "Sablequist_R7430_11BB66_P1") << "network devices come first";
  EXPECT_FALSE(devices[0].m_bLocal);
  EXPECT_TRUE(devices[1].m_bLocal);
  EXPECT_STREQ(devices[1].m_szSettingsKey, "Software\\DravikInkjet\\IjPrtSettings\\Sablequist R7430");

  // Class 2 in byte 1 makes this a session report, and code 1 in byte 6 starts the session. Byte 2
  // is 0, hence the 150 dots expected in the record.
  const Bytes session = {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
  ASSERT_TRUE(system.report(kNetPanel, session));
  const auto waiting = waitingRequests();
  ASSERT_EQ(waiting.size(), 1u);
  const DEVMON_REQUEST_DATA record = recordOf(waiting.begin()->second);
  EXPECT_EQ(record.Request, 1);
  EXPECT_EQ(record.TransportType, 1);
  EXPECT_STREQ(record.FriendlyName, "Sablequist R7430 Network");
  EXPECT_EQ(record.DPI.x, 150);
  // The transport was read from the panel at the start: the scanner store
  // is never asked about a panel's handle.
  EXPECT_EQ(system.count("getStringScanner " + std::to_string(kNetPanel)), 0);
  // The report came with the panel's handle 0x3002, but the scanner opened is 0x1002, found
  // through the shared port name.
  EXPECT_EQ(system.openScanners(), std::vector<DWORD>{kNetScanner});
  ASSERT_TRUE(system.report(kNetPanel, session));
  EXPECT_EQ(system.count("openScanner " + std::to_string(kNetScanner)), 1) << "a second start only counts";

  // Code 153 ends a session. Starts and ends are counted: two starts make 2, the first end leaves
  // 1 and the scanner stays open, the second leaves 0 and closes it.
  const Bytes end = with(session, 6, 153);
  EXPECT_EQ(press(kNetPanel, end), 0);
  EXPECT_EQ(system.openScanners(), std::vector<DWORD>{kNetScanner});
  EXPECT_EQ(press(kNetPanel, end), 0);
  EXPECT_TRUE(system.openScanners().empty());
  // An end for a handle the monitor does not know does nothing.
  EXPECT_EQ(press(0x7777, end), 0);
  EXPECT_EQ(system.count("closeScanner " + std::to_string(kNetScanner)), 1);
  // The two records are those of the two starts.
  EXPECT_EQ(waitingRequests().size(), 2u) << "the ends write no record";
  const std::string log = scanLogText();
  EXPECT_TRUE(contains(log, "Starting Session for Port: Sablequist_R7430_11BB66_P1")) << log;
  EXPECT_TRUE(contains(log, "Ending Session for Port: Sablequist_R7430_11BB66_P1")) << log;
  EXPECT_TRUE(contains(log, "pScanMsg->Request = SEND_APPLIST")) << log;
  EXPECT_TRUE(contains(log, "pScanMsg->TransportType = SC_TRANSPORT_NETWORK")) << log;
}

// The monitor's end gives back what it still holds: a network device stays
// held by this host while its scanner is open.
TEST_F(MonitorTest, TheMonitorsEndClosesTheScannersOfSessionsThatNeverEnded) {
  addNetworkPanel();
  start();
  ASSERT_TRUE(system.report(kNetPanel, {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(system.openScanners(), std::vector<DWORD>{kNetScanner});
  // One start without an end leaves the count at 1, so the closing seen below can only come from
  // taking the monitor down. The scripted system is still alive here and can be asked afterwards.
  stop();
  EXPECT_TRUE(system.openScanners().empty());
  EXPECT_EQ(system.count("closeScanner " + std::to_string(kNetScanner)), 1);
}

// ----------------------------------------------------------- tray icon

TEST_F(MonitorTest, TheTrayShowsWhetherTheLocalDevicesAreReachable) {
  // The panel is listed but fails to open, which with a single local device means that all local
  // devices fail.
  addUsbPanel(ERROR_GEN_FAILURE);
  start();
  ASSERT_FALSE(exitCode.has_value());
  EXPECT_EQ(trayIcon(), 132u) << "every local device fails";
  EXPECT_EQ(CMonitor::notificationCallback(kUsbPanel, 2, 2), 0);
  EXPECT_EQ(trayIcon(), 132u);
  // The device answers again: the next tick opens and registers it.
  system.panels[0].openResult = 0;
  tick();
  EXPECT_EQ(trayIcon(), 131u);
  // The failed open at the start must not have registered anything; the single registration
  // belongs to the tick that opened the panel.
  EXPECT_EQ(system.count("registerForNotificationsHid " + std::to_string(kUsbPanel)), 1);
  // Its state turns to failing: the notification and the tick show it.
  system.panels[0].state = 2;
  // The scripted state is changed first so that it agrees with the notification. No tick is made
  // between the two, so the notification alone has to bring the new icon.
  EXPECT_EQ(CMonitor::notificationCallback(kUsbPanel, 2, 2), 0);
  EXPECT_EQ(trayIcon(), 132u);
  system.panels[0].state = 1;
  EXPECT_EQ(CMonitor::notificationCallback(kUsbPanel, 2, 1), 0);
  EXPECT_EQ(trayIcon(), 131u);
  const std::string log = scanLogText();
  EXPECT_TRUE(contains(log, "received notificationCallback NOTIFICATION_HID_OPEN_OKAY")) << log;
  EXPECT_TRUE(contains(log, "received notificationCallback NOTIFICATION_HID_OPEN_ERROR")) << log;
}

TEST_F(MonitorTest, WithoutLocalDevicesNoTrayIconIsEverShown) {
  addNetworkPanel();
  start();
  ASSERT_FALSE(exitCode.has_value());
  // Even a good notification from a network panel, followed by a tick, must not create the icon:
  // only local devices count for it.
  EXPECT_EQ(CMonitor::notificationCallback(kNetPanel, 2, 1), 0);
  tick();
  EXPECT_TRUE(platform::shell::trayIcons().empty());
}

TEST_F(MonitorTest, ADeviceThatCannotBeRegisteredIsTriedAgainAtEveryTick) {
  addUsbPanel();
  // Here the open succeeds and the registration fails, so the device is open but still counted as
  // failing. The retry must then do only the missing step: openHid stays at one call after the
  // tick.
  system.panels[0].registerReportsResult = ERROR_GEN_FAILURE;
  start();
  EXPECT_EQ(monitor->CountFailedDevices(), 1);
  EXPECT_EQ(trayIcon(), 132u);
  system.panels[0].registerReportsResult = 0;
  tick();
  EXPECT_EQ(monitor->CountFailedDevices(), 0);
  EXPECT_EQ(trayIcon(), 131u);
  EXPECT_EQ(system.count("openHid " + std::to_string(kUsbPanel)), 1) << "an open device is not opened again";
  EXPECT_TRUE(contains(scanLogText(), "QMX client failure in registerForReportsHid")) << scanLogText();
}

// The configuration library the monitor takes: the program folder's, else
// the one the fixture put in the driver folder's "3".
void findConfigurationLibrary(std::string& library) {
  // The path goes out through a reference because ASSERT macros need a function that returns void.
  // Callers wrap the call in ASSERT_NO_FATAL_FAILURE, since a fatal failure in here would not end
  // their test.
  library = std::string(platform::kProgramFolderWindowsPath) + "\\pnqtcfg.so";
  if (GetFileAttributesA(library.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  char folder[MAX_PATH] = {};
  DWORD needed = 0;
  ASSERT_TRUE(
      GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof folder, &needed));
  library = std::string(folder) + "\\3\\pnqtcfg.so";
}

// An edition whose registry root holds "Orna" shows low ink: the
// configuration library's items replaced from a table.
TEST_F(MonitorTest, TheOrnaEditionShowsLowInkOfALocalDeviceEvenWhenItIsUnreachable) {
  std::string library;
  ASSERT_NO_FATAL_FAILURE(findConfigurationLibrary(library));
  // The replaced items must be in place before start, when the monitor builds its keys from them.
  // Item 10002 is the registry root and 10000 the name below it, which gives the expected
  // "Software\OrnaPrint\Sablequist R7430\AIO".
  ui::testing::OptionLibrary orna(library.c_str(), {},
                                  {{10000, "Sablequist R7430"}, {10001, "DV"}, {10002, "Software\\OrnaPrint"}});
  ASSERT_NE(orna.module(), nullptr);
  addUsbPanel(ERROR_GEN_FAILURE);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\OrnaPrint\\IjPrtSettings\\Sablequist R7430", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Only one colour is low, at 20 percent, with the others between 70 and 90: a single low
  // cartridge has to be enough for the low ink icon.
  for (const auto& [name, level] : {std::pair<const char*, DWORD>{"InkPercentC", 20}, {"InkPercentM", 80},
                                    {"InkPercenty", 70}, {"InkPercentK", 90}})
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&level), sizeof level);
  start();
  ASSERT_FALSE(exitCode.has_value());
  EXPECT_EQ(monitor->aioKey(), "Software\\OrnaPrint\\Sablequist R7430\\AIO");
  // Start alone shows the unreachable icon; the ink levels have their effect on the icon at the
  // tick that follows.
  EXPECT_EQ(trayIcon(), 132u);
  tick();
  EXPECT_EQ(trayIcon(), 135u);
  const DWORD full = 60;
  RegSetValueExA(key, "InkPercentC", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&full), sizeof full);
  RegCloseKey(key);
  // The panel's open result was not changed, so the 131 after this tick follows from the ink
  // level, raised from 20 to 60, and not from the device answering again.
  tick();
  EXPECT_EQ(trayIcon(), 131u);
}

// A registry root so long that the printer's settings key does not fit:
// the key cut to fit is another printer's, and its low ink is not shown.
TEST_F(MonitorTest, ASettingsKeyTooLongToHoldReadsNoOtherPrintersInk) {
  std::string library;
  ASSERT_NO_FATAL_FAILURE(findConfigurationLibrary(library));
  // 236 characters: with "\IjPrtSettings\" and the printer's name, past the key's 259.
  const std::string root = "Software\\OrnaPrint\\" + std::string(100, 'a') + "\\" + std::string(116, 'b');
  // Guards the arithmetic of the case: 236 for the root, 15 for "\IjPrtSettings\" and 16 for the
  // name make 267 characters, 8 more than the 259 that fit. The cut key therefore ends in
  // "Sablequi".
  ASSERT_EQ(root.size(), 236u);
  ui::testing::OptionLibrary orna(library.c_str(), {},
                                  {{10000, "Sablequist R7430"}, {10001, "DV"}, {10002, root.c_str()}});
  ASSERT_NE(orna.module(), nullptr);
  addUsbPanel(ERROR_GEN_FAILURE);
  const std::string cut = (root + "\\IjPrtSettings\\Sablequist R7430").substr(0, 259);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, cut.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // All four colours are set far down under the cut key, so reading it by mistake would show 135
  // at the tick and not the 131 expected.
  const DWORD low = 5;
  for (const char* name : {"InkPercentC", "InkPercentM", "InkPercenty", "InkPercentK"})
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&low), sizeof low);
  RegCloseKey(key);
  start();
  ASSERT_FALSE(exitCode.has_value());
  EXPECT_EQ(trayIcon(), 132u);
  tick();
  EXPECT_EQ(trayIcon(), 131u) << "not the low ink of the cut key";
}

// ---------------------------------------------------- power and timer

TEST_F(MonitorTest, ASuspendQueryClosesEveryDeviceAndAResumeThenATickOpensThemAgain) {
  addUsbPanel();
  addNetworkPanel();
  start();
  EXPECT_EQ(system.count("openHid " + std::to_string(kUsbPanel)), 1);
  // The monitor's window and the session server's both take it.
  EXPECT_EQ(platform::user::sendSystemBroadcast(GetCurrentProcessId(), WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0, 10000),
            2);
  // Local and network panels are treated alike: each has its report registration withdrawn and is
  // closed once, before the broadcast returns.
  for (DWORD panel : {kUsbPanel, kNetPanel}) {
    EXPECT_EQ(system.count("unregisterForReportsHid " + std::to_string(panel)), 1);
    EXPECT_EQ(system.count("closeHid " + std::to_string(panel)), 1);
  }
  // A closed device counts as failing, and that is what makes the next tick open it again; no
  // separate list of suspended devices is needed.
  EXPECT_EQ(monitor->CountFailedDevices(), 2);
  EXPECT_FALSE(system.report(kUsbPanel, kPress)) << "no report reaches a closed monitor";
  EXPECT_EQ(platform::user::sendSystemBroadcast(GetCurrentProcessId(), WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0, 10000),
            2);
  EXPECT_EQ(monitor->CountFailedDevices(), 2) << "the devices open at the next tick";
  tick();
  EXPECT_EQ(monitor->CountFailedDevices(), 0);
  // One open at the start and one at the tick after the resume. The report that follows shows that
  // the registration was renewed too, not just the open.
  EXPECT_EQ(system.count("openHid " + std::to_string(kUsbPanel)), 2);
  EXPECT_TRUE(system.report(kUsbPanel, kPress));
  const std::string log = scanLogText();
  EXPECT_TRUE(contains(log, "WM_POWERBROADCAST --> PBT_APMQUERYSUSPEND")) << log;
  EXPECT_TRUE(contains(log, "WM_POWERBROADCAST --> PBT_APMRESUMESUSPEND")) << log;
}

TEST_F(MonitorTest, PowerEventsAreAnsweredAndTheUnhandledOnesLogged) {
  addUsbPanel();
  start();
  for (WPARAM event : {PBT_APMQUERYSUSPENDFAILED, PBT_APMBATTERYLOW, PBT_APMSUSPEND}) {
    DWORD_PTR answer = 0;
    // The answer starts at 0, so TRUE can only have come from the window. The call itself returns
    // 0 on a timeout, which keeps a blocked window apart from a wrong answer.
    ASSERT_NE(SendMessageTimeoutA(monitor->window(), WM_POWERBROADCAST, event, 0, SMTO_NORMAL, 10000, &answer), 0);
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE)) << event;
  }
  const std::string log = scanLogText();
  // A failed suspend without a query before it changes nothing.
  EXPECT_TRUE(contains(log, "Unhandled WM_POWERBROADCAST --> 2")) << log;
  EXPECT_TRUE(contains(log, "Unhandled WM_POWERBROADCAST --> 9")) << log;
  EXPECT_TRUE(contains(log, "WM_POWERBROADCAST --> PBT_APMSUSPEND")) << log;
  // Closing belongs to the suspend query. PBT_APMSUSPEND without a query before it is logged and
  // answered, but leaves the device open.
  EXPECT_EQ(system.count("closeHid " + std::to_string(kUsbPanel)), 0);
}

// The callback thread reads the device list and sends the session server
// its messages while the program thread opens and closes the devices: the
// list's lock is never held across either, so neither waits on the other.
TEST_F(MonitorTest, ReportsOnTheCallbackThreadMeetTicksAndPowerEventsOfTheProgramThread) {
  addUsbPanel();
  addNetworkPanel();
  start();
  // Byte 6 is 0x99, that is 153, the end of a session. No session is ever started in this test, so
  // these ends must leave the scanner alone, as the last check confirms.
  const Bytes end = {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x99, 0x00};
  std::thread reports([&] {
    for (int i = 0; i < 400; ++i) {
      // A failing panel makes the callback count the failing devices.
      EXPECT_EQ(CMonitor::notificationCallback(kUsbPanel, 2, 2), 0);
      // Of the 400 rounds, 20 also send a session end, so the path to the session server is mixed
      // with the notifications that count failing devices.
      if (i % 20 == 0) {
        EXPECT_EQ(press(kNetPanel, end), 0);
      }
    }
  });
  for (int i = 0; i < 10; ++i) {
    ASSERT_NO_FATAL_FAILURE(tick());
    platform::user::sendSystemBroadcast(GetCurrentProcessId(), WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0, 10000);
    platform::user::sendSystemBroadcast(GetCurrentProcessId(), WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0, 10000);
  }
  // Joined before the final checks, so that no callback is still running when the last tick
  // settles the state.
  reports.join();
  // The loop's last step is a resume, which leaves the devices closed. This tick opens them, and
  // only then can the number of failing devices be 0.
  ASSERT_NO_FATAL_FAILURE(tick());
  EXPECT_EQ(monitor->CountFailedDevices(), 0);
  EXPECT_EQ(system.count("closeScanner " + std::to_string(kNetScanner)), 0);
}

// --------------------------------------------------------- start and end

TEST_F(MonitorTest, WithoutADeviceListTheProgramEndsAtOnce) {
  addUsbPanel();
  // The failure is in listing the local panels, not in opening one. Without a list there is
  // nothing to serve, so Start ends with code 0, before a window exists.
  system.localEnumResult = ERROR_GEN_FAILURE;
  start();
  ASSERT_TRUE(exitCode.has_value());
  EXPECT_EQ(*exitCode, 0);
  EXPECT_EQ(monitor->window(), nullptr);
  EXPECT_TRUE(monitor->devices().empty());
  EXPECT_TRUE(contains(scanLogText(), "QMX client failure in enumHids Local")) << scanLogText();
}

TEST_F(MonitorTest, TheWindowIsNamedForTheSessionAndTheEndTakesTheTrayIconAndTheServerAway) {
  // Set before start because the window's name takes in the session number: 3 gives
  // "monitor_pnqt_3_running".
  platform::setRootSetting("consolesession", "3");
  addUsbPanel();
  start();
  ASSERT_FALSE(exitCode.has_value());
  EXPECT_EQ(monitor->windowName(), "monitor_pnqt_3_running");
  EXPECT_EQ(FindWindowA(nullptr, "monitor_pnqt_3_running"), monitor->window());
  EXPECT_NE(FindWindowA("Session Controller pnqt", "Session Controller pnqt"), nullptr);
  EXPECT_EQ(platform::shell::trayIcons().size(), 1u);
  HWND window = monitor->window();
  // Sent, not posted, so the window, the tray icon and the session server are already gone when
  // the checks below run.
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(platform::shell::trayIcons().empty());
  EXPECT_EQ(FindWindowA("Session Controller pnqt", "Session Controller pnqt"), nullptr);
  EXPECT_EQ(system.count("closeHid " + std::to_string(kUsbPanel)), 0) << "the devices close with the monitor";
  thread->stop();
  EXPECT_EQ(thread->exitCode(), 0);
  // The thread has stopped, so destroying the monitor here cannot meet a message in progress. This
  // is the step that closes the panel, as the last count shows. Resetting the thread as well makes
  // the stop in TearDown return at once.
  monitor.reset();
  thread.reset();
  EXPECT_EQ(system.count("closeHid " + std::to_string(kUsbPanel)), 1);
}

// The record's key is the one the task framework opens: CRegistry in mode
// 2 with "AIO", from the edition's options and configuration library.
TEST_F(MonitorTest, TheMonitorsKeyIsTheCenterKeyOfTheUtilityLibrary) {
  addUsbPanel();
  start();
  CRegistry registry;
  registry.InitMode(2);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS, nullptr);
  const DWORD probe = 470;
  // A value written through CRegistry and read back through the monitor's path shows that both
  // name the same key, without the test having to build the path itself.
  registry.Write("Probe", reinterpret_cast<const BYTE*>(&probe), sizeof probe, REG_DWORD);
  registry.Close();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, monitor->aioKey().c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "Probe", nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(value, probe);
}

// ------------------------------------------------------------ tray menu

TEST_F(MonitorTest, TheTrayMenuStartsTheCenterAndTheStatusHostAndEndsTheMonitor) {
  // Set before start, so that the menu texts and the strings loaded below are converted in the
  // same code page.
  platform::setRootSetting("codepage", "936");
  addUsbPanel();
  start();
  HWND window = monitor->window();
  // Posted, because the window stays in the menu's own message loop until something is chosen; a
  // sent message would block the test before it could choose.
  ASSERT_TRUE(PostMessageA(window, kTrayCallbackMessage, kTrayIconId, WM_RBUTTONDOWN));
  HWND menu = driver.waitForMenu();
  ASSERT_NE(menu, nullptr);
  // The texts of the string table, read in the Simplified Chinese page.
  auto ansi = [](UINT id) {
    char text[260] = {};
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return std::string(text);
  };
  EXPECT_EQ(driver.menuItems(menu), (std::vector<std::string>{ansi(117), ansi(118), "", ansi(120)}));
  // The comparison above loads both sides from the same string table and would not notice a wrong
  // code page. The exact bytes pin it down: four characters of two bytes each, followed by a
  // space.
  EXPECT_EQ(ansi(117), "Nuvela K470\xB4\xF2\xD3\xA1\xD6\xD0\xD0\xC4 ");
  EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 115, std::vector<char>(16).data(), 16), 0) << "no tip string";
  EXPECT_EQ(platform::user::testing::galleryPicture(menu, "monitor-tray-menu"), std::vector<std::string>{});
  ASSERT_TRUE(driver.chooseMenuItem(menu, ID_MENU_CENTER));
  // Waiting for the first program before the menu is opened again fixes the order, so that
  // started[0] is the center and started[1] the status host.
  ASSERT_TRUE(waitForPrograms(1));

  // Choosing an item closes the menu, so each command needs a new click and the handle of a new
  // menu.
  ASSERT_TRUE(PostMessageA(window, kTrayCallbackMessage, kTrayIconId, WM_RBUTTONDOWN));
  menu = driver.waitForMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(driver.chooseMenuItem(menu, ID_MENU_STATUS));
  // The count covers the whole test: 2 means the center from before plus the status host.
  ASSERT_TRUE(waitForPrograms(2));
  const std::vector<std::string> started = startedPrograms();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].substr(0, started[0].find('\t')), "\"C:\\Program Files\\PNQT\\pnqtaiox.exe\"");
  EXPECT_TRUE(contains(started[1], "\\3\\pnqtpswx.exe /M=DV Sablequist R7430 /T=100\t")) << started[1];

  ASSERT_TRUE(PostMessageA(window, kTrayCallbackMessage, kTrayIconId, WM_RBUTTONDOWN));
  menu = driver.waitForMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(driver.chooseMenuItem(menu, ID_MENU_EXIT));
  // The exit command is handled on the monitor's thread after the choice returns, so the end of
  // the window has to be waited for. TearDown then finds a dead window handle and skips its own
  // WM_CLOSE.
  EXPECT_TRUE(driver.waitUntil([&] { return !IsWindow(window); }));
  EXPECT_TRUE(platform::shell::trayIcons().empty());
}

}  // namespace
