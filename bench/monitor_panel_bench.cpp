// A panel press through the device monitor: "PressToRequestEntry" is the
// time from the simulator's panel report (a USB Cpd all-in-one) until
// rundll32 has recorded the call of the task framework's entry: the report
// through the USB plug-in, the service library in the communication
// server, the client library in pnqtmon, the request record written under
// the center key and rundll32 started. Its baseline in the same run,
// "RawReportToCallback", is the same report reaching a report callback of
// this process through the client library and the server (a report kind
// the monitor ignores, so that it starts nothing meanwhile).
#include "export/Common/QmxSettings.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "scan/monitor/testing/MonitorTesting.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"
#include "sim/SimDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace {

const std::vector<unsigned char> kPress = {0x01, 0x00, 0x23, 0x00, 0x00, 0x00, 0x01, 0x02};
const std::vector<unsigned char> kIgnored = {0x02, 0x00, 0x23, 0x00, 0x00, 0x00, 0x01, 0x02};

template <class Function>
Function resolve(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

struct Reports {
  std::mutex lock;
  std::condition_variable arrived;
  std::size_t count = 0;
};
Reports& reports() {
  static Reports all;
  return all;
}
void onReport(DWORD, DWORD, const unsigned char*, DWORD) {
  Reports& all = reports();
  {
    std::lock_guard guard(all.lock);
    ++all.count;
  }
  all.arrived.notify_all();
}

// The road once per process: the device, the server, the monitor.
struct Road {
  std::unique_ptr<sim::SimDevice> device;
  HMODULE client = nullptr;
  DWORD clientId = 0;
  DWORD panel = 0;
  PROCESS_INFORMATION monitor{};
  bool ready = false;

  Road() {
    if (!monitor_testing::installEditionConfiguration() || !com_testing::registerServer() ||
        !com_testing::useUsbTransport())
      return;
    QmxSettings settings;
    settings.setLong("Runtime\\", "DefaultModelId", 0x0C5D2F71, 0);
    sim::Config config;
    config.printer = sim::Generation::Cpd;
    config.scanner = sim::Generation::Cpd;
    config.hid = true;
    config.identity.portNumber = 1;
    device = std::make_unique<sim::SimDevice>(config);
    if (device->plugIn() != 0) return;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    client = LoadLibraryA("PNQTcomc.dll");
    if (!client || resolve<decltype(&QmxInitialize)>(client, "QmxInitialize")() != 0) return;
    resolve<decltype(&QmxGetClientId)>(client, "QmxGetClientId")(&clientId, nullptr);
    resolve<decltype(&QmxDiscovery)>(client, "QmxDiscovery")(clientId, "USB1", "");
    if (!monitor_testing::installPrinter("Sablequist R7430 Series", "USB001", "Sablequist R7430")) return;
    resolve<decltype(&QmxEnumSpecificHid)>(client, "QmxEnumSpecificHid")(clientId, "USB001", &panel);
    // The monitor first: it must find the panel closed to open it.
    std::string line = "pnqtmon";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &monitor)) return;
    monitor_testing::enableScanLog();
    if (!monitor_testing::waitForScanLog("QMX registerForNotificationsHid = 0")) return;
    if (resolve<decltype(&QmxOpenHid)>(client, "QmxOpenHid")(clientId, panel) != 0) return;
    if (resolve<decltype(&QmxRegisterForReportsHid)>(client, "QmxRegisterForReportsHid")(clientId, panel, onReport) != 0)
      return;
    ready = true;
  }

  ~Road() {
    std::string line = "pnqtmon -u";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION closing{};
    if (monitor.hProcess && CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                           &closing)) {
      WaitForSingleObject(closing.hProcess, 30000);
      CloseHandle(closing.hProcess);
      CloseHandle(closing.hThread);
      WaitForSingleObject(monitor.hProcess, 30000);
    }
    if (monitor.hProcess) {
      CloseHandle(monitor.hProcess);
      CloseHandle(monitor.hThread);
    }
    if (client) resolve<decltype(&QmxUninitialize)>(client, "QmxUninitialize")();
  }
};

Road& road() {
  static Road once;
  return once;
}

void PressToRequestEntry(benchmark::State& state) {
  Road& each = road();
  if (!each.ready) return state.SkipWithError("the road could not be set up");
  std::size_t calls = monitor_testing::rundllCalls().size();
  for (auto _ : state) {
    each.device->queueHidReport(kPress);
    if (!monitor_testing::waitForRundllCalls(++calls)) return state.SkipWithError("no call of the request entry");
  }
}
BENCHMARK(PressToRequestEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

void RawReportToCallback(benchmark::State& state) {
  Road& each = road();
  if (!each.ready) return state.SkipWithError("the road could not be set up");
  Reports& all = reports();
  for (auto _ : state) {
    std::size_t before = 0;
    {
      std::lock_guard guard(all.lock);
      before = all.count;
    }
    each.device->queueHidReport(kIgnored);
    std::unique_lock guard(all.lock);
    if (!all.arrived.wait_for(guard, std::chrono::seconds(10), [&] { return all.count > before; }))
      return state.SkipWithError("the report did not arrive");
  }
}
BENCHMARK(RawReportToCallback)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
