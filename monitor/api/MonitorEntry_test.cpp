// The monitor's Initialize and Uninitialize with power management on:
// PNQTlmpm loaded by name in this process as the spooler loads it, its
// client library's server driving a simulated USB all-in-one. The hidden
// power window switches devices off through the client binding that
// Uninitialize frees.
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"
#include "server/testing/ComTestSetup.h"
#include "sim/SimDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using InitializeFunction = DWORD (*)();
constexpr DWORD kBound = 60000;
const char* const kPowerWindow = "Power Management Window PNQT";
const Bytes kPowerOff = {0xA5, 0x00, 0x05, 0x40, 0xE0, 0x83, 0x00, 0x02};

std::size_t powerOffs(const sim::SimDevice& device) {
  const auto requests = device.npaRequests();
  return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), kPowerOff));
}

class MonitorEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_testing::registerServer());
    ASSERT_TRUE(com_testing::useUsbTransport());
    module = LoadLibraryA("PNQTlmpm.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    // The monitor's settings, found as the monitor finds them.
    Localize::createInstance(module);
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Runtime", "DefaultModelName", "Test_Model", 0));
    ASSERT_TRUE(settings.setLong("Settings\\", "EnablePowerManagement", 1, 0));
    sim::Config config;
    config.scanner = sim::Generation::None;
    config.hid = false;
    config.identity.portNumber = 3;
    config.identity.serialNumber = "PWR0003";
    device = std::make_unique<sim::SimDevice>(config);
    ASSERT_EQ(device->plugIn(), 0u);
    initialize = reinterpret_cast<InitializePrintMonitor2Function>(
        reinterpret_cast<void*>(GetProcAddress(module, "InitializePrintMonitor2")));
    uninitialize =
        reinterpret_cast<InitializeFunction>(reinterpret_cast<void*>(GetProcAddress(module, "Uninitialize")));
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(uninitialize, nullptr);
  }

  void TearDown() override {
    if (uninitialize) uninitialize();
    // Initialize installed the server as a service, which the client
    // library then started: it is stopped (and removed) here.
    EXPECT_NE(com_testing::runProgram("PNQTcoms -suspend"), STILL_ACTIVE);
    device.reset();
    Localize::destroyInstance();
    if (module) FreeLibrary(module);
  }

  // The spooler's start of the monitor and its first port list, which has
  // the device found.
  void startMonitor() {
    MONITORINIT init{};
    init.cbSize = sizeof init;
    HANDLE monitor = nullptr;
    const MONITOR2* table = initialize(&init, &monitor);
    ASSERT_NE(table, nullptr);
    DWORD needed = 0;
    DWORD returned = 0;
    table->pfnEnumPorts(monitor, nullptr, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(table->pfnEnumPorts(monitor, nullptr, 1, buffer.data(), needed, &needed, &returned));
  }

  bool poweredOff(std::size_t times) {
    return device->waitUntil([times](const sim::SimDevice& d) { return powerOffs(d) >= times; },
                             std::chrono::milliseconds(kBound));
  }

  HMODULE module = nullptr;
  InitializePrintMonitor2Function initialize = nullptr;
  InitializeFunction uninitialize = nullptr;
  std::unique_ptr<sim::SimDevice> device;
};

// A suspend while the device takes its time over the power-off: the
// window thread is inside the client binding when Uninitialize comes, and
// Uninitialize lets it finish before it frees the binding (the sanitizer
// sees a use after the free otherwise). Initialized again, the window is
// back on the new binding and hears the next broadcast.
TEST_F(MonitorEntryTest, UninitializeLetsAPowerOffUnderWayFinishBeforeItFreesTheBinding) {
  startMonitor();
  HWND window = FindWindowA(kPowerWindow, nullptr);
  ASSERT_NE(window, nullptr);
  sim::NpaRule slow;
  slow.prefix = kPowerOff;
  slow.delay = std::chrono::milliseconds(1500);
  device->addNpaRule(slow);
  ASSERT_TRUE(PostMessageA(window, WM_POWERBROADCAST, PBT_APMSUSPEND, 0));
  ASSERT_TRUE(poweredOff(1));
  EXPECT_EQ(uninitialize(), 1u);
  EXPECT_EQ(FindWindowA(kPowerWindow, nullptr), nullptr);

  device->clearNpaRules();
  startMonitor();
  EXPECT_NE(FindWindowA(kPowerWindow, nullptr), nullptr);
  EXPECT_GE(platform::user::sendSystemBroadcast(GetCurrentProcessId(), WM_POWERBROADCAST, PBT_APMSTANDBY, 0, kBound),
            1);
  EXPECT_TRUE(poweredOff(2));
  EXPECT_EQ(powerOffs(*device), 2u);
}

}  // namespace
