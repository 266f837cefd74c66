// Faults of the print road end to end: the service library PNQTserv, loaded
// by name, prints through the plug-in PNQTusb1 to a simulated Cpd or Bpd
// printer that takes only part of each write, or that goes away in the
// middle of a job, before or during its end command or while the true end
// of the job is polled.
// What was accepted reaches the device whole and once, and what did not
// reach it makes the job fail, promptly, instead of ending as a success.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

#include "export/Common/QmxSettings.h"
#include "platform/base/base.h"
#include "service/api/QmxApi.h"
#include "service/model/events/NotificationIds.h"
#include "sim/SimDevice.h"
#include "transports/usb1/e2e/LoadedService.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;
using usb1_e2e::printerHandle;

constexpr DWORD kClient = 9;
constexpr std::uint32_t kPort = 4;
constexpr auto kBound = 30s;
const Bytes kEndOfJobMarker = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};
const Bytes kJobsCompletedQuery = {0xA5, 0x00, 0x08, 0x50, 0x05, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01};

Bytes pattern(std::size_t size, unsigned char start) {
  Bytes bytes(size);
  std::iota(bytes.begin(), bytes.end(), start);
  return bytes;
}

bool startsWith(const Bytes& bytes, const Bytes& prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// The bytes from `offset` on are whole NPA packets, end to end: none was
// left cut short on the pipe.
bool wholePackets(const Bytes& bytes, std::size_t offset) {
  while (offset < bytes.size()) {
    if (bytes.size() - offset < 3 || bytes[offset] != 0xA5) return false;
    offset += 3 + ((std::size_t{bytes[offset + 1]} << 8) | bytes[offset + 2]);
  }
  return offset == bytes.size();
}

const Bytes kJobStart = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x00};
const Bytes kJobEndPrefix = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x01};

// The true-end-of-job notifications the client was given.
class TrueEnds {
 public:
  static TrueEnds& instance() {
    static TrueEnds ends;
    return ends;
  }
  void add() {
    std::lock_guard guard(mutex);
    ++count;
    changed.notify_all();
  }
  bool waitFor(int atLeast) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kBound, [&] { return count >= atLeast; });
  }
  int get() {
    std::lock_guard guard(mutex);
    return count;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
};

void recordNotification(DWORD, DWORD category, DWORD id, const unsigned char*, DWORD, DWORD) {
  if (category == kPrinterNotification && id == kTrueEndOfJob) TrueEnds::instance().add();
}

class UsbPrintFaultsTest : public ::testing::Test {
 protected:
  virtual sim::Generation generation() const { return sim::Generation::Cpd; }

  void SetUp() override {
    ASSERT_NE(lib.handle, nullptr);
    const bool bpd = generation() == sim::Generation::Bpd;
    usb1_e2e::useUsbTransport({bpd ? "BpdPrinter" : "CpdPrinter"});
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 50, 0));
    sim::Config config;
    config.printer = generation();
    config.scanner = sim::Generation::None;
    config.hid = false;
    config.identity.portNumber = kPort;
    config.identity.serialNumber = bpd ? "BPDFAULT04" : "CPDFAULT04";
    device = std::make_unique<sim::SimDevice>(config);
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_EQ(QMX(QmxInitialize)(), 0u);
  }

  void TearDown() override {
    EXPECT_EQ(QMX(QmxUninitialize)(), 0u);
    device.reset();
  }

  void discover() { ASSERT_EQ(QMX(QmxDiscovery)(kClient, "USB1", ""), 0u); }

  // The device takes at most this many bytes of each write on its print
  // pipe. The simulator decides at a pipe's open whether it answers the
  // writes on it, so a fault is in place before the host opens any.
  void takeAtMost(DWORD bytes) {
    sim::Fault fault;
    fault.writeTakes = bytes;
    device->setFault(sim::InterfaceKind::Printer, "\\PIPE00", fault);
  }

  void startJob() {
    ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
    ASSERT_EQ(QMX(QmxStartJobPrinter)(kClient, handle, 21, "queue", "host", "job", "user"), 0u);
  }

  // Writes the whole buffer as a spooler does: what a call did not take
  // goes again in the next. False on an error or when no call takes more.
  bool writeAll(const Bytes& bytes) {
    std::size_t offset = 0;
    for (int calls = 0; offset < bytes.size() && calls < 100000; ++calls) {
      DWORD written = 0;
      const DWORD result = QMX(QmxWritePrinter)(kClient, handle, bytes.data() + offset,
                                                static_cast<DWORD>(bytes.size() - offset), &written);
      if (result != 0 || written == 0 || written > bytes.size() - offset) return false;
      offset += written;
    }
    return offset == bytes.size();
  }

  void setFault(const sim::Fault& fault) { device->setFault(sim::InterfaceKind::Printer, "\\PIPE00", fault); }

  // The job's data goes through the service's writer queue (the default),
  // or straight to the printer on the caller's thread.
  static void useWriter(bool on) {
    QmxSettings settings;
    ASSERT_TRUE(settings.setLong("Settings\\", "CpdPrinterMwo", on ? 1 : 0, 0));
  }

  // Everything the printer's write pipe took, in order.
  Bytes printPipe() const {
    Bytes all;
    for (const sim::Received& r : device->received())
      if (r.kind == sim::InterfaceKind::Printer && platform::toUpperAscii(r.endPoint) == "\\PIPE00")
        all.insert(all.end(), r.bytes.begin(), r.bytes.end());
    return all;
  }

  bool received(std::size_t bytes, std::chrono::milliseconds bound = kBound) {
    return device->waitUntil([bytes](const sim::SimDevice& d) { return d.count("printBytes") >= bytes; }, bound);
  }

  // Runs the call on a thread of its own; its result and how long it took.
  template <class Call>
  static std::future<std::pair<DWORD, Clock::duration>> timed(Call call) {
    return std::async(std::launch::async, [call] {
      const auto start = Clock::now();
      const DWORD result = call();
      return std::make_pair(result, Clock::now() - start);
    });
  }

  usb1_e2e::LoadedService lib;
  std::unique_ptr<sim::SimDevice> device;
  const DWORD handle = printerHandle(kPort);
};

TEST_F(UsbPrintFaultsTest, APrinterThatTakesPartOfEachWriteGetsEveryByteInOrderOnce) {
  // The job's NPA exchanges go whole; its print data meets the fault.
  constexpr DWORD kAll = 0xFFFFFFFF;
  takeAtMost(kAll);
  discover();
  // Takes that leave a tail of the first write, of each write packet (4096)
  // and of the last piece of a large write, and takes of it all. The
  // writes: the first (written on the caller's thread), then queued ones of
  // more than one packet. A device that takes a byte a write answers every
  // byte on its own, a round trip each (slow under a sanitizer and under
  // load): it gets the least data that still crosses a packet.
  struct Case {
    DWORD take;
    std::vector<std::size_t> writes;
  };
  const std::vector<std::size_t> large = {3000, 9001, 70000};
  const Case cases[] = {{1, {3, 4099}},  {511, large},  {512, large},  {1000, large},
                        {2048, large},   {4095, large}, {4096, large}, {60000, large}};
  unsigned char start = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE("takes " + std::to_string(c.take));
    device->clearRecords();
    startJob();
    takeAtMost(c.take);
    Bytes job;
    for (const std::size_t size : c.writes) {
      const Bytes piece = pattern(size, start++);
      EXPECT_TRUE(writeAll(piece)) << size;
      job.insert(job.end(), piece.begin(), piece.end());
    }
    EXPECT_TRUE(writeAll(kEndOfJobMarker));
    job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
    // A lost tail never arrives: the bound only limits the wait of a failure.
    EXPECT_TRUE(received(job.size()));
    takeAtMost(kAll);
    EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, handle), 0u);
    EXPECT_EQ(QMX(QmxClosePrinter)(kClient, handle), 0u);
    const Bytes data = device->printData();
    EXPECT_EQ(data.size(), job.size());
    EXPECT_TRUE(data == job) << "the bytes differ from the job's";
    EXPECT_EQ(device->count("jobs"), 1u);
  }
}

TEST_F(UsbPrintFaultsTest, AJobWhoseQueuedDataNeverReachedThePrinterFailsAndClosesQuickly) {
  discover();
  startJob();
  // Gone for good once the first buffer is in: the service has taken the
  // job's later buffers into its queue by then.
  device->disconnectAfterPrintBytes(70000);
  Bytes job;
  for (unsigned char i = 0; i < 6; ++i) {
    const Bytes piece = pattern(65536, i);
    DWORD written = 0;
    QMX(QmxWritePrinter)(kClient, handle, piece.data(), static_cast<DWORD>(piece.size()), &written);
    job.insert(job.end(), piece.begin(), piece.end());
  }
  DWORD written = 0;
  QMX(QmxWritePrinter)(kClient, handle, kEndOfJobMarker.data(), static_cast<DWORD>(kEndOfJobMarker.size()), &written);
  job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());

  auto end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, handle); });
  ASSERT_EQ(end.wait_for(kBound * 3), std::future_status::ready);
  const auto [ended, endTook] = end.get();
  EXPECT_NE(ended, 0u);
  EXPECT_LT(endTook, 15s);
  EXPECT_LT(device->count("printBytes"), job.size());

  auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, handle); });
  ASSERT_EQ(close.wait_for(kBound * 3), std::future_status::ready);
  EXPECT_LT(close.get().second, 10s);
}

TEST_F(UsbPrintFaultsTest, APrinterGoneBeforeTheEndCommandFailsTheJobAndClosesQuickly) {
  discover();
  startJob();
  Bytes job = pattern(20000, 3);
  ASSERT_TRUE(writeAll(job));
  ASSERT_TRUE(writeAll(kEndOfJobMarker));
  job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
  ASSERT_TRUE(received(job.size()));
  device->unplug();

  auto end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, handle); });
  ASSERT_EQ(end.wait_for(kBound * 3), std::future_status::ready);
  const auto [ended, endTook] = end.get();
  EXPECT_NE(ended, 0u);
  EXPECT_LT(endTook, 15s);

  auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, handle); });
  ASSERT_EQ(close.wait_for(kBound * 3), std::future_status::ready);
  EXPECT_LT(close.get().second, 10s);
}

TEST_F(UsbPrintFaultsTest, AJobLeftOpenOnAGonePrinterIsEndedQuicklyByTheClose) {
  discover();
  startJob();
  const Bytes piece = pattern(20000, 5);
  ASSERT_TRUE(writeAll(piece));
  ASSERT_TRUE(received(piece.size()));
  device->unplug();
  // The client gives up on the job (as after a failed write) and closes:
  // the close ends the job for it.
  DWORD written = 0;
  QMX(QmxWritePrinter)(kClient, handle, piece.data(), static_cast<DWORD>(piece.size()), &written);
  auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, handle); });
  ASSERT_EQ(close.wait_for(kBound * 3), std::future_status::ready);
  EXPECT_LT(close.get().second, 10s);
}

TEST_F(UsbPrintFaultsTest, APrinterGoneWhileTheTrueEndIsPolledEndsThePollAtOnce) {
  QmxSettings settings;
  // Long enough to tell a poll that ends at the loss from one that runs out.
  ASSERT_TRUE(settings.setLong("Settings\\", "TeojDuration", 40000, 0));
  discover();
  ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxRegisterForNotificationsPrinter)(kClient, handle, 1, recordNotification), 0u);
  const int trueEndsBefore = TrueEnds::instance().get();
  ASSERT_EQ(QMX(QmxStartJobPrinter)(kClient, handle, 22, "queue", "host", "job", "user"), 0u);
  // The printer never reports the job done.
  device->setJobsPending(1000000);
  Bytes job = pattern(9000, 7);
  ASSERT_TRUE(writeAll(job));
  ASSERT_TRUE(writeAll(kEndOfJobMarker));
  job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
  ASSERT_TRUE(received(job.size()));

  auto end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, handle); });
  // The poll has begun: the printer has been asked once.
  ASSERT_TRUE(device->waitUntil(
      [](const sim::SimDevice& d) {
        for (const Bytes& request : d.npaRequests())
          if (request == kJobsCompletedQuery) return true;
        return false;
      },
      kBound));
  const auto lost = Clock::now();
  device->unplug();
  ASSERT_EQ(end.wait_for(kBound * 2), std::future_status::ready);
  EXPECT_NE(end.get().first, 0u);
  EXPECT_LT(Clock::now() - lost, 15s);
  // The clients still hear of the job's end.
  EXPECT_TRUE(TrueEnds::instance().waitFor(trueEndsBefore + 1));

  auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, handle); });
  ASSERT_EQ(close.wait_for(kBound * 3), std::future_status::ready);
  EXPECT_LT(close.get().second, 10s);
}

// The Bpd printer takes its print data wrapped in NPA packets that it
// accepts one by one, written on the caller's thread: a call's count is
// the print data of the packets the printer accepted.
class UsbBpdPrintFaultsTest : public UsbPrintFaultsTest {
 protected:
  sim::Generation generation() const override { return sim::Generation::Bpd; }

  // What the calls of one job told the client.
  struct Told {
    std::size_t written = 0;  // the counts of the writes, summed
    bool allTaken = true;     // every byte was taken by some write
    DWORD ended = 0;          // the end of the job
  };

  // Writes as a spooler does: what a call did not take goes again in the
  // next, also after a failed call (the job's error state takes it again),
  // until `tries` calls in a row took nothing.
  void write(const Bytes& bytes, Told& told, int tries = 3) {
    std::size_t offset = 0;
    for (int idle = 0; offset < bytes.size() && idle < tries;) {
      DWORD written = 0;
      QMX(QmxWritePrinter)(kClient, handle, bytes.data() + offset, static_cast<DWORD>(bytes.size() - offset),
                           &written);
      EXPECT_LE(written, bytes.size() - offset);
      written = static_cast<DWORD>(std::min<std::size_t>(written, bytes.size() - offset));
      offset += written;
      told.written += written;
      idle = written == 0 ? idle + 1 : 0;
    }
    if (offset < bytes.size()) told.allTaken = false;
  }

  void endJob(Told& told) {
    auto end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, handle); });
    ASSERT_EQ(end.wait_for(kBound * 3), std::future_status::ready);
    const auto [ended, took] = end.get();
    told.ended = ended;
    EXPECT_LT(took, 15s);
  }

  void closeQuickly() {
    auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, handle); });
    ASSERT_EQ(close.wait_for(kBound * 3), std::future_status::ready);
    EXPECT_LT(close.get().second, 10s);
  }

  // The device kept the job's bytes in order and once, or a first part of
  // them; the calls reported no more than it kept; a job reported done kept
  // all of them and reported all of them; a job that lost bytes failed.
  void expectPromises(const Bytes& job, const Told& told) {
    const Bytes data = device->printData();
    ASSERT_LE(data.size(), job.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), job.begin())) << "not the job's first " << data.size() << " bytes";
    EXPECT_LE(told.written, data.size());
    const bool done = told.allTaken && told.ended == 0;
    if (done) {
      EXPECT_EQ(data.size(), job.size());
      EXPECT_EQ(told.written, job.size());
    }
    if (data.size() < job.size()) {
      EXPECT_FALSE(done) << "a job that lost bytes was reported done";
    }
    EXPECT_GT(device->count("wrappedPackets"), 0u);
  }
};

// How many print bytes the printer takes before it goes for good.
class UsbBpdPrintLossTest : public UsbBpdPrintFaultsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(UsbBpdPrintLossTest, APrinterLostMidJobKeepsAFirstPartAndTheJobFails) {
  discover();
  startJob();
  device->disconnectAfterPrintBytes(GetParam());
  Told told;
  Bytes job;
  for (unsigned char i = 0; i < 3; ++i) {
    const Bytes piece = pattern(65536, i);
    write(piece, told);
    job.insert(job.end(), piece.begin(), piece.end());
  }
  write(kEndOfJobMarker, told);
  job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
  ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.count("disconnects") == 1; }, kBound));
  endJob(told);
  closeQuickly();
  expectPromises(job, told);
  EXPECT_LT(device->printData().size(), job.size());
  EXPECT_FALSE(told.allTaken);
  EXPECT_NE(told.ended, 0u);
}

// Within the first packet, at the end of the third (4091 bytes of print
// data each), within a packet of the second write.
INSTANTIATE_TEST_SUITE_P(ThreePlaces, UsbBpdPrintLossTest, ::testing::Values(1000, 3 * 4091, 100000));

// When the printer goes at the job's end: after the last data, before the
// end command; or while the end command waits for its answer.
enum class EndLoss { BeforeTheEndCommand, DuringTheEndCommand };

class UsbBpdPrintEndLossTest : public UsbBpdPrintFaultsTest, public ::testing::WithParamInterface<EndLoss> {};

TEST_P(UsbBpdPrintEndLossTest, AJobWhoseEndNeverReachedThePrinterFails) {
  discover();
  startJob();
  const Bytes kJobEndPrefix = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x01};
  if (GetParam() == EndLoss::DuringTheEndCommand) {
    // The printer never answers the end command: it goes meanwhile.
    sim::NpaRule silent;
    silent.prefix = kJobEndPrefix;
    silent.action = sim::NpaRule::Action::Drop;
    device->addNpaRule(silent);
  }
  Told told;
  Bytes job = pattern(20000, 3);
  write(job, told);
  write(kEndOfJobMarker, told);
  job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
  ASSERT_TRUE(told.allTaken);
  ASSERT_TRUE(received(job.size()));
  if (GetParam() == EndLoss::BeforeTheEndCommand) {
    device->unplug();
    endJob(told);
  } else {
    auto end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, handle); });
    ASSERT_TRUE(device->waitUntil(
        [&](const sim::SimDevice& d) {
          for (const Bytes& request : d.npaRequests())
            if (request.size() >= kJobEndPrefix.size() &&
                std::equal(kJobEndPrefix.begin(), kJobEndPrefix.end(), request.begin()))
              return true;
          return false;
        },
        kBound));
    device->unplug();
    ASSERT_EQ(end.wait_for(kBound * 3), std::future_status::ready);
    const auto [result, took] = end.get();
    told.ended = result;
    EXPECT_LT(took, 15s);
  }
  closeQuickly();
  expectPromises(job, told);
  EXPECT_EQ(device->printData(), job);
  EXPECT_EQ(told.written, job.size());
  // Its end was never confirmed by the printer.
  EXPECT_NE(told.ended, 0u);
}

INSTANTIATE_TEST_SUITE_P(TwoMoments, UsbBpdPrintEndLossTest,
                         ::testing::Values(EndLoss::BeforeTheEndCommand, EndLoss::DuringTheEndCommand),
                         [](const ::testing::TestParamInfo<EndLoss>& info) {
                           return info.param == EndLoss::BeforeTheEndCommand ? "BeforeTheEndCommand"
                                                                              : "DuringTheEndCommand";
                         });

// Faults in the middle of a job: the device goes (for good, or coming back
// later), or fails every write from some point on. The client gives up
// what a call did not take and goes on, as a spooler that aborts a
// document's pages; the job then has a hole and must end failed.
enum class MidJob { Gone, GoneAndBack, WriteError };

struct MidJobCase {
  const char* name;
  bool writer;
  MidJob fault;
  DWORD error = 0;
};

class UsbPrintMidJobTest : public UsbPrintFaultsTest, public ::testing::WithParamInterface<MidJobCase> {};

TEST_P(UsbPrintMidJobTest, WhatArrivedIsWhatWasSentAndTheJobFails) {
  const MidJobCase& c = GetParam();
  useWriter(c.writer);
  // Writes are answered by the device, so that a write counts only what it took.
  takeAtMost(0xFFFFFFFF);
  discover();
  startJob();
  constexpr std::size_t kLossAt = 40000;
  if (c.fault == MidJob::Gone) device->disconnectAfterPrintBytes(kLossAt);
  if (c.fault == MidJob::GoneAndBack) device->disconnectAfterPrintBytes(kLossAt, 300ms);

  std::vector<Bytes> pieces;
  Bytes reported;  // the bytes the calls said were written, in order
  std::size_t firstAfterLoss = 0;
  bool refused = false;
  auto write = [&](const Bytes& piece) {
    pieces.push_back(piece);
    DWORD written = 0;
    const DWORD result =
        QMX(QmxWritePrinter)(kClient, handle, piece.data(), static_cast<DWORD>(piece.size()), &written);
    EXPECT_LE(written, piece.size());
    reported.insert(reported.end(), piece.begin(), piece.begin() + std::min<std::size_t>(written, piece.size()));
    if (result != 0) refused = true;
  };
  unsigned char start = 1;
  for (int i = 0; i < 8 && !refused; ++i) {
    if (c.fault == MidJob::WriteError && i == 3) {
      sim::Fault fault;
      fault.writeError = c.error;
      setFault(fault);
    }
    write(pattern(16384, start));
    start += 37;
  }
  // A call has failed (at once, or for queued data that was lost).
  for (int i = 0; i < 200 && !refused; ++i) write(pattern(16384, start));
  ASSERT_TRUE(refused);
  if (c.fault == MidJob::GoneAndBack) {
    ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.count("plugIns") >= 2; }, kBound));
    // Back under its handle: data flows again once the connection finds it.
    firstAfterLoss = pieces.size();
    const std::size_t before = device->count("printBytes");
    const auto deadline = Clock::now() + kBound;
    for (int i = 0; i < 20 && Clock::now() < deadline; ++i) {
      write(pattern(5000, start));
      start += 37;
      if (device->waitUntil([before](const sim::SimDevice& d) { return d.count("printBytes") > before; }, 200ms)) break;
    }
  }
  write(kEndOfJobMarker);

  auto end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, handle); });
  ASSERT_EQ(end.wait_for(kBound * 3), std::future_status::ready);
  // The job lost data: it is no success.
  EXPECT_NE(end.get().first, 0u);
  auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, handle); });
  ASSERT_EQ(close.wait_for(kBound * 3), std::future_status::ready);

  const Bytes kept = device->printData();
  Bytes offered;
  for (const Bytes& piece : pieces) offered.insert(offered.end(), piece.begin(), piece.end());
  if (!c.writer) {
    // Each call said exactly what the device took: nothing more, nothing less.
    EXPECT_EQ(kept.size(), reported.size());
    EXPECT_TRUE(kept == reported) << "the device kept other bytes than the calls reported";
    return;
  }
  // Queued data is reported as taken when queued; what of it was lost fails
  // the job (above). What arrived is the job's data in order, once: a prefix,
  // then (after a comeback) later pieces, whole and in order.
  const std::size_t common =
      std::mismatch(kept.begin(), kept.end(), offered.begin(), offered.end()).first - kept.begin();
  if (c.fault != MidJob::WriteError) {
    EXPECT_GE(common, kLossAt);
  }
  std::size_t at = common;
  for (std::size_t i = firstAfterLoss; i < pieces.size() && firstAfterLoss > 0; ++i)
    if (startsWith(Bytes(kept.begin() + at, kept.end()), pieces[i])) at += pieces[i].size();
  EXPECT_EQ(at, kept.size()) << "bytes the job did not send in that order";
  if (c.fault == MidJob::GoneAndBack) {
    EXPECT_GT(at, common) << "nothing arrived after the comeback";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UsbPrintMidJobTest,
    ::testing::Values(MidJobCase{"QueuedGone", true, MidJob::Gone},
                      MidJobCase{"QueuedGoneAndBack", true, MidJob::GoneAndBack},
                      MidJobCase{"QueuedWriteGenFailure", true, MidJob::WriteError, ERROR_GEN_FAILURE},
                      MidJobCase{"DirectGone", false, MidJob::Gone},
                      MidJobCase{"DirectWriteGenFailure", false, MidJob::WriteError, ERROR_GEN_FAILURE},
                      MidJobCase{"DirectWriteAccessDenied", false, MidJob::WriteError, ERROR_ACCESS_DENIED}),
    [](const ::testing::TestParamInfo<MidJobCase>& info) { return std::string(info.param.name); });

TEST_F(UsbPrintFaultsTest, ACommandWriteTheHostCancelsIsNotTakenAndFailsItsStep) {
  QmxSettings settings;
  // The host cancels a command write the device holds after this long.
  ASSERT_TRUE(settings.setLong("Usb1\\Settings\\", "NpaWriteTimeout", 300, 0));
  discover();
  sim::Fault stall;
  stall.stallWrites = true;

  // The job start is held and cancelled: no job began.
  setFault(stall);
  ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
  EXPECT_NE(QMX(QmxStartJobPrinter)(kClient, handle, 31, "queue", "host", "job", "user"), 0u);
  auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, handle); });
  ASSERT_EQ(close.wait_for(kBound * 3), std::future_status::ready);
  // Held writes would be taken now: the cancelled ones are gone.
  device->clearFaults();
  EXPECT_EQ(device->count("jobs"), 0u);
  EXPECT_EQ(device->count("printBytes"), 0u);

  // The job's data goes whole; its end command is held and cancelled.
  device->clearRecords();
  takeAtMost(0xFFFFFFFF);
  startJob();
  Bytes job = pattern(20000, 9);
  ASSERT_TRUE(writeAll(job));
  ASSERT_TRUE(writeAll(kEndOfJobMarker));
  job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
  ASSERT_TRUE(received(job.size()));
  setFault(stall);
  auto end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, handle); });
  ASSERT_EQ(end.wait_for(kBound * 3), std::future_status::ready);
  EXPECT_NE(end.get().first, 0u);
  auto closeAgain = timed([&] { return QMX(QmxClosePrinter)(kClient, handle); });
  ASSERT_EQ(closeAgain.wait_for(kBound * 3), std::future_status::ready);
  device->clearFaults();
  EXPECT_TRUE(device->printData() == job);
  for (const Bytes& request : device->npaRequests()) EXPECT_FALSE(startsWith(request, kJobEndPrefix));
}

// A device that takes at most N bytes of each write, from the job's open on:
// the job's commands are cut as its data is. Whatever the outcome, the pipe
// carries whole packets and the job's data exactly once, the calls report
// what went, and a job ends as a success only when the device heard its end.
class UsbPrintSplitTest : public UsbPrintFaultsTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(UsbPrintSplitTest, CommandsAndDataGoWholeInPieces) {
  QmxSettings settings;
  // The true end is polled briefly: a split poll cannot be answered.
  ASSERT_TRUE(settings.setLong("Settings\\", "TeojDuration", 500, 0));
  discover();
  // Discovery's own connection has closed (its read break is in).
  ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.count("readBreaks") >= 1; }, kBound));
  device->clearRecords();
  takeAtMost(GetParam());
  ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
  const DWORD started = QMX(QmxStartJobPrinter)(kClient, handle, 41, "queue", "host", "job", "user");
  Bytes job = pattern(300, 11);
  job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
  DWORD ended = 1;
  if (started == 0) {
    EXPECT_TRUE(writeAll(job));
    auto end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, handle); });
    ASSERT_EQ(end.wait_for(kBound * 3), std::future_status::ready);
    ended = end.get().first;
  }
  auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, handle); });
  ASSERT_EQ(close.wait_for(kBound * 3), std::future_status::ready);
  device->clearFaults();

  const Bytes pipe = printPipe();
  ASSERT_TRUE(startsWith(pipe, kJobStart)) << "the job start was cut short";
  std::size_t offset = kJobStart.size();
  if (started == 0) {
    ASSERT_TRUE(startsWith(Bytes(pipe.begin() + offset, pipe.end()), job)) << "the job's data differs";
    offset += job.size();
  }
  EXPECT_TRUE(wholePackets(pipe, offset))
      << "a command was left cut short" << ::testing::PrintToString(Bytes(pipe.begin() + offset, pipe.end()));
  // A job reported done had its end heard by the device.
  if (ended == 0) {
    const auto requests = device->npaRequests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const Bytes& request) { return startsWith(request, kJobEndPrefix); }));
  }
}

INSTANTIATE_TEST_SUITE_P(Takes, UsbPrintSplitTest, ::testing::Range(DWORD{1}, DWORD{11}));

}  // namespace
