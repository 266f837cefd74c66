// Helpers of the print-side tests of the USB transport: a fixture that gives
// a test the localisation object and tears the transport's singletons down,
// components that stand above and below the component under test, and the
// record of a simulated printer.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "export/Common/Data.h"
#include "service/model/frame/LinkedComponent.h"
#include "sim/SimDevice.h"
#include "transports/usb1/core/UsbDevice.h"

namespace usb1_testing {

// Generous bound of every wait on the simulator or the reader thread.
inline constexpr std::chrono::milliseconds kBound{20000};

class PrintFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A DWORD under "Usb1\Settings\" (or another sub-key) of the local section.
void setSetting(const std::string& valueName, DWORD value, const std::string& key = "Usb1\\Settings\\");
bool getSetting(const std::string& valueName, DWORD& value, const std::string& key = "Usb1\\Settings\\");

sim::Bytes bytesOf(const Data& data);
Data dataOf(const sim::Bytes& bytes);
sim::Bytes hex(const std::string& text);

// Stands above a component: records every packet handed up, on whatever
// thread, and lets a test wait for them.
class RecordingPeer : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Data& data) override;

  std::vector<sim::Bytes> packets();
  // Waits until the packets satisfy the condition.
  bool waitFor(const std::function<bool(const std::vector<sim::Bytes>&)>& condition,
               std::chrono::milliseconds timeout = kBound);
  // Waits for a packet that begins with these bytes.
  bool waitForPrefix(const sim::Bytes& prefix, std::chrono::milliseconds timeout = kBound);

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<sim::Bytes> received;
};

// Stands below a component: records the bytes of every write and answers
// as the test scripts it (bytes taken per write, error codes).
class ScriptedLower : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doWrite(Data& data) override;
  void doAccept(Visitor& visitor) override;

  std::vector<sim::Bytes> writes;
  // Taken of each write (0: all of it).
  int takes = 0;
  // Error code of the n-th write (0-based), all others succeed.
  std::function<int(std::size_t)> errorOf = [](std::size_t) { return 0; };
  // Called for a visitor that reaches this component.
  std::function<void(Visitor&)> onVisitor;
};

// The record of the simulator's printer interface, as discovery writes it.
UsbDevice printerRecord(const sim::SimDevice& device, const std::string& kind = "CpdPrinter");

}  // namespace usb1_testing
