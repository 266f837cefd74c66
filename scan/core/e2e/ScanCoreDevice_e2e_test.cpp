// The scan core's answers from their causes: the device's conditions, a
// scan that breaks off or brings the wrong number of bytes, memory that is
// short, progress and its cancellation, and the device queries, each
// against the simulator through the communication system.
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace scan::testing {
namespace {

using Library = ScanCoreLibrary;

// A scan core, a scan record of `rig`'s device with a window, and a scan.
struct Scanner {
  explicit Scanner(const ScanRig& rig) : core(library), scan(library) {
    if (!core || !scan) return;
    scan->SetDeviceName(rig.deviceName().c_str());
    scan->SetScanWindow(1, 1, 2, 1.5f);
    scan->SetResolution(150, 150);
  }
  // AcquireImage's answer; the DIB it gave freed (none is expected but on 0).
  int acquire() {
    HGLOBAL dib = reinterpret_cast<HGLOBAL>(1);
    const int code = core->AcquireImage(&dib, scan.get(), nullptr, 0);
    gotImage = dib != nullptr;
    if (dib) GlobalFree(dib);
    return code;
  }
  Library library;
  Library::Core core;
  Library::ScanRecord scan;
  bool gotImage = false;
};

// A progress callback that records the percentages and runs `action` at
// the first call past `at` percent; answers `answer` from then on.
struct Progress {
  std::vector<int> seen;
  int at = 101;
  int answer = 1;
  std::function<void()> action;
  bool acted = false;
  static int call(int percent, void* context) {
    auto* self = static_cast<Progress*>(context);
    self->seen.push_back(percent);
    if (percent >= self->at && !self->acted) {
      self->acted = true;
      if (self->action) self->action();
    }
    return self->acted ? self->answer : 1;
  }
};

TEST(ScanCoreCodes, EachFailureOfAScanGivesTheCodeOfItsCause) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  sim::SimDevice& device = *rig.usbDevice();
  // The window's image: 300 x 225 pixels of three bytes.
  const std::size_t windowBytes = 300u * 225 * 3;
  struct Case {
    const char* what;
    std::function<void(Scanner&)> arrange;
    int code;
  } const cases[] = {
      {"the device needs attention",
       [&](Scanner&) {
         sim::ScannerCondition condition;
         condition.attention = true;
         device.setScannerCondition(condition);
       },
       SC_ERROR_ATTENTION},
      {"another host holds the scanner",
       [&](Scanner&) {
         sim::ScannerCondition condition;
         condition.busy = true;
         device.setScannerCondition(condition);
       },
       SC_ERROR_BUSY},
      {"no device of that name", [&](Scanner& s) { s.scan->SetDeviceName("USB099"); }, SC_ERROR_BUSY},
      {"a window beyond the glass", [&](Scanner& s) { s.scan->SetScanWindow(8.0f, 0, 1, 1); }, SC_ERROR_DEVICE},
      {"fewer bytes than the window",
       [&](Scanner&) {
         device.setGlass(nullptr);
         device.setCpdScan(sim::Bytes(windowBytes - 300), 16384, 0);
       },
       SC_ERROR_DATA_SIZE},
      {"more bytes than the window",
       [&](Scanner&) {
         device.setGlass(nullptr);
         device.setCpdScan(sim::Bytes(windowBytes + 5000), 16384, 0);
       },
       SC_ERROR_DATA_SIZE},
      {"a jam as the page ends", [&](Scanner&) { device.setCpdScan({}, 16384, 3); }, SC_ERROR_ATTENTION},
      {"no scan record", [&](Scanner& s) { s.scan->SetDeviceName(nullptr); }, SC_ERROR_ARGUMENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device.setScannerCondition({});
    device.setGlass(sim::Glass::defaultPage());
    device.setCpdScan({}, 16384, 0);
    Scanner scanner(rig);
    ASSERT_TRUE(scanner.core && scanner.scan);
    c.arrange(scanner);
    if (c.code == SC_ERROR_ARGUMENT) {
      HGLOBAL dib = reinterpret_cast<HGLOBAL>(1);
      EXPECT_EQ(scanner.core->AcquireImage(&dib, nullptr, nullptr, 0), SC_ERROR_ARGUMENT);
      EXPECT_EQ(dib, nullptr);
      EXPECT_EQ(scanner.core->AcquireImage(nullptr, scanner.scan.get(), nullptr, 0), SC_ERROR_ARGUMENT);
      continue;
    }
    EXPECT_EQ(scanner.acquire(), c.code);
    EXPECT_FALSE(scanner.gotImage);
    // Whatever the end, the scanner is given back.
    EXPECT_EQ(device.count("scanLocks"), device.count("scanUnlocks"));
  }
  // And the device scans again.
  device.setScannerCondition({});
  device.setGlass(sim::Glass::defaultPage());
  device.setCpdScan({}, 16384, 0);
  Scanner scanner(rig);
  EXPECT_EQ(scanner.acquire(), SC_OK);
  EXPECT_TRUE(scanner.gotImage);
}

// Each shortage has its own code, told by GetScanMemSize and by a scan
// before anything is scanned; the root's settings make the memory short.
TEST(ScanCoreCodes, MemoryShortagesAreToldOneByOneBeforeAnythingIsScanned) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  const unsigned long long page = 40 + 300ull * 3 * 225;  // the DIB of the window
  struct Case {
    const char* setting;
    const char* value;
    int dpi;
    int code;
  } const cases[] = {
      {"availablememory", "100000", 150, SC_ERROR_PHYSICAL_MEMORY},
      {"availablepagefile", "100000", 150, SC_ERROR_PAGE_FILE},
      {"availablevirtual", "100000", 150, SC_ERROR_VIRTUAL_MEMORY},
      {nullptr, nullptr, 19200, SC_ERROR_IMAGE_BOUND},  // past the image bound
      {nullptr, nullptr, 150, SC_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "no setting");
    // The free figures large by default, one of them short.
    platform::setRootSetting("availablememory", "100000000000");
    platform::setRootSetting("availablepagefile", "100000000000");
    platform::setRootSetting("availablevirtual", "100000000000");
    if (c.setting) platform::setRootSetting(c.setting, c.value);
    Scanner scanner(rig);
    scanner.scan->SetResolution(c.dpi, c.dpi);
    unsigned long long bytes = 0;
    EXPECT_EQ(scanner.core->GetScanMemSize(&bytes, scanner.scan.get()), c.code);
    if (c.dpi == 150) {
      EXPECT_EQ(bytes, page);
    }
    if (c.code != SC_OK) {
      const std::size_t scansBefore = rig.device().flatbedScans().size();
      EXPECT_EQ(scanner.acquire(), c.code);
      EXPECT_EQ(rig.device().flatbedScans().size(), scansBefore);
    }
  }
  Scanner scanner(rig);
  EXPECT_EQ(scanner.core->GetScanMemSize(nullptr, scanner.scan.get()), SC_ERROR_ARGUMENT);
}

TEST(ScanCoreCodes, ProgressRisesToAHundredAndAnAnswerOf16StopsTheScan) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  // Small packets, each read of the scanner a little late, so that the
  // image comes in many steps.
  rig.device().setCpdScan({}, 4096, 0);
  sim::Fault slow;
  slow.readDelay = std::chrono::milliseconds(5);
  rig.usbDevice()->setFault(sim::InterfaceKind::Scanner, "\\0", slow);
  {
    Scanner scanner(rig);
    Progress progress;
    scanner.scan->SetStatusCallback(&Progress::call);
    scanner.scan->SetCallbackData(&progress);
    ASSERT_EQ(scanner.acquire(), SC_OK);
    ASSERT_GE(progress.seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.seen.begin(), progress.seen.end()));
    EXPECT_EQ(progress.seen.back(), 100);
    EXPECT_EQ(std::count(progress.seen.begin(), progress.seen.end(), 100), 1);
  }
  // The cancel answer, and the task progress's answer once the person
  // cancelled in the job-status window.
  for (int cancel : {SC_CANCEL_ANSWER, SC_JOB_STATUS_CANCEL}) {
    SCOPED_TRACE(cancel);
    Scanner scanner(rig);
    Progress progress;
    progress.at = 20;
    progress.answer = cancel;
    scanner.scan->SetStatusCallback(&Progress::call);
    scanner.scan->SetCallbackData(&progress);
    EXPECT_EQ(scanner.acquire(), SC_ERROR_CANCELLED);
    EXPECT_FALSE(scanner.gotImage);
    EXPECT_NE(progress.seen.back(), 100);
    // The device was told to stop and the scanner given back.
    const auto requests = rig.device().escRequests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const sim::Bytes& r) { return r.size() >= 3 && r[1] == 0x53 && r[2] == 0x41; }));
    EXPECT_EQ(rig.device().count("scanLocks"), rig.device().count("scanUnlocks"));
  }
  // The next scan is whole.
  Scanner scanner(rig);
  EXPECT_EQ(scanner.acquire(), SC_OK);
}

TEST(ScanCoreCodes, ADeviceLostMidScanGivesAnErrorAndNoImageOnUsb) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  rig.usbDevice()->disconnectAfterScanBytes(60000);
  Scanner scanner(rig);
  EXPECT_EQ(scanner.acquire(), SC_ERROR_DEVICE_LOST);
  EXPECT_FALSE(scanner.gotImage);
}

TEST(ScanCoreCodes, ADeviceLostMidScanGivesAnErrorAndNoImageOnDov3) {
  ScanRig rig(Road::Dov3);
  const std::string started = rig.start();
  if (rig.skipped()) GTEST_SKIP() << started;
  ASSERT_EQ(started, "");
  sim::NetFault fault;
  fault.resetSentChannel = 2;
  fault.resetSentAfter = 60000;
  rig.netDevice()->setFault(fault);
  Scanner scanner(rig);
  EXPECT_EQ(scanner.acquire(), SC_ERROR_DEVICE_LOST);
  EXPECT_FALSE(scanner.gotImage);
  EXPECT_EQ(rig.device().count("resets"), 1u);
}

TEST(ScanCoreQueries, StatusCodePageApplicationListSessionAndCapabilitiesComeFromTheDevice) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  Scanner scanner(rig);
  CScanCore& core = *scanner.core.get();
  _WSCAN_DEVICE_STATUS status{99, 99};
  EXPECT_EQ(core.GetDeviceStatus(&status, scanner.scan.get()), &status);
  EXPECT_EQ(status.dwStatus, 0u);
  EXPECT_EQ(status.dwTimeLeft, 0u);
  sim::ScannerCondition condition;
  condition.feederLoaded = true;
  condition.warmUpSeconds = 45;
  condition.codePage = 932;
  rig.device().setScannerCondition(condition);
  core.GetDeviceStatus(&status, scanner.scan.get());
  EXPECT_EQ(status.dwStatus, SC_STATUS_FEEDER_LOADED | SC_STATUS_LAMP_WARMING);
  EXPECT_EQ(status.dwTimeLeft, 45u);
  EXPECT_NE(core.IsDBCS(scanner.scan.get()), 0);
  condition.codePage = 1252;
  rig.device().setScannerCondition(condition);
  EXPECT_EQ(core.IsDBCS(scanner.scan.get()), 0);
  // Without a record: the device used last.
  EXPECT_EQ(core.IsDBCS(nullptr), 0);
  EXPECT_EQ(core.GetDeviceStatus(nullptr, scanner.scan.get()), nullptr);

  unsigned char list[] = "Clipboard\0Mail\0Photo editor\0";  // and the string's own terminator
  EXPECT_EQ(core.SendAppList(scanner.scan.get(), 1252, list), SC_OK);
  EXPECT_EQ(core.SendAppList(scanner.scan.get(), 0, nullptr), SC_OK);
  const auto lists = rig.device().appLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].codePage, 1252);
  EXPECT_EQ(lists[0].list, sim::Bytes(list, list + sizeof list));
  EXPECT_EQ(lists[1].codePage, 0);
  EXPECT_TRUE(lists[1].list.empty());

  EXPECT_EQ(core.EndScanSession(rig.deviceName().c_str()), SC_OK);
  EXPECT_EQ(rig.device().count("sessionEnds"), 1u);
  EXPECT_EQ(core.EndScanSession("USB099"), SC_ERROR_BUSY);

  AIO_CAPABILITIES capabilities;
  std::memset(&capabilities, 0xCC, sizeof capabilities);
  ASSERT_EQ(core.GetAIOCapabilities(scanner.scan.get(), &capabilities), SC_OK);
  EXPECT_EQ(capabilities.lNumSources, 2);
  EXPECT_EQ(capabilities.lFeederIndex, 1);
  EXPECT_EQ(capabilities.sources[0].lUsableWidth, 8500);
  EXPECT_EQ(capabilities.sources[0].lUsableLength, 11700);
  EXPECT_EQ(capabilities.sources[0].lPreviewResolution, 75);
  EXPECT_EQ(core.GetAIOCapabilities(scanner.scan.get(), nullptr), SC_ERROR_ARGUMENT);
  EXPECT_EQ(core.MaxRectangleCount(), SC_MAX_SEGMENTS);
}

// Without the communication system (no server registered) the scanner
// access does not start: each operation says so in its own way.
TEST(ScanCoreQueries, WithoutTheCommunicationSystemTheScannerAccessDoesNotStart) {
  Library library;
  ASSERT_TRUE(library.loaded());
  Library::Core core(library);
  Library::ScanRecord scan(library);
  scan->SetDeviceName("USB003");
  unsigned long long bytes = 0;
  EXPECT_EQ(core->GetScanMemSize(&bytes, scan.get()), SC_ERROR_SCAN_DRIVER);
  HGLOBAL dib = nullptr;
  EXPECT_EQ(core->AcquireImage(&dib, scan.get(), nullptr, 0), SC_ERROR_SCAN_DRIVER);
  _WSCAN_DEVICE_STATUS status{0, 7};
  core->GetDeviceStatus(&status, scan.get());
  EXPECT_EQ(status.dwStatus, SC_STATUS_NO_ACCESS);
  EXPECT_EQ(status.dwTimeLeft, 0u);
  EXPECT_EQ(core->IsDBCS(scan.get()), 0);
  unsigned char list[] = "Mail\0";
  EXPECT_EQ(core->SendAppList(scan.get(), 1252, list), SC_ERROR_SCAN_DRIVER);
}

TEST(ScanCoreQueries, ANetworkDevicesAddressAndNameComeInTheCallersBuffer) {
  ScanRig rig(Road::Dov3);
  const std::string started = rig.start();
  if (rig.skipped()) GTEST_SKIP() << started;
  ASSERT_EQ(started, "");
  Scanner scanner(rig);
  CScanCore& core = *scanner.core.get();
  int type = 0;
  int size = 0;
  EXPECT_EQ(core.GetNetworkDeviceInfo(&type, nullptr, &size), SC_ERROR_BUFFER_SIZE);
  EXPECT_EQ(size, 10);  // "10.6.0.20" and its terminator
  char small[4] = {'x', 'x', 'x', 'x'};
  size = sizeof small;
  EXPECT_EQ(core.GetNetworkDeviceInfo(&type, small, &size), SC_ERROR_BUFFER_SIZE);
  EXPECT_EQ(small[0], 'x');
  char buffer[64] = {};
  size = sizeof buffer;
  ASSERT_EQ(core.GetNetworkDeviceInfo(&type, buffer, &size), SC_OK);
  EXPECT_STREQ(buffer, "10.6.0.20");
  type = 1;
  size = sizeof buffer;
  ASSERT_EQ(core.GetNetworkDeviceInfo(&type, buffer, &size), SC_OK);
  EXPECT_EQ(buffer, rig.deviceName());
  type = 2;
  EXPECT_EQ(core.GetNetworkDeviceInfo(&type, buffer, &size), SC_ERROR_ARGUMENT);
  // A scan from the network device finds the device of the record.
  EXPECT_EQ(scanner.acquire(), SC_OK);
}

// Two devices: the count, then records for no more than the room given,
// even when more devices are known by then.
TEST(ScanCoreQueries, EnumeratedDevicesFillNoMoreRecordsThanTheRoomGiven) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  sim::Config config;
  config.identity.portNumber = 4;
  config.identity.serialNumber = "SCAN0004";
  sim::SimDevice second(config);
  ASSERT_EQ(second.plugIn(), 0u);
  ASSERT_EQ(rig.rediscover(), 0u);
  Library library;
  Library::Core core(library);
  int count = 0;
  ASSERT_EQ(core->EnumScannerDevices(nullptr, nullptr, &count), SC_OK);
  EXPECT_EQ(count, 2);
  // Room for one, a guard after it.
  std::vector<AIO_SCAN_DEVICE_RECORD> records(2);
  std::memset(records.data(), 0xCC, sizeof(AIO_SCAN_DEVICE_RECORD) * 2);
  count = 1;
  ASSERT_EQ(core->EnumScannerDevices(nullptr, records.data(), &count), SC_OK);
  EXPECT_EQ(count, 1);
  const std::vector<unsigned char> guard(sizeof(AIO_SCAN_DEVICE_RECORD), 0xCC);
  EXPECT_EQ(std::memcmp(&records[1], guard.data(), guard.size()), 0);
  const std::string name = records[0].szDeviceName;
  EXPECT_TRUE(name == "USB003" || name == "USB004") << name;
  EXPECT_EQ(std::string(records[0].szDisplayName), name);
  EXPECT_EQ(records[0].lNetwork, 0);
  count = 2;
  ASSERT_EQ(core->EnumScannerDevices(nullptr, records.data(), &count), SC_OK);
  EXPECT_EQ(count, 2);
  EXPECT_NE(std::string(records[0].szDeviceName), std::string(records[1].szDeviceName));
  EXPECT_EQ(core->EnumScannerDevices(nullptr, records.data(), nullptr), SC_ERROR_ARGUMENT);
}

// The scan core's lines go to the scan side's log on the channel "SCW":
// errors always, entries, results and details when the edition's scan
// settings ask for them.
TEST(ScanCoreLog, TheScanCoresLinesGoToTheScanLogOnItsChannel) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  // The scan settings' level mask of the model that the configuration
  // library of the test programs' prefix ("scan" + "cfg", in the program
  // folder) names.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\ScanTest\\Program Folder Model\\Scan", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD everything = 0xFF;
  RegSetValueExA(key, "logger", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&everything), sizeof everything);
  RegCloseKey(key);
  {
    Scanner scanner(rig);
    EXPECT_EQ(scanner.acquire(), SC_OK);
    scanner.scan->SetDeviceName("USB099");
    EXPECT_EQ(scanner.acquire(), SC_ERROR_BUSY);
  }
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  std::string log;
  ASSERT_EQ(platform::toHostPath(std::string(windows) + "\\scanscan.log", log), 0u);
  std::ifstream in(log, std::ios::binary);
  ASSERT_TRUE(in.good()) << log;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto has = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(" SCW ") != std::string::npos && line.find(text) != std::string::npos;
    });
  };
  EXPECT_TRUE(has("CScanCore::AcquireImage() entry"));
  EXPECT_TRUE(has("CScanCore::AcquireImage() rc=0"));
  EXPECT_TRUE(has("DeviceScan: scanning " + rig.deviceName() + " 300x225 pixels at 150x150 dpi"));
  EXPECT_TRUE(has("no scanner named \"USB099\""));
  EXPECT_TRUE(has("CScanCore::AcquireImage() failed, rc=-16"));
}

}  // namespace
}  // namespace scan::testing
