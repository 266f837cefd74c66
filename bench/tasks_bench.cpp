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
// to the clipboard. Read the ratio of each task to the scan core in one run.
#include "bench/FlatbedDevice.h"
#include "bench/ScanCoreObjects.h"
#include "center/tasks/AIOFunction.h"
#include "center/tasks/ScanToFileTask.h"
#include "center/testing/TestScanTask.h"
#include "scan/core/ScanCore.h"
#include "ui/util/CRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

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
  objects.scan->SetDeviceName(bench::kFlatbedDevice);
  objects.scan->SetScanWindow(kLetter.left, kLetter.top, kLetter.width, kLetter.height);
  objects.scan->SetResolution(300, 300);
  int colour = SC_COLOR_RGB;
  objects.scan->SetColorFormat(&colour);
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

BENCHMARK(ScanCoreSendImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TaskDoTask)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScanToFileDoTask)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScanCoreSendImageToClipboard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PanelRequestToClipboard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
