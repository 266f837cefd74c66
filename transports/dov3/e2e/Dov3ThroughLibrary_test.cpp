// The DOV3 transport end to end through the service library: PNQTserv
// loaded by name, with "Transports\Network" naming the plug-in PNQThbn3 for
// "DOV3", finds a simulated all-in-one in a private network and prints to
// it, scans from it and hears its panel, while the device resets its print
// channel, goes off the network and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetNamespace.h"
#include "platform/net/testing/NetStage.h"
#include "service/api/QmxApi.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/testing/CallbackRecorder.h"
#include "service/testing/CpdScanStream.h"
#include "service/testing/LoadedService.h"
#include "sim/NetDevice.h"

namespace {

using namespace std::chrono_literals;
using service_testing::CpdStream;
using service_testing::Event;
using service_testing::LoadedService;
using service_testing::readCpdStream;
using service_testing::Recorder;
using service_testing::recordNotification;
using service_testing::recordReport;
using service_testing::recordScanData;
using platform::net::testing::ipv4;
using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

constexpr DWORD kClient = 7;
constexpr auto kBound = 30s;
const Bytes kEndOfJobMarker = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

#define QMX(name) lib->get<decltype(&name)>(#name)

std::size_t countEvents(const std::vector<Event>& events, const std::string& kind, DWORD type) {
  return static_cast<std::size_t>(
      std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind && e.type == type; }));
}

bool hasReport(const std::vector<Event>& events, const Bytes& report) {
  return std::any_of(events.begin(), events.end(),
                     [&](const Event& e) { return e.kind == "report" && e.bytes == report; });
}

std::vector<DWORD> enumerated;
void recordHandle(DWORD, DWORD handle) { enumerated.push_back(handle); }

Bytes pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + seed + i / 251) & 0xFF);
  // Print data, not an NPA packet, starts the piece.
  bytes[0] = 0x1B;
  return bytes;
}

// Runs the call on a thread of its own; its result and how long it took.
template <class Call>
std::future<std::pair<DWORD, Clock::duration>> timed(Call call) {
  return std::async(std::launch::async, [call] {
    const auto start = Clock::now();
    const DWORD result = call();
    return std::make_pair(result, Clock::now() - start);
  });
}

class Dov3ThroughLibraryTest : public ::testing::Test {
 protected:
  // The device behind the host's link, in a namespace of its own, so that
  // the link can be taken down between them.
  virtual bool deviceApart() const { return false; }

  // Starts the device where it lives; "" or why it cannot.
  std::string startDevice() {
    std::string why;
    if (!deviceApart()) return device->start();
    if (!network->inDevices([&] { why = device->start(); })) return "no devices' side";
    return why;
  }

  void SetUp() override {
    // The namespace first: the library's sockets and threads live in it.
    platform::net::testing::TestSubnet subnet{"t0", "10.7.0.1/24"};
    (deviceApart() ? subnet.apart : subnet.more).push_back("10.7.0.20");
    network = std::make_unique<platform::net::testing::NetNamespace>(
        std::vector<platform::net::testing::TestSubnet>{subnet});
    PNQT_REQUIRE_NAMESPACE(*network);
    sim::NetConfig config;
    config.address = ipv4("10.7.0.20");
    config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22};
    // The product's own model: a printer, a scanner and a panel.
    config.device.identity.vendorId = 0x0ABC;
    config.device.identity.productId = 0x0005;
    config.tickleInterval = 1000ms;
    device = std::make_unique<sim::NetDevice>(config);
    ASSERT_EQ(startDevice(), "");
    lib = std::make_unique<LoadedService>();
    ASSERT_NE(lib->handle, nullptr);
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Transports\\Network", "DOV3", "PNQThbn3.dll", 0));
    ASSERT_TRUE(settings.setLong("Runtime\\", "DefaultModelId", 0x0ABC0005, 0));
    for (const char* kind : {"CpdPrinter", "CpdScanner", "CpdHid"})
      ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", std::string("DOV3") + kind, 1, 0));
    ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 50, 0));
    // Panel reports come to a fixed port of the host.
    ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "HidUdpPort", 19411, 0));
    ASSERT_EQ(QMX(QmxInitialize)(), 0u);
    initialized = true;
    ASSERT_EQ(QMX(QmxDiscovery)(kClient, "DOV3", ""), 0u);
    printer = only(QMX(QmxEnumPrinters));
    scanner = only(QMX(QmxEnumScanners));
    hid = only(QMX(QmxEnumHids));
    ASSERT_NE(printer, 0u);
    ASSERT_NE(scanner, 0u);
    ASSERT_NE(hid, 0u);
  }

  void TearDown() override {
    if (initialized) {
      EXPECT_EQ(QMX(QmxUninitialize)(), 0u);
    }
    lib.reset();
    device.reset();
    network.reset();
    Recorder::instance().take();
  }

  // The one device the enumeration lists; 0 when it lists none or more.
  DWORD only(DWORD (*function)(DWORD, const char*, const char*, void (*)(DWORD, DWORD))) {
    enumerated.clear();
    EXPECT_EQ(function(kClient, "DOV3", nullptr, recordHandle), 0u);
    return enumerated.size() == 1 ? enumerated.front() : 0;
  }

  void startJob() {
    ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, printer), 0u);
    ASSERT_EQ(QMX(QmxRegisterForNotificationsPrinter)(kClient, printer, kPrinterNotification, recordNotification),
              0u);
    ASSERT_EQ(QMX(QmxStartJobPrinter)(kClient, printer, 21, "queue", "host", "job", "user"), 0u);
  }

  // Writes the whole buffer as a spooler does: what a call did not take
  // goes again in the next. False on an error or when no call takes more.
  bool writeAll(const Bytes& bytes) {
    std::size_t offset = 0;
    for (int calls = 0; offset < bytes.size() && calls < 100000; ++calls) {
      DWORD written = 0;
      const DWORD result = QMX(QmxWritePrinter)(kClient, printer, bytes.data() + offset,
                                                static_cast<DWORD>(bytes.size() - offset), &written);
      if (result != 0 || written == 0 || written > bytes.size() - offset) return false;
      offset += written;
    }
    return offset == bytes.size();
  }

  // A job of the given pieces and the end marker; the bytes it holds.
  Bytes writeJob(const std::vector<std::size_t>& sizes, unsigned seed) {
    Bytes job;
    for (std::size_t size : sizes) {
      const Bytes piece = pattern(size, seed++);
      EXPECT_TRUE(writeAll(piece)) << size;
      job.insert(job.end(), piece.begin(), piece.end());
    }
    EXPECT_TRUE(writeAll(kEndOfJobMarker));
    job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
    return job;
  }

  bool printed(std::size_t bytes, std::chrono::milliseconds bound = kBound) {
    return device->waitFor([&] { return device->printData().size() >= bytes; }, bound);
  }

  static bool trueEnds(const std::vector<Event>& events, std::size_t count) {
    return countEvents(events, "note", kPrinterNotification * 0x100 + kTrueEndOfJob) >= count;
  }

  // The scanner's version through an ESC exchange; empty when it failed.
  std::string cpdVersion() {
    const Bytes request = {0x1B, 0x53, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00};
    unsigned char reply[256] = {};
    DWORD length = 0;
    if (QMX(QmxExchangeDataScanner)(kClient, scanner, request.data(), static_cast<DWORD>(request.size()), reply,
                                    sizeof reply, &length) != 0 ||
        length < 8)
      return {};
    return std::string(reinterpret_cast<const char*>(reply) + 8, length - 8);
  }

  // One Cpd scan from scan go to the status packet; the stream the client got.
  CpdStream cpdScan() {
    Recorder::instance().take();
    EXPECT_EQ(QMX(QmxStartJobScanner)(kClient, scanner, ""), 0u);
    EXPECT_TRUE(Recorder::instance().waitFor(
        [](const std::vector<Event>& events) { return readCpdStream(events).statusPackets > 0; }));
    EXPECT_EQ(QMX(QmxEndJobScanner)(kClient, scanner), 0u);
    return readCpdStream(Recorder::instance().take());
  }

  std::unique_ptr<platform::net::testing::NetNamespace> network;
  std::unique_ptr<sim::NetDevice> device;
  std::unique_ptr<LoadedService> lib;
  bool initialized = false;
  DWORD printer = 0, scanner = 0, hid = 0;
};

TEST_F(Dov3ThroughLibraryTest, AJobArrivesWholeAndItsTrueEndIsReported) {
  startJob();
  const Bytes job = writeJob({1, 700, 4096, 70000, 300000}, 1);
  EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, printer), 0u);
  EXPECT_TRUE(Recorder::instance().waitFor([](const std::vector<Event>& events) { return trueEnds(events, 1); }));
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, printer), 0u);
  ASSERT_TRUE(printed(job.size()));
  const Bytes data = device->printData();
  EXPECT_EQ(data.size(), job.size());
  EXPECT_TRUE(data == job) << "the bytes differ from the job's";
  EXPECT_EQ(device->count("jobs"), 1u);
}

TEST_F(Dov3ThroughLibraryTest, ACpdScanArrivesWholeAfterAnEscExchange) {
  const Bytes image = pattern(700000, 3);
  device->setCpdScan(image, 16384);
  ASSERT_EQ(QMX(QmxOpenScanner)(kClient, scanner), 0u);
  ASSERT_EQ(QMX(QmxRegisterForAsyncDataScanner)(kClient, scanner, 1, recordScanData), 0u);
  EXPECT_EQ(cpdVersion(), "SIMSCAN 1.0");
  const CpdStream stream = cpdScan();
  EXPECT_TRUE(stream.wellFormed);
  EXPECT_EQ(stream.statusPackets, 1);
  EXPECT_TRUE(stream.image == image) << stream.image.size();
  // A second scan on the same connection.
  device->setCpdScan(pattern(20000, 9), 4096);
  EXPECT_TRUE(cpdScan().image == pattern(20000, 9));
  EXPECT_EQ(QMX(QmxUnregisterForAsyncDataScanner)(kClient, scanner), 0u);
  EXPECT_EQ(QMX(QmxCloseScanner)(kClient, scanner), 0u);
  EXPECT_EQ(device->count("scanJobs"), 2u);
}

TEST_F(Dov3ThroughLibraryTest, PanelReportsReachTheClient) {
  ASSERT_EQ(QMX(QmxOpenHid)(kClient, hid), 0u);
  ASSERT_EQ(QMX(QmxRegisterForNotificationsHid)(kClient, hid, recordNotification), 0u);
  ASSERT_EQ(QMX(QmxRegisterForReportsHid)(kClient, hid, recordReport), 0u);
  ASSERT_TRUE(device->waitFor([&] { return device->count("registrations") >= 1; }, kBound));
  const Bytes report = {0xA5, 0x00, 0x03, 0x40, 0x01, 0xF2};
  device->queueHidReport(report);
  ASSERT_TRUE(Recorder::instance().waitFor([&](const std::vector<Event>& events) { return hasReport(events, report); }));
  EXPECT_EQ(QMX(QmxUnregisterForReportsHid)(kClient, hid), 0u);
  EXPECT_EQ(QMX(QmxUnregisterForNotificationsHid)(kClient, hid), 0u);
  EXPECT_EQ(QMX(QmxCloseHid)(kClient, hid), 0u);
}

// A slow device takes the print stream in small pieces: the host's sends
// fill the buffers and go in parts, and every byte arrives once, in order.
TEST_F(Dov3ThroughLibraryTest, AJobToASlowDeviceArrivesWhole) {
  sim::NetFault fault;
  fault.readAtMost = 1500;
  fault.readPause = 1ms;
  device->setFault(fault);
  startJob();
  const Bytes job = writeJob({1, 700, 4096, 70000, 400000}, 7);
  EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, printer), 0u);
  EXPECT_TRUE(Recorder::instance().waitFor([](const std::vector<Event>& events) { return trueEnds(events, 1); }));
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, printer), 0u);
  ASSERT_TRUE(printed(job.size()));
  EXPECT_TRUE(device->printData() == job);
  std::size_t reads = 0;
  for (const sim::NetReceived& each : device->received()) reads += each.where == "tcp:print";
  EXPECT_GE(reads, job.size() / 1500) << "read in pieces";
}

// The device resets its print channel in the middle of a job: what the TCP
// stack had taken may be lost with it, so the job fails (a write or the
// end of the job says so, promptly) instead of ending as a success with a
// hole in it; the next job arrives whole on the recovered channel.
TEST_F(Dov3ThroughLibraryTest, AChannelResetMidJobFailsTheJobAndTheNextJobArrivesWhole) {
  sim::NetFault fault;
  fault.resetChannel = 1;
  fault.resetAfter = 200000;
  device->setFault(fault);
  startJob();
  bool failed = false;
  for (unsigned i = 0; i < 8 && !failed; ++i) {
    const Bytes piece = pattern(262144, i);
    DWORD written = 0;
    failed = QMX(QmxWritePrinter)(kClient, printer, piece.data(), static_cast<DWORD>(piece.size()), &written) != 0;
    if (failed) {
      EXPECT_EQ(written, 0u);
    }
  }
  // The session's recovery opens the channel again on a thread of its own;
  // the job's end and close come after it, since a close interrupts a
  // recovery still opening and leaves the channel closed.
  EXPECT_TRUE(device->waitFor([&] { return device->count("opens.print") >= 2; }, kBound))
      << "the channel was opened again after the reset";
  DWORD written = 0;
  QMX(QmxWritePrinter)(kClient, printer, kEndOfJobMarker.data(), static_cast<DWORD>(kEndOfJobMarker.size()), &written);
  auto end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, printer); });
  ASSERT_EQ(end.wait_for(kBound * 2), std::future_status::ready);
  const auto [ended, took] = end.get();
  EXPECT_TRUE(failed || ended != 0) << "the job lost data and must not end as a success";
  EXPECT_LT(took, 15s);
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, printer), 0u);
  EXPECT_EQ(device->count("opens.print"), 2u) << "the channel was opened once again after the reset";

  device->clearRecords();
  Recorder::instance().take();
  startJob();
  const Bytes job = writeJob({5000, 70000}, 40);
  EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, printer), 0u);
  EXPECT_TRUE(Recorder::instance().waitFor([](const std::vector<Event>& events) { return trueEnds(events, 1); }));
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, printer), 0u);
  ASSERT_TRUE(printed(job.size()));
  EXPECT_TRUE(device->printData() == job);
}

// The device goes off the network (its program stops) between jobs and in
// the middle of one, and comes back: the job it was gone for fails
// promptly, the printer tells its clients of the error state, and the next
// job arrives whole.
TEST_F(Dov3ThroughLibraryTest, ADeviceGoneMidJobFailsThatJobAndTheNextOneArrivesWhole) {
  startJob();
  Bytes first = writeJob({30000}, 1);
  EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, printer), 0u);
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, printer), 0u);
  ASSERT_TRUE(printed(first.size()));
  // Gone between jobs and back: the next job opens a fresh channel.
  device->stop();
  ASSERT_EQ(device->start(), "");
  device->clearRecords();
  startJob();
  const Bytes second = writeJob({1000, 64000}, 10);
  EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, printer), 0u);
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, printer), 0u);
  ASSERT_TRUE(printed(second.size()));
  EXPECT_TRUE(device->printData() == second);

  // Gone in the middle of a job, after the device read its start.
  device->clearRecords();
  Recorder::instance().take();
  startJob();
  const Bytes start = pattern(100000, 20);
  ASSERT_TRUE(writeAll(start));
  ASSERT_TRUE(printed(start.size()));
  device->stop();
  bool failed = false;
  for (unsigned i = 0; i < 20 && !failed; ++i) {
    const Bytes piece = pattern(65536, i);
    DWORD written = 0;
    failed = QMX(QmxWritePrinter)(kClient, printer, piece.data(), static_cast<DWORD>(piece.size()), &written) != 0;
  }
  auto end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, printer); });
  ASSERT_EQ(end.wait_for(kBound * 2), std::future_status::ready);
  const auto [ended, took] = end.get();
  EXPECT_TRUE(failed || ended != 0);
  EXPECT_LT(took, 15s);
  auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, printer); });
  ASSERT_EQ(close.wait_for(kBound * 2), std::future_status::ready);
  EXPECT_EQ(close.get().first, 0u);
  EXPECT_GE(countEvents(Recorder::instance().take(), "note", kPrinterNotification * 0x100 + kPrinterErrorState), 1u);

  // Back: the next job arrives whole.
  ASSERT_EQ(device->start(), "");
  device->clearRecords();
  startJob();
  const Bytes third = writeJob({70000, 3}, 30);
  EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, printer), 0u);
  EXPECT_TRUE(Recorder::instance().waitFor([](const std::vector<Event>& events) { return trueEnds(events, 1); }));
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, printer), 0u);
  ASSERT_TRUE(printed(third.size()));
  EXPECT_TRUE(device->printData() == third);
}

// The device drops the print channel and then takes each new connection
// without a word: the channel's recovery reopens it and waits for the
// device's acknowledgement (its own limit is 10 s, and it tries again after
// it). Closing the printer meanwhile, with or without a job under way (whose
// end the close sends to the device first), interrupts that wait and
// returns within the close's bound of 5 s; the printer opens again once the
// device answers.
TEST_F(Dov3ThroughLibraryTest, ClosingThePrinterWhileItsChannelIsRecoveredKeepsToTheBound) {
  for (bool job : {false, true}) {
    ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, printer), 0u);
    const std::size_t opens = device->count("opens.print");
    sim::NetFault fault;
    fault.noAck = true;
    if (job) {
      // The job start's bytes bring a reset of the channel.
      fault.resetChannel = 1;
      fault.resetAfter = 0;
      device->setFault(fault);
      QMX(QmxStartJobPrinter)(kClient, printer, 22, "queue", "host", "job", "user");
    } else {
      device->stop();
      device->setFault(fault);
      ASSERT_EQ(device->start(), "");
    }
    ASSERT_TRUE(device->waitFor([&] { return device->count("opens.print") > opens; }, kBound))
        << "the recovery reopens";
    auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, printer); });
    ASSERT_EQ(close.wait_for(kBound), std::future_status::ready);
    const auto [closed, took] = close.get();
    EXPECT_EQ(closed, 0u) << "job " << job;
    EXPECT_LT(took, 5s) << "job " << job;
    device->setFault({});
    ASSERT_EQ(QMX(QmxOpenPrinter)(kClient, printer), 0u);
    EXPECT_EQ(QMX(QmxClosePrinter)(kClient, printer), 0u);
  }
}

// The device goes off the network while the scanner and the panel are open
// and comes back. The scanner's channel is not recovered by itself: its
// requests fail while the device is away and after its return, until the
// client closes and opens the scanner again; then it scans whole. The
// panel's reports flow again once the device is back (it kept the host's
// registration), and a new open of the panel registers the host again.
TEST_F(Dov3ThroughLibraryTest, AfterTheDeviceWasAwayTheScannerIsOpenedAgainAndThePanelReportsFlow) {
  ASSERT_EQ(QMX(QmxOpenHid)(kClient, hid), 0u);
  ASSERT_EQ(QMX(QmxRegisterForReportsHid)(kClient, hid, recordReport), 0u);
  ASSERT_EQ(QMX(QmxOpenScanner)(kClient, scanner), 0u);
  ASSERT_EQ(QMX(QmxRegisterForAsyncDataScanner)(kClient, scanner, 1, recordScanData), 0u);
  EXPECT_EQ(cpdVersion(), "SIMSCAN 1.0");
  EXPECT_EQ(device->count("opens.hid"), 1u) << "the scanner opens the panel's channel";
  ASSERT_TRUE(device->waitFor([&] { return device->count("registrations") >= 1; }, kBound));

  device->stop();
  EXPECT_EQ(cpdVersion(), "");
  ASSERT_EQ(device->start(), "");
  EXPECT_EQ(cpdVersion(), "") << "the lost scanner channel stays lost";
  const Bytes report = {0xA5, 0x00, 0x03, 0x40, 0x01, 0xF3};
  device->queueHidReport(report);
  EXPECT_TRUE(
      Recorder::instance().waitFor([&](const std::vector<Event>& events) { return hasReport(events, report); }));

  // Closed (the lost channel may answer with the socket's error) and opened again.
  QMX(QmxCloseScanner)(kClient, scanner);
  ASSERT_EQ(QMX(QmxOpenScanner)(kClient, scanner), 0u);
  EXPECT_EQ(cpdVersion(), "SIMSCAN 1.0");
  device->setCpdScan(pattern(50000, 4), 16384);
  const CpdStream stream = cpdScan();
  EXPECT_EQ(stream.statusPackets, 1);
  EXPECT_TRUE(stream.image == pattern(50000, 4));
  EXPECT_EQ(QMX(QmxCloseScanner)(kClient, scanner), 0u);

  const std::size_t registrations = device->count("registrations");
  EXPECT_EQ(QMX(QmxCloseHid)(kClient, hid), 0u);
  ASSERT_EQ(QMX(QmxOpenHid)(kClient, hid), 0u);
  EXPECT_GT(device->count("registrations"), registrations);
  EXPECT_EQ(QMX(QmxCloseHid)(kClient, hid), 0u);
}

// How a job loses its device, and when: the job it hit fails promptly (a
// write, or its end, says so) instead of ending as a success, and the next
// job arrives whole once the device is back. A loss after the job's data
// all went, while the host polls the device for the job's true end, counts
// as well: the end-of-job marker the TCP stack took may never have reached
// the device, and an answer from a new channel or a restarted device is not
// that job's end. The device lives behind the host's link, so that the
// link can be taken down: a pulled cable gives no sign but silence, which
// the print channel's monitor takes for a loss after its silence limit
// (20 s of no tickle, checked every 5 s).
enum class Moment { MidJob, TrueEndPoll };
enum class Cut { Reset, Stop, LinkDown };

struct LossCase {
  const char* name;
  Moment moment;
  Cut cut;
};

std::ostream& operator<<(std::ostream& out, const LossCase& c) { return out << c.name; }

class Dov3JobLossTest : public Dov3ThroughLibraryTest, public ::testing::WithParamInterface<LossCase> {
 protected:
  bool deviceApart() const override { return true; }

  // The print channel's silence limit and check, the NPA reply time-out and
  // room for a loaded machine.
  static constexpr auto kSilentLossBound = 20s + 5s + 4s + 10s;

  static bool isJobsCompletedQuery(const Bytes& request) {
    return request.size() >= 6 && request[4] == 0x05 && request[5] == 0x02;
  }

  std::size_t jobsCompletedQueries() {
    const auto requests = device->npaRequests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), isJobsCompletedQuery));
  }

  // Cuts the device off; a reset comes with the next bytes of the print channel.
  void cut(Cut how) {
    switch (how) {
      case Cut::Reset: {
        sim::NetFault fault;
        fault.resetChannel = 1;
        fault.resetAfter = 0;
        device->setFault(fault);
        break;
      }
      case Cut::Stop: device->stop(); break;
      case Cut::LinkDown: ASSERT_EQ(network->setLinkUp("t0", false), ""); break;
    }
  }

  void bringBack(Cut how) {
    if (how == Cut::Stop && !device->running()) {
      ASSERT_EQ(startDevice(), "");
    }
    if (how == Cut::LinkDown) {
      ASSERT_EQ(network->setLinkUp("t0", true), "");
    }
  }
};

TEST_P(Dov3JobLossTest, TheJobItHitFailsPromptlyAndTheNextJobArrivesWhole) {
  const LossCase& c = GetParam();
  // A device that said it was gone is quicker: the end of the job then
  // waits at most for the flush of an unfinished job, with room for load.
  const auto bound = c.cut == Cut::LinkDown ? std::chrono::duration_cast<Clock::duration>(kSilentLossBound)
                                            : std::chrono::duration_cast<Clock::duration>(20s);
  bool failed = false;
  std::future<std::pair<DWORD, Clock::duration>> end;
  if (c.moment == Moment::MidJob) {
    startJob();
    const Bytes start = pattern(100000, 20);
    ASSERT_TRUE(writeAll(start));
    ASSERT_TRUE(printed(start.size()));
    cut(c.cut);
    for (unsigned i = 0; i < 20 && !failed; ++i) {
      const Bytes piece = pattern(65536, i);
      DWORD written = 0;
      failed = QMX(QmxWritePrinter)(kClient, printer, piece.data(), static_cast<DWORD>(piece.size()), &written) != 0;
    }
    DWORD written = 0;
    QMX(QmxWritePrinter)(kClient, printer, kEndOfJobMarker.data(), static_cast<DWORD>(kEndOfJobMarker.size()),
                         &written);
    end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, printer); });
  } else {
    // The device says "not yet" until told otherwise, so that the host
    // polls; once the channel is gone it would say "done".
    device->setJobsPending(1000000);
    startJob();
    const Bytes job = writeJob({30000}, 1);
    ASSERT_TRUE(printed(job.size()));
    end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, printer); });
    ASSERT_TRUE(device->waitFor([&] { return jobsCompletedQueries() >= 1; }, kBound)) << "the host polls";
    cut(c.cut);
    if (c.cut == Cut::Reset) {
      ASSERT_TRUE(device->waitFor([&] { return device->count("resets") >= 1; }, kBound));
    }
    // A restarted device (Stop) forgot the job; the others now say "done".
    if (c.cut == Cut::Stop) bringBack(c.cut);
    else device->setJobsPending(0);
  }
  ASSERT_EQ(end.wait_for(kBound * 2), std::future_status::ready);
  const auto [ended, took] = end.get();
  EXPECT_TRUE(failed || ended != 0) << "the job may have lost data and must not end as a success";
  EXPECT_LT(took, bound);
  bringBack(c.cut);
  auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, printer); });
  ASSERT_EQ(close.wait_for(kBound * 2), std::future_status::ready);

  // Back: the next job arrives whole, with its true end.
  device->setJobsPending(0);
  device->setFault({});
  device->clearRecords();
  Recorder::instance().take();
  startJob();
  const Bytes next = writeJob({70000, 3}, 30);
  EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, printer), 0u);
  EXPECT_TRUE(Recorder::instance().waitFor([](const std::vector<Event>& events) { return trueEnds(events, 1); }));
  EXPECT_EQ(QMX(QmxClosePrinter)(kClient, printer), 0u);
  ASSERT_TRUE(printed(next.size()));
  EXPECT_TRUE(device->printData() == next);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, Dov3JobLossTest,
    ::testing::Values(LossCase{"ResetMidJob", Moment::MidJob, Cut::Reset},
                      LossCase{"StopMidJob", Moment::MidJob, Cut::Stop},
                      LossCase{"LinkDownMidJob", Moment::MidJob, Cut::LinkDown},
                      LossCase{"ResetDuringTrueEndPoll", Moment::TrueEndPoll, Cut::Reset},
                      LossCase{"StopDuringTrueEndPoll", Moment::TrueEndPoll, Cut::Stop},
                      LossCase{"LinkDownDuringTrueEndPoll", Moment::TrueEndPoll, Cut::LinkDown}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

}  // namespace
