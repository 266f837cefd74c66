// A letter page (8.5 x 11 inches) at 300 dpi in colour from the
// simulator's glass on USB into a JPEG file. "TaskDoTask" runs it as the
// center does, through a task on the scan-task base (the test task of
// center/testing): made, set up with the "Scan to file!" entry, DoTask to
// the file closed, destroyed; neither the job-status program nor the task
// dialogs are there, as in a process without them. "ScanCoreSendImage" is
// the scan core's SendImage of the same page with the same three records.
// "ScanToFileDoTask" is the scan-to-file task of the center the same way,
// the save dialog answered with the file at once. "PanelRequestToClipboard"
// is a panel press from the stored request on: the record written under
// the center key as the device monitor writes it, the request entry
// DeviceMonitorRequest called as rundll32 calls it (the record read and
// checked, the panel asked whether it is double-byte, the panel's scan to
// application run to its first entry, the clipboard), beside
// "ScanCoreSendImageToClipboard", the scan core's SendImage of the same page
// to the clipboard. "PanelPressToApplicationFile" is Scan pressed on the
// simulated device's panel to the first application of the saved list (no
// dialog): the report through the server to the device monitor pnqtmon in
// a process of its own, the request record, rundll32 with the request
// entry, the panel task's scan through the scan core into a file, until
// the application (a double recording its file) was started with the file
// closed; beside "RawScanOfThePanelPage", a scan job of the same number of
// image bytes through the client library, without scan core or task. Read the ratio of each task to
// its baseline in one run.
#include "bench/FlatbedDevice.h"
#include "bench/ScanCoreObjects.h"
#include "center/tasks/AIOFunction.h"
#include "center/tasks/ScanToFileTask.h"
#include "center/testing/TestScanTask.h"
#include "center/util/AppInfo.h"
#include "bench/ScanJobs.h"
#include "export/Common/QmxSettings.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "scan/monitor/testing/MonitorTesting.h"
#include "scan/core/ScanCore.h"
#include "ui/util/CRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPageBytes = 2550u * 3300u * 3u;
constexpr AIO_SCAN_AREA kLetter{0, 0, 8.5f, 11.0f, 0};

void TaskDoTask(benchmark::State& state) {
  if (!bench::flatbedDevice().started) {
    state.SkipWithError("the client library did not start");
    return;
  }
  for (auto _ : state) {
    center::testing::TestScanTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, 6, kLetter, bench::kFlatbedDevice, AIO_PROMPT_SINGLE_PAGE);
    task.SetOutputFile("C:\\Bench\\task.jpg");
    CAIOReturn result;
    const int answer = task.DoTask(&result);
    if (answer != AIO_TASK_SUCCESS) {
      state.SkipWithError(
          ("DoTask answered " + std::to_string(answer) + ", SendImage " + std::to_string(result.GetHResult())).c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kPageBytes));
}

// The person's answer to the save dialog, given at once.
class AnsweredScanToFileTask : public ScanToFileTask {
 public:
  int ChooseOutputFile(CString& path, int) override {
    path = "C:\\Bench\\file.jpg";
    return 1;
  }
};

void ScanToFileDoTask(benchmark::State& state) {
  if (!bench::flatbedDevice().started) {
    state.SkipWithError("the client library did not start");
    return;
  }
  for (auto _ : state) {
    AnsweredScanToFileTask task;
    task.SetTaskParams(AIO_SCAN_COLOR_DOCUMENT, 6, kLetter, bench::kFlatbedDevice, AIO_PROMPT_SINGLE_PAGE);
    CAIOReturn result;
    const int answer = task.DoTask(&result);
    if (answer != AIO_TASK_SUCCESS) {
      state.SkipWithError(
          ("DoTask answered " + std::to_string(answer) + ", SendImage " + std::to_string(result.GetHResult())).c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kPageBytes));
}

// The scan core's SendImage of the letter page to `destination` (a file:
// `file`, a JPEG).
void sendLetterPage(benchmark::State& state, int destination, const char* file) {
  if (!bench::flatbedDevice().started) {
    state.SkipWithError("the client library did not start");
    return;
  }
  bench::ScanCoreObjects objects;
  if (*objects.missing()) {
    state.SkipWithError(objects.missing());
    return;
  }
  objects.colourScanOf(kLetter, 300);
  objects.send->SetSendDestination(destination);
  if (file) {
    objects.send->SetOutFileType(SC_FILETYPE_JPG);
    objects.send->SetImageOutFile(file);
  }
  for (auto _ : state) {
    const int code = objects.core->SendImage(nullptr, objects.scan, objects.image, objects.send);
    if (code != SC_OK) {
      state.SkipWithError(("SendImage answered " + std::to_string(code)).c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kPageBytes));
}

void ScanCoreSendImage(benchmark::State& state) { sendLetterPage(state, DDS_FILE, "C:\\Bench\\core.jpg"); }

void ScanCoreSendImageToClipboard(benchmark::State& state) { sendLetterPage(state, DDS_CLIPBOARD, nullptr); }

// The request the panel's Scan makes for its first entry: the letter page
// at 300 dpi in colour.
DEVMON_REQUEST_DATA panelRequest() {
  DEVMON_REQUEST_DATA request{};
  std::snprintf(request.FriendlyName, sizeof request.FriendlyName, "%s", bench::kFlatbedDevice);
  request.DPI = {300, 300};
  request.Area = {0, 0, 2550, 3300};
  request.ColorMode = 2;
  request.Content = 2;
  request.AppIndex = 0;
  return request;
}

void PanelRequestToClipboard(benchmark::State& state) {
  if (!bench::flatbedDevice().started) {
    state.SkipWithError("the client library did not start");
    return;
  }
  const DEVMON_REQUEST_DATA request = panelRequest();
  char number[] = "4711";
  const std::size_t scansBefore = bench::flatbedDevice().device->flatbedScans().size();
  for (auto _ : state) {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.Write("ScanMsgData_4711", reinterpret_cast<const BYTE*>(&request), sizeof request, REG_BINARY);
    registry.Close();
    DeviceMonitorRequest(nullptr, nullptr, number, 0);
  }
  const std::size_t scans = bench::flatbedDevice().device->flatbedScans().size() - scansBefore;
  if (scans != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a request scanned nothing");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kPageBytes));
}

// The panel's press to the fifth entry of its list: after the four fixed
// ones, the first saved application. The device's panel asks for its paper
// at 300 dpi in colour: 2149 x 3035 pixels.
const std::vector<unsigned char> kScanToFirstApplication = {0x01, 0x00, 0x23, 0x00, 0x00, 0x00, 0x01, 0x04};
constexpr std::size_t kPanelPageBytes = 2149u * 3035u * 3u;
constexpr DWORD kBound = 120000;

// The device monitor beside the program's device, once per program: the
// edition's settings, a printer of the monitor's model on the device's
// port, the saved list naming the application double, and pnqtmon with
// the panel open; closed with "-u" at the program's end.
struct PanelRoad {
  PROCESS_INFORMATION monitor{};
  HANDLE runs = nullptr;
  const char* failed = "the client library did not start";

  PanelRoad() {
    bench::FlatbedDevice& flatbed = bench::flatbedDevice();
    if (!flatbed.started) return;
    failed = "the monitor's settings could not be written";
    platform::setRootSetting("messagebox", "ok");
    if (!monitor_testing::installEditionConfiguration() || !monitor_testing::registerProgramDoubles() ||
        !monitor_testing::enableScanLog())
      return;
    QmxSettings settings;
    settings.setLong("Settings\\", "TeojInterval", 50, 0);
    settings.setLong("Runtime\\", "DefaultModelId", 0x0C5D2F71, 0);
    if (!monitor_testing::installPrinter("Sablequist R7430 Series", bench::kFlatbedDevice, "Sablequist R7430")) return;
    if (!saveApplication()) return;
    // The device found again with the settings in place.
    flatbed.client->get<decltype(&QmxDiscovery)>("QmxDiscovery")(flatbed.clientId, "USB1", "");
    runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
    failed = "pnqtmon did not start";
    std::string line = "pnqtmon";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!runs || !CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &monitor))
      return;
    if (!monitor_testing::waitForScanLog("QMX registerForNotificationsHid = 0")) return;
    failed = nullptr;
  }
  ~PanelRoad() {
    if (monitor.hProcess) {
      std::string line = "pnqtmon -u";
      STARTUPINFOA startup{};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION closing{};
      if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &closing)) {
        WaitForSingleObject(closing.hProcess, kBound);
        CloseHandle(closing.hProcess);
        CloseHandle(closing.hThread);
        WaitForSingleObject(monitor.hProcess, kBound);
      }
      CloseHandle(monitor.hProcess);
      CloseHandle(monitor.hThread);
    }
    if (runs) CloseHandle(runs);
  }
  PanelRoad(const PanelRoad&) = delete;
  PanelRoad& operator=(const PanelRoad&) = delete;

  // The saved list of one application, the double registered under its
  // program's name, and a user of the center's language.
  static bool saveApplication() {
    if (!platform::registerProgram("nuvelpe.exe", platform::programFolder() + "/scan_director_application_double"))
      return false;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, monitor_testing::centerKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
      return false;
    tagVIEWAPPINFO record{};
    std::strncpy(record.szShortName, "App0", sizeof record.szShortName - 1);
    std::strncpy(record.szAppPath, "C:\\Program Files\\Photo Editor\\NuvelPE.exe", sizeof record.szAppPath - 1);
    std::strncpy(record.szFileTypes, "JPG,BMP", sizeof record.szFileTypes - 1);
    const DWORD size = 1;
    const bool written =
        RegSetValueExA(key, "AppInfo0", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record), sizeof record) ==
            ERROR_SUCCESS &&
        RegSetValueExA(key, "AppListSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&size), sizeof size) ==
            ERROR_SUCCESS;
    RegCloseKey(key);
    HKEY international = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &international, nullptr) != ERROR_SUCCESS)
      return false;
    const char english[] = "00000409";
    RegSetValueExA(international, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(english), sizeof english);
    RegCloseKey(international);
    return written;
  }
};

PanelRoad& panelRoad() {
  static PanelRoad once;
  return once;
}

void PanelPressToApplicationFile(benchmark::State& state) {
  PanelRoad& road = panelRoad();
  if (road.failed) return state.SkipWithError(road.failed);
  sim::SimDevice& device = *bench::flatbedDevice().device;
  const std::size_t scansBefore = device.flatbedScans().size();
  for (auto _ : state) {
    device.queueHidReport(kScanToFirstApplication);
    if (WaitForSingleObject(road.runs, kBound) != WAIT_OBJECT_0)
      return state.SkipWithError("the application was not started");
  }
  if (device.flatbedScans().size() - scansBefore != static_cast<std::size_t>(state.iterations()))
    state.SkipWithError("a press scanned other than once");
  // Each run of the double ends in the size of the file it was handed.
  std::ifstream runs(platform::rootPath() + "/application-runs.log");
  for (std::string line; std::getline(runs, line);)
    if (std::atoll(line.c_str() + line.rfind('\t') + 1) <= 0) state.SkipWithError("the application found no file");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kPanelPageBytes));
}

// The same bytes as the panel's page as a raw scan job through the client
// library and the server, counted at the scan-data callback: the glass
// taken away meanwhile, so that scan go sends an image of that size.
void RawScanOfThePanelPage(benchmark::State& state) {
  bench::FlatbedDevice& flatbed = bench::flatbedDevice();
  if (!flatbed.started) return state.SkipWithError("the client library did not start");
  flatbed.device->setGlass(nullptr);
  flatbed.device->setCpdScan(std::vector<unsigned char>(kPanelPageBytes, 0x5A), bench::kScanPacket);
  bench::scanJobs(state, *flatbed.client, flatbed.clientId, bench::kCpdScannerHandle, kPanelPageBytes);
  flatbed.device->setGlass(sim::Glass::defaultPage());
}

BENCHMARK(ScanCoreSendImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TaskDoTask)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScanToFileDoTask)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScanCoreSendImageToClipboard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PanelRequestToClipboard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PanelPressToApplicationFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawScanOfThePanelPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
