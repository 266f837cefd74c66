// The panel road end to end, as a person meets it: Scan pressed on the
// simulated all-in-one's panel (USB), the device monitor pnqtmon records
// the request and starts rundll32 with the task framework's entry, whose
// panel task scans the glass through the real scan core after the person
// named the file in the save dialog of the rundll32 process. On a DOV3
// device the page goes into a temporary file first, the destination is
// asked afterwards and the device's scan session is ended. A request
// record forged in its number, size or resolution runs no task.
#include "center/tasks/AIOTask.h"
#include "center/testing/FilePictures.h"
#include "center/testing/TaskFiles.h"
#include "center/util/AppInfo.h"
#include "export/Common/QmxSettings.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/monitor/testing/MonitorTesting.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace panel_road_e2e {

using center::testing::applicationRuns;
using center::testing::filesLike;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

// A button report of the panel: scan (class 0, code 1) to its third entry,
// the file.
const std::vector<unsigned char> kScanToFile = {0x01, 0x00, 0x23, 0x00, 0x00, 0x00, 0x01, 0x02};
// The same to its fifth entry: after the four fixed ones, the first of the
// saved application list.
const std::vector<unsigned char> kScanToFirstApplication = {0x01, 0x00, 0x23, 0x00, 0x00, 0x00, 0x01, 0x04};
// A network panel's request for the application list (class 2, code 1).
const std::vector<unsigned char> kSendList = {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
constexpr const char* kPrinter = "Sablequist R7430 Series";
constexpr const char* kEditor = "C:\\Program Files\\Photo Editor\\NuvelPE.exe";
constexpr DWORD kBound = 120000;

// A program of the root run to its end (bounded); its exit code, or
// STILL_ACTIVE when it did not end.
struct Process {
  PROCESS_INFORMATION info{};
  bool running = false;
  bool start(std::string line) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    running = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    return running;
  }
  DWORD waitEnd(DWORD bound = kBound) {
    if (!running) return 0;
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(info.hProcess, bound) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
    return code;
  }
  ~Process() {
    if (!running) return;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
};

void storeRequest(const std::string& name, const void* bytes, DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, monitor_testing::centerKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(bytes), size), ERROR_SUCCESS);
  RegCloseKey(key);
}

// The device monitor and the edition around a simulated device of either
// road; the monitor is closed with "-u" at the end.
class PanelRoad : public ::testing::Test {
 protected:
  // The rig started, the monitor's model settings and a printer named
  // `printer` on its port.
  void prepare(ScanRig& rig, const char* printer, const char* model) {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_TRUE(monitor_testing::installEditionConfiguration());
    ASSERT_TRUE(monitor_testing::registerProgramDoubles());
    ASSERT_TRUE(monitor_testing::enableScanLog());
    const std::string started = rig.start();
    if (rig.skipped()) GTEST_SKIP() << started;
    ASSERT_EQ(started, "");
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 50, 0));
    if (rig.road() == Road::Usb) ASSERT_TRUE(settings.setLong("Runtime\\", "DefaultModelId", 0x0C5D2F71, 0));
    else ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "HidUdpPort", 19494, 0));
    ASSERT_TRUE(monitor_testing::installPrinter(printer, rig.deviceName(), model));
    // The device found again with the settings in place.
    ASSERT_EQ(rig.rediscover(), 0u);
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  }
  void TearDown() override {
    if (!monitor.running || monitor.waitEnd(0) != STILL_ACTIVE) return;
    Process closing;
    ASSERT_TRUE(closing.start("pnqtmon -u"));
    EXPECT_EQ(closing.waitEnd(), 0u);
    EXPECT_EQ(monitor.waitEnd(), 0u);
  }
  void startMonitor() {
    ASSERT_TRUE(monitor.start("pnqtmon"));
    ASSERT_TRUE(monitor_testing::waitForScanLog("QMX registerForNotificationsHid = 0"))
        << monitor_testing::scanLogText();
  }
  // Waits for the entry's save dialog and names `file` in it; the entry's
  // hidden window (gone when the entry returns) or null.
  HWND nameTheFile(UiDriver& ui, const std::string& file) {
    HWND save = ui.waitFor(Query::ofText("Save As"));
    EXPECT_NE(save, nullptr) << monitor_testing::scanLogText();
    if (!save) return nullptr;
    HWND entryWindow = ui.find(Query::ofClass("RunDLL").includingHidden());
    HWND box = ui.child(save, edt1);
    ui.focusOn(box);
    SendMessageA(box, EM_SETSEL, 0, -1);
    ui.type(box, file);
    ui.pressKey(box, VK_RETURN);
    return entryWindow;
  }

  Process monitor;
};

// The saved application list as the center keeps it, and a user of an
// English locale (the center's language).
void saveApplications(const std::vector<std::string>& programs) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, monitor_testing::centerKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (std::size_t i = 0; i < programs.size(); ++i) {
    tagVIEWAPPINFO record{};
    std::strncpy(record.szShortName, ("App" + std::to_string(i)).c_str(), sizeof record.szShortName - 1);
    std::strncpy(record.szAppPath, programs[i].c_str(), sizeof record.szAppPath - 1);
    std::strncpy(record.szFileTypes, "JPG,BMP", sizeof record.szFileTypes - 1);
    RegSetValueExA(key, ("AppInfo" + std::to_string(i)).c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record),
                   sizeof record);
  }
  const DWORD size = static_cast<DWORD>(programs.size());
  RegSetValueExA(key, "AppListSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&size), sizeof size);
  RegCloseKey(key);
  HKEY international = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &international, nullptr),
            ERROR_SUCCESS);
  const char english[] = "00000409";
  RegSetValueExA(international, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(english), sizeof english);
  RegCloseKey(international);
}

class PanelRoadTest : public PanelRoad {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepare(rig, kPrinter, "Sablequist R7430")); }
  // The stored request run as the monitor runs it; rundll32's exit code.
  DWORD runEntry(const std::string& number) {
    Process entry;
    if (!entry.start("rundll32.exe pnqtafcn.dll,DeviceMonitorRequest " + number)) return 0xDEADu;
    return entry.waitEnd();
  }
  ScanRig rig{Road::Usb};
};

TEST_F(PanelRoadTest, ScanOnThePanelSavesAFileOfTheGlassWhereThePersonNamedIt) {
  ASSERT_NO_FATAL_FAILURE(startMonitor());
  rig.usbDevice()->queueHidReport(kScanToFile);
  UiDriver ui(kBound);
  HWND entryWindow = nameTheFile(ui, "C:\\Scans\\panel.jpg");
  ASSERT_NE(entryWindow, nullptr);
  // The request was read before the entry asked for the file.
  EXPECT_TRUE(monitor_testing::waitingRequests().empty());
  const std::vector<std::string> calls = monitor_testing::rundllCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("called\tpnqtafcn.dll\tDeviceMonitorRequest\t", 0), 0u) << calls[0];
  // The entry returns when its task has ended: its window goes with it.
  ASSERT_TRUE(ui.waitUntilGone(entryWindow));

  EXPECT_EQ(filesLike("C:\\Scans\\*"), std::vector<std::string>{"panel.jpg"});
  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u) << monitor_testing::scanLogText();
  // What the panel asked: its paper at 300 dots per inch, from the corner.
  Picture written;
  ASSERT_EQ(center::testing::readPicture("C:\\Scans\\panel.jpg", written), "");
  const float width = 2149.0f / 300.0f;
  const float height = 3035.0f / 300.0f;
  EXPECT_EQ(written.width, 2149);
  EXPECT_EQ(written.height, 3035);
  const scan::testing::Difference difference = scan::testing::compare(
      written, scan::testing::glassView(*sim::Glass::defaultPage(), 0, 0, width, height, 300, 300, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_LT(difference.farShare, 0.03);
}

// The center's own download at its start, over USB: the saved list with
// the fixed entries of the center's resource library reaches the panel.
TEST_F(PanelRoadTest, TheCentersDownloadSendsTheSavedListToTheUsbPanel) {
  ASSERT_NO_FATAL_FAILURE(saveApplications({kEditor}));
  HMODULE resources = LoadLibraryA("pnqtaior.dll");
  ASSERT_NE(resources, nullptr);
  const HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(resources);
  int done = 0;
  {
    CAIOTask download(AIO_TASK_OPPANEL_DOWNLOAD);
    ASSERT_NE(download.operator->(), nullptr);
    CAIOReturn result;
    done = download->DoTask(&result);
  }
  AfxSetResourceHandle(previous);
  FreeLibrary(resources);
  EXPECT_EQ(done, AIO_TASK_SUCCESS);
  const auto lists = rig.device().appLists();
  ASSERT_EQ(lists.size(), 1u);
  std::vector<std::string> names;
  for (std::size_t at = 0; at < lists[0].list.size() && lists[0].list[at] != 0;) {
    const std::string name(reinterpret_cast<const char*>(&lists[0].list[at]));
    names.push_back(name);
    at += name.size() + 1;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Clipboard", "E-mail", "File", "Fax", "App0"}));
}

// No dialog on this road: the scan goes to the application the panel chose
// from the saved list (found as the center's language and the panel's
// single-byte names say).
TEST_F(PanelRoadTest, ScanOnThePanelToAnApplicationStartsItWithAFileOfTheGlass) {
  ASSERT_TRUE(platform::registerProgram("nuvelpe.exe", platform::programFolder() + "/scan_director_application_double"));
  HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
  ASSERT_NE(runs, nullptr);
  ASSERT_NO_FATAL_FAILURE(saveApplications({kEditor}));
  ASSERT_NO_FATAL_FAILURE(startMonitor());
  rig.usbDevice()->queueHidReport(kScanToFirstApplication);
  ASSERT_EQ(WaitForSingleObject(runs, kBound), WAIT_OBJECT_0) << monitor_testing::scanLogText();
  CloseHandle(runs);
  const auto started = applicationRuns();
  ASSERT_EQ(started.size(), 1u);
  const std::vector<std::string>& words = started[0];
  // The program, its switch, the file (and its size as the program found it).
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0], kEditor);
  EXPECT_EQ(words[1], "-s");
  Picture picture;
  ASSERT_EQ(center::testing::readPicture(words[2], picture), "");
  EXPECT_EQ(picture.width, 2149);
  EXPECT_EQ(picture.height, 3035);
  const scan::testing::Difference difference = scan::testing::compare(
      picture, scan::testing::glassView(*sim::Glass::defaultPage(), 0, 0, 2149.0f / 300.0f, 3035.0f / 300.0f, 300,
                                        300, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_LT(difference.farShare, 0.03);
}

// The panel's index names an application only through the saved list: one
// beyond it scans nothing and starts nothing.
TEST_F(PanelRoadTest, AnIndexBeyondTheSavedListStartsNothing) {
  ASSERT_TRUE(platform::registerProgram("nuvelpe.exe", platform::programFolder() + "/scan_director_application_double"));
  ASSERT_NO_FATAL_FAILURE(saveApplications({kEditor}));
  DEVMON_REQUEST_DATA record{};
  std::strcpy(record.FriendlyName, kPrinter);
  record.DPI = {300, 300};
  record.Area = {0, 0, 2149, 3035};
  record.ColorMode = 2;
  record.Content = 2;
  record.AppIndex = 5;
  ASSERT_NO_FATAL_FAILURE(storeRequest("ScanMsgData_12", &record, sizeof record));
  EXPECT_EQ(runEntry("12"), 0u);
  EXPECT_TRUE(monitor_testing::waitingRequests().empty());
  EXPECT_TRUE(rig.device().flatbedScans().empty());
  EXPECT_TRUE(applicationRuns().empty());
}

// A network device's panel: the device sends at once, so the scan goes into
// a temporary file and the person names the destination afterwards; the
// entry then ends the device's scan session.
class Dov3PanelRoadTest : public PanelRoad {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepare(rig, "Scan Model Network", "Scan Model Net")); }
  ScanRig rig{Road::Dov3};
};

TEST_F(Dov3PanelRoadTest, ScanOnANetworkPanelGoesToTheNamedFileAndEndsTheSession) {
  ASSERT_NO_FATAL_FAILURE(startMonitor());
  rig.device().queueHidReport(kScanToFile);
  UiDriver ui(kBound);
  HWND save = ui.waitFor(Query::ofText("Save As"));
  ASSERT_NE(save, nullptr) << monitor_testing::scanLogText();
  // Asked after the scan: the page is in a temporary file already.
  EXPECT_EQ(rig.device().flatbedScans().size(), 1u);
  EXPECT_EQ(rig.device().count("sessionEnds"), 0u);
  HWND entryWindow = nameTheFile(ui, "C:\\Scans\\network.jpg");
  ASSERT_NE(entryWindow, nullptr);
  ASSERT_TRUE(ui.waitUntilGone(entryWindow));
  EXPECT_EQ(filesLike("C:\\Scans\\*"), std::vector<std::string>{"network.jpg"});
  Picture written;
  ASSERT_EQ(center::testing::readPicture("C:\\Scans\\network.jpg", written), "");
  EXPECT_GT(written.width, 0);
  EXPECT_TRUE(monitor_testing::waitingRequests().empty());
  EXPECT_EQ(rig.device().count("sessionEnds"), 1u) << "the entry ended the device's scan session";
}

// The list the panel shows: the fixed entries of the center's resource
// library, then the saved applications' short names, in order.
TEST_F(Dov3PanelRoadTest, ANetworkPanelsListRequestSendsTheSavedListToItsPanel) {
  ASSERT_NO_FATAL_FAILURE(saveApplications({kEditor, "C:\\Apps\\second.exe"}));
  ASSERT_NO_FATAL_FAILURE(startMonitor());
  rig.device().queueHidReport(kSendList);
  ASSERT_TRUE(rig.device().waitFor([&] { return rig.device().appLists().size() == 1; }, std::chrono::seconds(120)))
      << monitor_testing::scanLogText();
  const auto lists = rig.device().appLists();
  std::vector<std::string> names;
  for (std::size_t at = 0; at < lists[0].list.size() && lists[0].list[at] != 0;) {
    const std::string name(reinterpret_cast<const char*>(&lists[0].list[at]));
    names.push_back(name);
    at += name.size() + 1;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Clipboard", "E-mail", "File", "Fax", "App0", "App1"}));
  EXPECT_EQ(lists[0].codePage, GetACP());
  // A list request holds no scan session of the entry's to end.
  EXPECT_EQ(rig.device().count("sessionEnds"), 0u);
}

// Records the monitor never writes: a number that is no number, a value of
// another size, a resolution beyond any scan. Nothing scans, no dialog
// waits for a person: rundll32 ends by itself.
TEST_F(PanelRoadTest, AForgedRequestRunsNoTask) {
  DEVMON_REQUEST_DATA record{};
  record.Request = DEVMON_REQUEST_SCAN_TO_APP;
  std::strcpy(record.FriendlyName, kPrinter);
  record.DPI = {300, 300};
  record.Area = {0, 0, 2149, 3035};
  record.ColorMode = 2;
  record.Content = 2;
  record.AppIndex = 2;
  DEVMON_REQUEST_DATA tooFine = record;
  tooFine.DPI = {300, 40000};
  std::vector<unsigned char> longer(sizeof record + 1, 0);
  std::memcpy(longer.data(), &record, sizeof record);
  storeRequest("ScanMsgData_7x", &record, sizeof record);
  storeRequest("ScanMsgData_8", longer.data(), static_cast<DWORD>(longer.size()));
  storeRequest("ScanMsgData_9", &tooFine, sizeof tooFine);
  for (const char* number : {"7x", "8", "9"}) EXPECT_EQ(runEntry(number), 0u) << number;
  EXPECT_TRUE(rig.device().flatbedScans().empty());
  EXPECT_TRUE(filesLike("C:\\Scans\\*").empty());
  // The forged number and the longer value were never taken; the read
  // record of the forged resolution is gone.
  const auto waiting = monitor_testing::waitingRequests();
  EXPECT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting.count("ScanMsgData_7x"), 1u);
  EXPECT_EQ(waiting.count("ScanMsgData_8"), 1u);
}

}  // namespace panel_road_e2e
