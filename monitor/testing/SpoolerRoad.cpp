/*
 * Sets up and takes down what a print through the spooler to a simulated USB device needs;
 * prepareUsbRoad and addPortMonitor return their success to the test, while endSpoolerRoad reports
 * failures itself.
 */
#include "monitor/testing/SpoolerRoad.h"

#include "export/Common/QmxSettings.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"
#include "server/testing/ComTestSetup.h"

#include <gtest/gtest.h>

namespace monitor_testing {

bool prepareUsbRoad() {
  if (!com_testing::registerServer() || !com_testing::useUsbTransport()) return false;
  QmxSettings settings;
  return settings.setString("Runtime", "DefaultModelName", "Test_Model", 0) &&
         settings.setLong("Settings\\", "TeojInterval", 50, 0);
}

std::unique_ptr<sim::SimDevice> usbPrinter(std::uint32_t port, const char* serialNumber) {
  sim::Config config;
  config.scanner = sim::Generation::None;
  config.hid = false;
  config.identity.portNumber = port;
  config.identity.serialNumber = serialNumber;
  return std::make_unique<sim::SimDevice>(config);
}

bool addPortMonitor(const char* name) {
  MONITOR_INFO_2A monitor{const_cast<LPSTR>(name), nullptr, const_cast<LPSTR>("PNQTlmpm.dll")};
  return AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor));
}

void endSpoolerRoad(DWORD bound) {
  // EXPECT rather than ASSERT, so the server is still suspended when the spooler did not stop.
  EXPECT_TRUE(platform::spooler::stopSpooler(bound));
  // Any exit code passes except STILL_ACTIVE, the value Windows gives for a process that has not
  // ended.
  EXPECT_NE(com_testing::runProgram("PNQTcoms -suspend"), STILL_ACTIVE);
}

}  // namespace monitor_testing
