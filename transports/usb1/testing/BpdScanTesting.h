// Helpers of the Bpd scanner tests of the USB transport: a fixture with a
// simulated Bpd scanner that discovery finds (an interface discoverer that
// reports the simulator's current scanner path, the filters of the two Bpd
// kinds), the scanner's record from the device cache, object-store request
// texts as the core writes them, and an upper peer that records what comes
// up the chain with its error code.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "export/Common/Data.h"
#include "service/model/frame/LinkedComponent.h"
#include "sim/SimDevice.h"
#include "transports/usb1/authorization/Usb1BpdPrinterAuthorization.h"
#include "transports/usb1/authorization/Usb1ScanAuthorization.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/testing/DiscoveryTesting.h"

namespace usb1_testing {

inline constexpr std::chrono::milliseconds kScanBound{20000};
inline constexpr int kScanPort = 4;

// Reports the simulator's scanner (and the printer it belongs to) as the
// interface discoverers would, at the path it has at each cycle.
class SimScannerDiscoverer : public ScriptedDiscoverer {
 public:
  explicit SimScannerDiscoverer(const sim::SimDevice& device);
  DWORD doDiscover(const std::string& parameters) override;

 private:
  const sim::SimDevice& device;
};

// One thing that came up the chain.
struct Arrival {
  sim::Bytes bytes;
  DWORD errorCode = 0;
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

// The core's scanner object as far as the chain sees it: records every
// Data handed up (bytes and error code), on any thread.
class RecordingScanner : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Data& data) override;

  std::vector<Arrival> arrivals();
  bool waitFor(const std::function<bool(const std::vector<Arrival>&)>& condition,
               std::chrono::milliseconds timeout = kScanBound);
  // Waits for an arrival whose text contains `part`.
  bool waitForText(const std::string& part, std::chrono::milliseconds timeout = kScanBound);
  void clear();

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Arrival> received;
};

class BpdScanFixture : public DiscoveryFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The simulator's scanner as the device cache holds it (runs a cycle).
  UsbDevice scannerRecord();
  int handle() const;

  std::unique_ptr<sim::SimDevice> device;
  std::unique_ptr<SimScannerDiscoverer> discoverer;
  std::unique_ptr<Usb1BpdPrinterAuthorization> printers;
  std::unique_ptr<Usb1ScanAuthorization> scanners;
};

// An object-store request: "<method name=VERB requestID=ID>" with plain
// text arguments, as the core's message builder writes it.
std::string request(const std::string& verb, int requestId, const std::vector<std::pair<std::string, std::string>>& args);
std::string callMethod(int requestId, const std::string& object, const std::string& method);
std::string addObserver(int requestId, const std::string& observer, const std::string& object, const std::string& event);

// The image bytes of the scan data that arrived ("<Scan.Data>" blocks, tag
// taken off), in arrival order.
sim::Bytes scanImage(const std::vector<Arrival>& arrivals);
// The marker texts that arrived, in order ("<Job.Start>" ... without data).
std::vector<std::string> markers(const std::vector<Arrival>& arrivals);
sim::Bytes imagePattern(std::size_t size, unsigned char seed);

}  // namespace usb1_testing
