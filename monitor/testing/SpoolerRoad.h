// The set-up of the tests that print through the spooler, the port monitor
// and the communication server to a simulated device: the server registered
// for activation, the monitor added to the spooler, and at the end the
// spooler stopped and the server (which the monitor's start installed as a
// service and the client library started) stopped and removed.
#pragma once

#include "platform/base/base.h"
#include "sim/SimDevice.h"

#include <cstdint>
#include <memory>

namespace monitor_testing {

// The server registered with the USB transport, the default model
// "Test_Model" and a device end of job polled every 50 ms. False on a
// failed write.
bool prepareUsbRoad();

// A USB printer (no scanner, no panel) on the port with that serial number,
// not yet plugged in.
std::unique_ptr<sim::SimDevice> usbPrinter(std::uint32_t port, const char* serialNumber);

// The port monitor of the system added to the spooler under `name`.
bool addPortMonitor(const char* name);

// Stops the spooler and then the server within the bound; each failure is
// a test failure.
void endSpoolerRoad(DWORD bound);

}  // namespace monitor_testing
