// The USB transport end to end: the service library PNQTserv loaded by name,
// as the communication server loads it, with "Transports\Local" naming the
// plug-in PNQTusb1 for "USB1", finds simulated printers of both generations
// through the plug-in's discovery and prints to them through its
// connections, with alerts, true end of job, the NUL flush of a cancel and
// a printer that goes away and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "export/Common/QmxSettings.h"
#include "service/api/QmxApi.h"
#include "service/model/settings/PropertyKeys.h"
#include "sim/SimDevice.h"
#include "transports/usb1/e2e/LoadedService.h"

namespace {

using namespace std::chrono_literals;

constexpr DWORD kClient = 7;
// What a print driver puts at the end of a job's data.
const std::vector<unsigned char> kEndOfJobMarker = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};
constexpr auto kBound = 30s;

using usb1_e2e::printerHandle;

// What the library's callbacks told the client.
class Recorder {
 public:
  static Recorder& instance() {
    static Recorder recorder;
    return recorder;
  }
  void add(std::vector<unsigned char> bytes) {
    std::lock_guard guard(mutex);
    alerts.push_back(std::move(bytes));
    changed.notify_all();
  }
  bool waitForPrefix(const std::vector<unsigned char>& prefix) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kBound, [&] {
      return std::any_of(alerts.begin(), alerts.end(), [&](const auto& alert) {
        return alert.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), alert.begin());
      });
    });
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::vector<unsigned char>> alerts;
};

void recordAlert(DWORD, const unsigned char* bytes, DWORD length, DWORD) {
  Recorder::instance().add(std::vector<unsigned char>(bytes, bytes + length));
}

std::vector<DWORD> enumerated;
void recordPrinter(DWORD, DWORD handle) { enumerated.push_back(handle); }

sim::Config printerConfig(sim::Generation generation, std::uint32_t port, const std::string& serial) {
  sim::Config config;
  config.printer = generation;
  config.scanner = sim::Generation::None;
  config.hid = false;
  config.identity.portNumber = port;
  config.identity.serialNumber = serial;
  return config;
}

std::vector<unsigned char> pattern(std::size_t size, unsigned char start) {
  std::vector<unsigned char> bytes(size);
  std::iota(bytes.begin(), bytes.end(), start);
  return bytes;
}

class UsbThroughLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(lib.handle, nullptr);
    usb1_e2e::useUsbTransport({"CpdPrinter", "BpdPrinter"});
    QmxSettings settings;
    // The true end of job is polled every 100 ms.
    ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 100, 0));
    cpd = std::make_unique<sim::SimDevice>(printerConfig(sim::Generation::Cpd, 1, "CPD0001"));
    bpd = std::make_unique<sim::SimDevice>(printerConfig(sim::Generation::Bpd, 2, "BPD0002"));
    ASSERT_EQ(cpd->plugIn(), 0u);
    ASSERT_EQ(bpd->plugIn(), 0u);
    ASSERT_EQ(QMX(QmxInitialize)(), 0u);
  }

  void TearDown() override {
    EXPECT_EQ(QMX(QmxUninitialize)(), 0u);
    cpd.reset();
    bpd.reset();
  }

  void discover() {
    ASSERT_EQ(QMX(QmxDiscovery)(kClient, "USB1", ""), 0u);
    enumerated.clear();
    ASSERT_EQ(QMX(QmxEnumPrinters)(kClient, "USB1", nullptr, recordPrinter), 0u);
    std::sort(enumerated.begin(), enumerated.end());
  }

  std::string stringOf(DWORD handle, const char* key) {
    char buffer[512] = {};
    DWORD needed = 0;
    EXPECT_EQ(QMX(QmxGetStringPrinter)(kClient, handle, key, buffer, sizeof buffer, &needed), 0u) << key;
    return buffer;
  }

  // A whole job: open, start, the writes and the end-of-job marker, end
  // (true end of job), close; the bytes that went to the printer.
  std::vector<unsigned char> printJob(DWORD handle, const std::vector<std::size_t>& sizes) {
    std::vector<unsigned char> job;
    EXPECT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
    EXPECT_EQ(QMX(QmxStartJobPrinter)(kClient, handle, 12, "queue", "host", "job", "user"), 0u);
    unsigned char start = 1;
    for (std::size_t size : sizes) {
      const auto piece = pattern(size, start++);
      DWORD written = 0;
      EXPECT_EQ(QMX(QmxWritePrinter)(kClient, handle, piece.data(), static_cast<DWORD>(size), &written), 0u);
      EXPECT_EQ(written, size);
      job.insert(job.end(), piece.begin(), piece.end());
    }
    DWORD written = 0;
    EXPECT_EQ(QMX(QmxWritePrinter)(kClient, handle, kEndOfJobMarker.data(), static_cast<DWORD>(kEndOfJobMarker.size()),
                                   &written),
              0u);
    job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
    EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, handle), 0u);
    EXPECT_EQ(QMX(QmxClosePrinter)(kClient, handle), 0u);
    return job;
  }

  static bool received(sim::SimDevice& device, std::size_t bytes) {
    return device.waitUntil([bytes](const sim::SimDevice& d) { return d.count("printBytes") >= bytes; }, kBound);
  }

  // Writes go out unacknowledged: the device counts a closing connection's
  // read break as it arrives, which may be after the close has returned.
  static bool readBreaksReach(sim::SimDevice& device, std::size_t count) {
    return device.waitUntil([count](const sim::SimDevice& d) { return d.count("readBreaks") >= count; }, kBound);
  }

  usb1_e2e::LoadedService lib;
  std::unique_ptr<sim::SimDevice> cpd;
  std::unique_ptr<sim::SimDevice> bpd;
};

TEST_F(UsbThroughLibraryTest, DiscoveryFindsAPrinterOfEachGeneration) {
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{printerHandle(1), printerHandle(2)}));
  EXPECT_EQ(stringOf(printerHandle(1), PropertyKey::Portname), "USB001");
  EXPECT_EQ(stringOf(printerHandle(1), PropertyKey::Device), "CpdPrinter");
  EXPECT_EQ(stringOf(printerHandle(1), PropertyKey::SerialNumber), "CPD0001");
  EXPECT_EQ(stringOf(printerHandle(2), PropertyKey::Portname), "USB002");
  EXPECT_EQ(stringOf(printerHandle(2), PropertyKey::Device), "BpdPrinter");
  EXPECT_EQ(stringOf(printerHandle(2), PropertyKey::SerialNumber), "BPD0002");
  EXPECT_EQ(stringOf(printerHandle(2), PropertyKey::Transport), "USB1");
}

TEST_F(UsbThroughLibraryTest, ACpdJobArrivesWholeAndEndsTruly) {
  discover();
  cpd->setJobsPending(2);
  // Discovery asked the printer for its serial number on a connection of its own.
  ASSERT_TRUE(readBreaksReach(*cpd, 1));
  const std::size_t closesBefore = cpd->count("readBreaks");
  const auto start = std::chrono::steady_clock::now();
  const auto job = printJob(printerHandle(1), {1, 17, 4096, 65536, 100000, 3});
  ASSERT_TRUE(received(*cpd, job.size()));
  EXPECT_EQ(cpd->printData(), job);
  EXPECT_EQ(cpd->count("jobs"), 1u);
  EXPECT_EQ(cpd->count("nulBlocks"), 0u);
  // The job's connection was opened once and closed once.
  EXPECT_TRUE(readBreaksReach(*cpd, closesBefore + 1));
  EXPECT_EQ(cpd->count("readBreaks"), closesBefore + 1);
  // Polling the true end of job (two "not yet" answers) takes no waits of the transport's.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST_F(UsbThroughLibraryTest, ABpdJobGoesWrappedAndARefusedPacketIsSentAgain) {
  discover();
  bpd->refuseWrappedPackets(1);
  const auto job = printJob(printerHandle(2), {10, 5000, 70000});
  ASSERT_TRUE(received(*bpd, job.size()));
  const auto data = bpd->printData();
  // The Bpd print road may add its own packets after the job's data.
  ASSERT_GE(data.size(), job.size());
  EXPECT_TRUE(std::equal(job.begin(), job.end(), data.begin()));
  EXPECT_EQ(bpd->count("refusedPackets"), 1u);
  EXPECT_GT(bpd->count("wrappedPackets"), 1u);
}

TEST_F(UsbThroughLibraryTest, ManyPrintersPrintAtOnce) {
  std::vector<std::unique_ptr<sim::SimDevice>> more;
  for (std::uint32_t port = 3; port <= 6; ++port) {
    more.push_back(
        std::make_unique<sim::SimDevice>(printerConfig(sim::Generation::Cpd, port, "CPD000" + std::to_string(port))));
    ASSERT_EQ(more.back()->plugIn(), 0u);
  }
  discover();
  ASSERT_EQ(enumerated.size(), 6u);
  std::vector<std::vector<unsigned char>> jobs(more.size());
  std::vector<std::thread> clients;
  for (std::size_t i = 0; i < more.size(); ++i)
    clients.emplace_back([&, i] {
      jobs[i] = printJob(printerHandle(static_cast<std::uint32_t>(i + 3)), {70000, 5000 + i});
    });
  for (auto& client : clients) client.join();
  for (std::size_t i = 0; i < more.size(); ++i) {
    ASSERT_TRUE(received(*more[i], jobs[i].size())) << i;
    EXPECT_EQ(more[i]->printData(), jobs[i]) << i;
  }
}

TEST_F(UsbThroughLibraryTest, ASlowPrinterIsWaitedForAndASilentOneFailsTheRequest) {
  discover();
  const DWORD handle = printerHandle(1);
  sim::NpaRule slow;
  slow.prefix = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00};
  slow.keepWaiting = 3;
  slow.delay = 300ms;
  slow.times = 1;
  cpd->addNpaRule(slow);
  const auto job = printJob(handle, {1000});
  ASSERT_TRUE(received(*cpd, job.size()));
  EXPECT_EQ(cpd->count("jobs"), 1u);

  sim::NpaRule silent;
  silent.prefix = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00};
  silent.action = sim::NpaRule::Action::Drop;
  cpd->clearNpaRules();
  cpd->addNpaRule(silent);
  ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(QMX(QmxStartJobPrinter)(kClient, handle, 13, "queue", "host", "job", "user"), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, handle), 0u);
}

TEST_F(UsbThroughLibraryTest, AlertsReachRegisteredClients) {
  discover();
  const DWORD handle = printerHandle(1);
  ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxRegisterForAlertsPrinter)(kClient, handle, 0xFFFFFFFF, recordAlert), 0u);
  const auto alert = sim::npa::statusAlert(3, 0x0102);
  cpd->sendOnPrinterPipe(alert);
  EXPECT_TRUE(Recorder::instance().waitForPrefix(std::vector<unsigned char>(alert.begin(), alert.begin() + 8)));
  EXPECT_EQ(QMX(QmxUnregisterForAlertsPrinter)(kClient, handle), 0u);
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, handle), 0u);
}

TEST_F(UsbThroughLibraryTest, ACancelFlushesThePrinterWithNulBlocks) {
  discover();
  const DWORD handle = printerHandle(1);
  cpd->setCancelAcknowledgeAfter(1);
  ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxStartJobPrinter)(kClient, handle, 12, "queue", "host", "job", "user"), 0u);
  const auto piece = pattern(50000, 9);
  DWORD written = 0;
  ASSERT_EQ(QMX(QmxWritePrinter)(kClient, handle, piece.data(), static_cast<DWORD>(piece.size()), &written), 0u);
  EXPECT_EQ(QMX(QmxCancelJobPrinter)(kClient, handle), 0u);
  // The job's end flushes the printer until it acknowledges the cancel.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, handle), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_GE(cpd->count("nulBlocks"), 1u);
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, handle), 0u);
}

TEST_F(UsbThroughLibraryTest, APrinterBackUnderANewPathIsFollowed) {
  discover();
  const DWORD handle = printerHandle(1);
  const std::string old = stringOf(handle, PropertyKey::DevicePath);
  ASSERT_EQ(old, cpd->path(sim::InterfaceKind::Printer));
  ASSERT_EQ(cpd->replug(true), 0u);
  ASSERT_NE(cpd->path(sim::InterfaceKind::Printer), old);
  // The stored record names the old path; the connection is made on the new
  // one, which the printer's record takes first.
  const auto job = printJob(handle, {4096, 10});
  ASSERT_TRUE(received(*cpd, job.size()));
  EXPECT_EQ(cpd->printData(), job);
  EXPECT_EQ(stringOf(handle, PropertyKey::DevicePath), cpd->path(sim::InterfaceKind::Printer));
}

TEST_F(UsbThroughLibraryTest, APrinterUnpluggedMidJobFailsItsWritesAndIsFoundAgain) {
  discover();
  const DWORD handle = printerHandle(1);
  ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxStartJobPrinter)(kClient, handle, 12, "queue", "host", "job", "user"), 0u);
  // Away until the job has seen its writes fail, then back.
  cpd->disconnectAfterPrintBytes(30000);
  const auto piece = pattern(16384, 5);
  auto write = [&] {
    DWORD written = 0;
    const DWORD result =
        QMX(QmxWritePrinter)(kClient, handle, piece.data(), static_cast<DWORD>(piece.size()), &written);
    return result == 0 && written == piece.size();
  };
  // The job's writes fail while the printer is away (the service's queue
  // fills and refuses more).
  bool failed = false;
  for (int i = 0; i < 1000 && !failed; ++i) failed = !write();
  ASSERT_TRUE(failed);
  ASSERT_TRUE(cpd->waitUntil([](const sim::SimDevice& d) { return d.count("disconnects") == 1; }, kBound));
  ASSERT_EQ(cpd->plugIn(), 0u);
  // Back under its handle: the reader finds it again and data flows again.
  const std::size_t before = cpd->count("printBytes");
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (std::chrono::steady_clock::now() < deadline && cpd->count("printBytes") <= before) {
    write();
    cpd->waitUntil([before](const sim::SimDevice& d) { return d.count("printBytes") > before; }, 200ms);
  }
  EXPECT_GT(cpd->count("printBytes"), before);
  DWORD written = 0;
  QMX(QmxWritePrinter)(kClient, handle, kEndOfJobMarker.data(), static_cast<DWORD>(kEndOfJobMarker.size()), &written);
  // Data the service had taken was lost while the printer was away: the
  // job is no success, though the printer came back.
  EXPECT_NE(QMX(QmxEndJobPrinter)(kClient, handle), 0u);
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, handle), 0u);
}

}  // namespace
