/*
 * Simulates a scanner that can be plugged and unplugged, lets discovery find it, and records and
 * takes apart what comes up the chain. The fixture plugs in the device and registers a discoverer
 * that asks the simulator for its path in every cycle. Tests build request texts with the helpers,
 * wait on a RecordingScanner for the replies, and then pull image bytes or markers out of its
 * arrivals.
 */
#include "transports/usb1/testing/BpdScanTesting.h"

#include "transports/usb1/authorization/Usb1BpdPrinterAuthorization.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1ConnectionManager.h"
#include "transports/usb1/authorization/Usb1ScanAuthorization.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"

namespace usb1_testing {

namespace {

// Used for the simulated device and for the reported records, so that both describe the same
// scanner.
constexpr int kVid = 0x0C5D;
constexpr int kPid = 0x2F71;
const char kSerial[] = "BPDSCAN01";

}  // namespace

SimScannerDiscoverer::SimScannerDiscoverer(const sim::SimDevice& device)
    : ScriptedDiscoverer("bpdScannerInterfaces", {"BpdPrinter", "BpdScanner"}), device(device) {}

// Rebuilds the reports before each run: the printer is always among them, the scanner only while
// it is plugged in and has a path. After an unplug the next cycle thus reports one record instead
// of two.
DWORD SimScannerDiscoverer::doDiscover(const std::string& parameters) {
  std::vector<std::string> texts = {
      makeRecord("BpdPrinter", kVid, kPid, kSerial, printerHandle(kScanPort), kScanPort, "printer-path").getAttributes()};
  const std::string path = device.isPlugged() ? device.path(sim::InterfaceKind::Scanner) : std::string();
  // Unlike the printer's record, which carries a handle and port 4, the scanner's is reported with
  // handle 0 and port 0.
  if (!path.empty()) texts.push_back(makeRecord("BpdScanner", kVid, kPid, kSerial, 0, 0, path).getAttributes());
  setReports(texts);
  return ScriptedDiscoverer::doDiscover(parameters);
}

void RecordingScanner::doAccept(Data& data) {
  std::lock_guard guard(mutex);
  received.push_back({sim::Bytes(data.getBuffer(), data.getBuffer() + data.size()), data.getErrorCode()});
  changed.notify_all();
}

std::vector<Arrival> RecordingScanner::arrivals() {
  std::lock_guard guard(mutex);
  // Returns a copy, which the caller can read while more data arrives.
  return received;
}

bool RecordingScanner::waitFor(const std::function<bool(const std::vector<Arrival>&)>& condition,
                               std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex);
  // Earlier arrivals count, so a reply that came before the call is not missed. The condition runs
  // with the mutex held and must not call arrivals() or clear() on this object. On timeout the
  // result is the condition's last answer.
  return changed.wait_for(lock, timeout, [&] { return condition(received); });
}

bool RecordingScanner::waitForText(const std::string& part, std::chrono::milliseconds timeout) {
  // Each arrival is searched on its own; a text split over two arrivals is not found.
  return waitFor(
      [&](const std::vector<Arrival>& all) {
        for (const Arrival& arrival : all)
          if (arrival.text().find(part) != std::string::npos) return true;
        return false;
      },
      timeout);
}

void RecordingScanner::clear() {
  std::lock_guard guard(mutex);
  received.clear();
}

void BpdScanFixture::SetUp() {
  DiscoveryFixture::SetUp();
  enableKinds({"BpdPrinter", "BpdScanner"});
  sim::Config config;
  config.identity.vendorId = kVid;
  config.identity.productId = kPid;
  config.identity.serialNumber = kSerial;
  config.identity.portNumber = kScanPort;
  config.printer = sim::Generation::None;
  config.hid = false;
  config.scanner = sim::Generation::Bpd;
  device = std::make_unique<sim::SimDevice>(config);
  // A failure leaves SetUp() here, but GoogleTest still calls TearDown(), which therefore has to
  // cope with a null discoverer.
  ASSERT_EQ(device->plugIn(), 0u);
  printers = std::make_unique<Usb1BpdPrinterAuthorization>();
  scanners = std::make_unique<Usb1ScanAuthorization>();
  discoverer = std::make_unique<SimScannerDiscoverer>(*device);
  discoverer->registerWithManager();
}

void BpdScanFixture::TearDown() {
  Usb1ConnectionManager::destroy();
  Usb1ConnectionFactoryManager::destroyInstance();
  Usb1VisitorManager::destroyInstance();
  // Has to precede DiscoveryFixture::TearDown(), which destroys the manager the discoverer is
  // registered with. The device is released after the discoverer, which holds a reference to it.
  if (discoverer) discoverer->unregisterFromManager();
  discoverer.reset();
  scanners.reset();
  printers.reset();
  device.reset();
  DiscoveryFixture::TearDown();
}

int BpdScanFixture::handle() const { return scannerHandle(kScanPort); }

UsbDevice BpdScanFixture::scannerRecord() { return UsbDevices::getInstance()->get(handle()); }

// Names and values are inserted unescaped and in the given order, so they must already be valid
// XML text. For example, callMethod(7, "A", "B") yields requestID 7 with the arguments objName=A
// and method=B.
std::string request(const std::string& verb, int requestId, const std::vector<std::pair<std::string, std::string>>& args) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><method name=\"" + verb + "\" requestID=\"" +
                     std::to_string(requestId) + "\">";
  for (const auto& [name, value] : args) text += "<arg name=\"" + name + "\">" + value + "</arg>";
  return text + "</method>";
}

std::string callMethod(int requestId, const std::string& object, const std::string& method) {
  return request("callMethod", requestId, {{"objName", object}, {"method", method}});
}

std::string addObserver(int requestId, const std::string& observer, const std::string& object,
                        const std::string& event) {
  return request("addObserver", requestId, {{"observer", observer}, {"objName", object}, {"event", event}});
}

sim::Bytes scanImage(const std::vector<Arrival>& arrivals) {
  static const std::string kTag = "<Scan.Data>";
  sim::Bytes image;
  for (const Arrival& arrival : arrivals) {
    // The size test keeps std::equal from reading past a short arrival. The tag has 11 characters:
    // an arrival of 15 bytes that starts with it adds 4 image bytes, one of exactly 11 adds none.
    if (arrival.bytes.size() < kTag.size() || !std::equal(kTag.begin(), kTag.end(), arrival.bytes.begin())) continue;
    image.insert(image.end(), arrival.bytes.begin() + static_cast<std::ptrdiff_t>(kTag.size()), arrival.bytes.end());
  }
  return image;
}

std::vector<std::string> markers(const std::vector<Arrival>& arrivals) {
  std::vector<std::string> found;
  for (const Arrival& arrival : arrivals) {
    const std::string text = arrival.text();
    for (const char* tag : {"<Job.Start>", "<Page.Start>", "<Page.End>", "<Job.End>"})
      if (text == tag) found.push_back(text);
  }
  return found;
}

sim::Bytes imagePattern(std::size_t size, unsigned char seed) {
  sim::Bytes bytes(size);
  // i * 7 alone would repeat every 256 bytes; i >> 8 shifts each further block by one, so missing
  // or swapped blocks show. With seed 1, byte 0 is 1, byte 1 is 8 and byte 256 is 2 (1794 modulo
  // 256). The pattern repeats after 65536 bytes.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7 + (i >> 8));
  return bytes;
}

}  // namespace usb1_testing
