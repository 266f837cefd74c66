// The DAZ1 transport end to end: the service library PNQTserv loaded by
// name, as the communication server loads it, with "Transports\Network"
// naming the plug-in PNQThbn1 for "DAZ1", finds a simulated DAZ1 printer by
// broadcast in a private network and prints to it through the datagram
// protocol while datagrams are lost, repeated and reordered, while the
// device falls silent and the link is recovered, while it refuses or
// acknowledges late, and while it is lost for good in the middle or at the
// end of a job, and gives an unconfigured device an address of the host's
// network during discovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <numeric>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetNamespace.h"
#include "service/api/QmxApi.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/testing/LoadedService.h"
#include "sim/NetDevice.h"
#include "sim/NetPackets.h"
#include "sim/testing/NetPeer.h"
#include "transports/daz1/testing/SimDevices.h"

namespace {

using namespace std::chrono_literals;
using service_testing::LoadedService;

using Clock = std::chrono::steady_clock;

constexpr DWORD kClient = 7;
constexpr DWORD kFirstHandle = 0x4001;
const std::vector<unsigned char> kEndOfJobMarker = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

#define QMX(name) lib->get<decltype(&name)>(#name)

std::vector<DWORD> enumerated;
void recordPrinter(DWORD, DWORD handle) { enumerated.push_back(handle); }

std::vector<unsigned char> pattern(std::size_t size, unsigned char start) {
  std::vector<unsigned char> bytes(size);
  std::iota(bytes.begin(), bytes.end(), start);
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

bool isPrefix(const std::vector<unsigned char>& kept, const std::vector<unsigned char>& sent) {
  return kept.size() <= sent.size() && std::equal(kept.begin(), kept.end(), sent.begin());
}

class Daz1ThroughLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The namespace first: the library's sockets and threads live in it.
    stage = std::make_unique<sim::testing::Stage>(true);
    if (stage->skipped()) GTEST_SKIP() << stage->skip;
    ASSERT_TRUE(stage->failure.empty()) << stage->failure;
    startDevice(daz1::testing::simPrinter(stage->device, 0x22));
    if (HasFatalFailure()) return;
    loadService();
  }

  void startDevice(const sim::NetConfig& config) {
    device = std::make_unique<sim::NetDevice>(config);
    ASSERT_EQ(device->start(), "");
  }

  void loadService() {
    lib = std::make_unique<LoadedService>();
    ASSERT_NE(lib->handle, nullptr);
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Transports\\Network", "DAZ1", "PNQThbn1.dll", 0));
    ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 100, 0));
    ASSERT_EQ(QMX(QmxInitialize)(), 0u);
    initialized = true;
  }

  void TearDown() override {
    if (initialized) {
      EXPECT_EQ(QMX(QmxUninitialize)(), 0u);
    }
    lib.reset();
    device.reset();
    stage.reset();
    network.reset();
  }

  // How many session opens the device received, answered or not.
  std::size_t opensReceived() const {
    std::size_t opens = 0;
    for (const sim::NetReceived& each : device->received()) {
      sim::daz1::Frame frame;
      if (sim::daz1::parseFrame(each.bytes, frame) && frame.command == sim::daz1::kOpen) ++opens;
    }
    return opens;
  }

  void discover() {
    ASSERT_EQ(QMX(QmxDiscovery)(kClient, "DAZ1", ""), 0u);
    enumerated.clear();
    ASSERT_EQ(QMX(QmxEnumPrinters)(kClient, "DAZ1", nullptr, recordPrinter), 0u);
  }

  std::string stringOf(DWORD handle, const char* key) {
    char buffer[512] = {};
    DWORD needed = 0;
    EXPECT_EQ(QMX(QmxGetStringPrinter)(kClient, handle, key, buffer, sizeof buffer, &needed), 0u) << key;
    return buffer;
  }

  std::vector<unsigned char> printJob(DWORD handle, const std::vector<std::size_t>& sizes) {
    std::vector<unsigned char> job;
    startJob(handle);
    unsigned char start = 1;
    for (std::size_t size : sizes) writePiece(handle, size, start++, job);
    endJob(handle, job);
    return job;
  }

  void startJob(DWORD handle) {
    EXPECT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
    EXPECT_EQ(QMX(QmxStartJobPrinter)(kClient, handle, 12, "queue", "host", "job", "user"), 0u);
  }

  void writePiece(DWORD handle, std::size_t size, unsigned char start, std::vector<unsigned char>& job) {
    const auto piece = pattern(size, start);
    DWORD written = 0;
    EXPECT_EQ(QMX(QmxWritePrinter)(kClient, handle, piece.data(), static_cast<DWORD>(size), &written), 0u);
    EXPECT_EQ(written, size);
    job.insert(job.end(), piece.begin(), piece.end());
  }

  void endJob(DWORD handle, std::vector<unsigned char>& job) {
    DWORD written = 0;
    EXPECT_EQ(QMX(QmxWritePrinter)(kClient, handle, kEndOfJobMarker.data(), static_cast<DWORD>(kEndOfJobMarker.size()),
                                   &written),
              0u);
    job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
    EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, handle), 0u);
    EXPECT_EQ(QMX(QmxClosePrinter)(kClient, handle), 0u);
  }

  // One write of the piece, whatever it says: its result and the count it reported.
  std::pair<DWORD, DWORD> tryWrite(DWORD handle, const std::vector<unsigned char>& piece) {
    DWORD written = 0;
    const DWORD result =
        QMX(QmxWritePrinter)(kClient, handle, piece.data(), static_cast<DWORD>(piece.size()), &written);
    return {result, written};
  }

  std::unique_ptr<platform::net::testing::NetNamespace> network;
  std::unique_ptr<sim::testing::Stage> stage;
  std::unique_ptr<sim::NetDevice> device;
  std::unique_ptr<LoadedService> lib;
  bool initialized = false;
};

TEST_F(Daz1ThroughLibraryTest, DiscoveryByBroadcastFindsThePrinterUnderItsHandle) {
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  EXPECT_EQ(stringOf(kFirstHandle, PropertyKey::Transport), "DAZ1");
  EXPECT_EQ(stringOf(kFirstHandle, PropertyKey::Device), "CpdPrinter");
  EXPECT_EQ(stringOf(kFirstHandle, PropertyKey::Nickname), "SIMPRN");
  EXPECT_GE(device->count("discovers"), 1u);
}

TEST_F(Daz1ThroughLibraryTest, AJobArrivesWholeThroughLostRepeatedAndReorderedDatagrams) {
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  sim::NetFault fault;
  fault.drop = 1;
  fault.duplicate = 30;
  fault.reorder = 10;
  device->setFault(fault);
  const auto job = printJob(kFirstHandle, {1, 700, 4096, 30000});
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= job.size(); }, 60s));
  EXPECT_EQ(device->printData(), job);
  EXPECT_EQ(device->count("jobs"), 1u);
}

TEST_F(Daz1ThroughLibraryTest, SettingTheIpAddressPropertyMovesTheDevice) {
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  const LONG wanted = static_cast<LONG>(stage->spare);
  EXPECT_EQ(QMX(QmxSetLongPrinter)(kClient, kFirstHandle, PropertyKey::IpAddress, wanted), 0u);
  EXPECT_EQ(device->currentAddress(), stage->spare);
  EXPECT_EQ(device->count("configures"), 1u);
  // The printer answers at its new address: a job reaches it there.
  discover();
  const auto job = printJob(kFirstHandle, {500});
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= job.size(); }, 30s));
  EXPECT_EQ(device->printData(), job);
}

TEST_F(Daz1ThroughLibraryTest, AnAddressInUseIsRefused) {
  sim::NetConfig config;
  config.protocol = sim::NetProtocol::Daz1;
  config.address = stage->otherDevice;
  config.tcpPort = config.udpPort = config.probePort = config.hcpPort = config.hcp1Port = 0;
  config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33};
  sim::NetDevice other(config);
  ASSERT_EQ(other.start(), "");
  discover();
  ASSERT_EQ(enumerated.size(), 2u);
  EXPECT_EQ(QMX(QmxSetLongPrinter)(kClient, kFirstHandle, PropertyKey::IpAddress, static_cast<LONG>(stage->otherDevice)),
            1227u);
  EXPECT_EQ(device->count("configures") + other.count("configures"), 0u);
}

// Keep-alives unanswered for two intervals end the link; the session opens
// it again on its own, and the job goes on where it stood and arrives whole.
TEST_F(Daz1ThroughLibraryTest, AJobGoesOnWholeAfterTheKeepAlivesWereLostAndTheLinkRecovered) {
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  std::vector<unsigned char> job;
  startJob(kFirstHandle);
  writePiece(kFirstHandle, 3000, 1, job);
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= job.size(); }, 30s));
  const std::size_t opensBefore = opensReceived();
  const std::size_t keepAlivesBefore = device->count("keepAlives");
  ASSERT_TRUE(device->waitFor([&] { return device->count("keepAlives") > keepAlivesBefore; }, 30s))
      << "an idle open link is kept alive";
  sim::NetFault silent;
  silent.silent = true;
  device->setFault(silent);
  // The loss shows as the session's first attempt to open the link again.
  ASSERT_TRUE(device->waitFor([&] { return opensReceived() > opensBefore; }, 60s));
  device->setFault({});
  writePiece(kFirstHandle, 5000, 2, job);
  // The recovered link is kept alive again.
  const std::size_t keepAlivesAfter = device->count("keepAlives");
  EXPECT_TRUE(device->waitFor([&] { return device->count("keepAlives") > keepAlivesAfter; }, 30s));
  endJob(kFirstHandle, job);
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= job.size(); }, 60s));
  EXPECT_EQ(device->printData(), job);
}

// The device refuses frames (Nack) or acknowledges them late. A frame
// refused fewer times than the transport sends it, or acknowledged after
// it was sent again, is taken once: the job arrives whole, each write
// reporting all its bytes. A frame refused every time it goes fails its
// write, which reports no more than the device kept, a prefix of the job.
struct AnswerCase {
  const char* name;
  int nack;                         // refusals, set after the job's first piece
  std::chrono::milliseconds ackLate;
  bool fails;
  bool noAck = false;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c) { return out << c.name; }

// Job data is written through, not queued by the printer's writer: a
// queued write reports its bytes before they went and its failure only at
// a later write or the job's end, so only written through does each write's
// count say what the device took.
void writeThrough() {
  QmxSettings settings;
  ASSERT_TRUE(settings.setLong("Settings\\", "CpdPrinterMwo", 0, 0));
}

class Daz1AnswerFaultTest : public Daz1ThroughLibraryTest, public ::testing::WithParamInterface<AnswerCase> {
 protected:
  void SetUp() override {
    Daz1ThroughLibraryTest::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) writeThrough();
  }
};

TEST_P(Daz1AnswerFaultTest, TheJobArrivesWholeOrItsWriteFails) {
  const AnswerCase& c = GetParam();
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  // A flush after a failed write ends at its first block.
  device->setCancelAcknowledgeAfter(1);
  std::vector<unsigned char> job;
  startJob(kFirstHandle);
  writePiece(kFirstHandle, 700, 1, job);
  sim::NetFault fault;
  fault.nack = c.nack;
  fault.ackLate = c.ackLate;
  fault.noAck = c.noAck;
  device->setFault(fault);
  const auto piece = pattern(3000, 2);
  DWORD written = 0;
  auto write = timed([&] {
    const auto [code, count] = tryWrite(kFirstHandle, piece);
    written = count;
    return code;
  });
  std::vector<unsigned char> sent = job;
  sent.insert(sent.end(), piece.begin(), piece.end());
  if (write.wait_for(90s) != std::future_status::ready) {
    const auto kept = device->printData();
    ADD_FAILURE() << "the write did not end; the device kept " << kept.size() << " bytes of " << sent.size()
                  << (isPrefix(kept, sent) ? ", a prefix" : ", not a prefix of the job");
    // Answered again, the write ends and the test with it.
    device->setFault({});
  }
  const DWORD result = write.get().first;
  if (c.fails) {
    EXPECT_NE(result, 0u) << "a frame the device never acknowledged fails its write";
    const auto kept = device->printData();
    EXPECT_TRUE(isPrefix(kept, sent)) << kept.size() << " bytes kept";
    EXPECT_LE(job.size() + written, kept.size()) << "reported written beyond what the device kept";
    EXPECT_GE(kept.size(), job.size());
    if (c.nack > 0) {
      EXPECT_EQ(device->count("nacks"), static_cast<std::size_t>(c.nack));
    }
    device->setFault({});
    QMX(QmxEndJobPrinter)(kClient, kFirstHandle);
    EXPECT_EQ(QMX(QmxClosePrinter)(kClient, kFirstHandle), 0u);
    return;
  }
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(written, piece.size());
  job = sent;
  endJob(kFirstHandle, job);
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= job.size(); }, 60s));
  EXPECT_EQ(device->printData(), job);
  EXPECT_EQ(device->count("jobs"), 1u);
  if (c.nack > 0) {
    EXPECT_EQ(device->count("nacks"), static_cast<std::size_t>(c.nack));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, Daz1AnswerFaultTest,
                         ::testing::Values(AnswerCase{"RefusedOnceThenTaken", 1, 0ms, false},
                                           AnswerCase{"RefusedTwiceThenTaken", 2, 0ms, false},
                                           AnswerCase{"AcknowledgedLate", 0, 1500ms, false},
                                           AnswerCase{"RefusedEveryTime", 3, 0ms, true}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// How a job loses its device for good, and when: in the middle of its data
// (the device stops, falls silent, or its link goes down, and stays away
// past the transport's wait for the link), or after its data all went,
// while the host polls the device for the job's true end. The job it hit
// fails: a write, or the end of the job, says so; what the device kept is a
// prefix of the job and no write reported more; and once the device is back
// the next job arrives whole. The device lives behind the host's link, so
// that the link can be taken down.
enum class Moment { MidJob, TrueEndPoll };
enum class Cut { Stop, Silent, LinkDown };

struct LossCase {
  const char* name;
  Moment moment;
  Cut cut;
};

std::ostream& operator<<(std::ostream& out, const LossCase& c) { return out << c.name; }

class Daz1JobLossTest : public Daz1ThroughLibraryTest, public ::testing::WithParamInterface<LossCase> {
 protected:
  // Three sends of a frame unanswered (4 s each), the wait for the link
  // (30 s), and room for a loaded machine.
  static constexpr auto kLossBound = 3 * 4s + 30s + 20s;

  void SetUp() override {
    network = std::make_unique<platform::net::testing::NetNamespace>(
        std::vector<platform::net::testing::TestSubnet>{{"t0", "10.6.0.1/24", {}, true, {}, {}, {}, {"10.6.0.20"}}});
    PNQT_REQUIRE_NAMESPACE(*network);
    device = std::make_unique<sim::NetDevice>(daz1::testing::simPrinter(sim::testing::ipv4("10.6.0.20"), 0x22));
    ASSERT_EQ(startApart(), "");
    loadService();
    if (!HasFatalFailure()) writeThrough();
  }

  std::string startApart() {
    std::string why = "no devices' side";
    network->inDevices([&] { why = device->start(); });
    return why;
  }

  static bool isJobsCompletedQuery(const sim::Bytes& request) {
    return request.size() >= 6 && request[4] == 0x05 && request[5] == 0x02;
  }

  std::size_t jobsCompletedQueries() {
    const auto requests = device->npaRequests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), isJobsCompletedQuery));
  }

  void cut(Cut how) {
    switch (how) {
      case Cut::Stop: device->stop(); break;
      case Cut::Silent: {
        sim::NetFault silent;
        silent.silent = true;
        device->setFault(silent);
        break;
      }
      case Cut::LinkDown: ASSERT_EQ(network->setLinkUp("t0", false), ""); break;
    }
  }

  void bringBack(Cut how) {
    switch (how) {
      case Cut::Stop: ASSERT_EQ(startApart(), ""); break;
      case Cut::Silent: device->setFault({}); break;
      case Cut::LinkDown: ASSERT_EQ(network->setLinkUp("t0", true), ""); break;
    }
  }
};

TEST_P(Daz1JobLossTest, TheJobItHitFailsAndTheNextJobArrivesWhole) {
  const LossCase& c = GetParam();
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  // A flush after a failed write ends at its first block.
  device->setCancelAcknowledgeAfter(1);
  std::vector<unsigned char> sent;
  std::size_t reported = 0;
  std::vector<unsigned char> kept;
  std::future<std::pair<DWORD, Clock::duration>> end;
  if (c.moment == Moment::MidJob) {
    startJob(kFirstHandle);
    writePiece(kFirstHandle, 3000, 1, sent);
    reported = sent.size();
    ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= sent.size(); }, 30s));
    cut(c.cut);
    const auto piece = pattern(5000, 2);
    sent.insert(sent.end(), piece.begin(), piece.end());
    DWORD written = 0;
    auto write = timed([&] {
      const auto [result, count] = tryWrite(kFirstHandle, piece);
      written = count;
      return result;
    });
    ASSERT_EQ(write.wait_for(kLossBound + 30s), std::future_status::ready);
    const auto [result, took] = write.get();
    EXPECT_NE(result, 0u) << "the write the device was lost in fails";
    EXPECT_LT(took, kLossBound);
    reported += written;
    kept = device->printData();
    bringBack(c.cut);
    end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, kFirstHandle); });
  } else {
    // The device says "not yet" until told otherwise, so that the host polls.
    device->setJobsPending(1000000);
    startJob(kFirstHandle);
    writePiece(kFirstHandle, 3000, 1, sent);
    writePiece(kFirstHandle, 5000, 2, sent);
    DWORD written = 0;
    EXPECT_EQ(QMX(QmxWritePrinter)(kClient, kFirstHandle, kEndOfJobMarker.data(),
                                   static_cast<DWORD>(kEndOfJobMarker.size()), &written),
              0u);
    EXPECT_EQ(written, kEndOfJobMarker.size());
    sent.insert(sent.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
    reported = sent.size();
    end = timed([&] { return QMX(QmxEndJobPrinter)(kClient, kFirstHandle); });
    ASSERT_TRUE(device->waitFor([&] { return jobsCompletedQueries() >= 1; }, 30s)) << "the host polls";
    cut(c.cut);
  }
  ASSERT_EQ(end.wait_for(kLossBound + 30s), std::future_status::ready);
  const auto [ended, took] = end.get();
  if (c.moment == Moment::TrueEndPoll) {
    EXPECT_NE(ended, 0u) << "a job whose end the device never reported is no success";
    EXPECT_LT(took, kLossBound);
    kept = device->printData();
    const std::size_t keepAlives = device->count("keepAlives");
    bringBack(c.cut);
    // The session's recovery opens the link again before the printer is
    // closed: a close while the link is lost sends the device no Close, and
    // the device would stay held by the lost session.
    EXPECT_TRUE(device->waitFor([&] { return device->count("keepAlives") > keepAlives; }, 60s));
  }
  EXPECT_TRUE(isPrefix(kept, sent)) << kept.size() << " of " << sent.size() << " bytes kept";
  EXPECT_LE(reported, kept.size()) << "reported written beyond what the device kept";
  auto close = timed([&] { return QMX(QmxClosePrinter)(kClient, kFirstHandle); });
  ASSERT_EQ(close.wait_for(kLossBound + 30s), std::future_status::ready);

  // Back: the next job arrives whole.
  device->setJobsPending(0);
  device->clearRecords();
  const auto next = printJob(kFirstHandle, {4000, 20000});
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= next.size(); }, 60s));
  EXPECT_EQ(device->printData(), next);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, Daz1JobLossTest,
    ::testing::Values(LossCase{"StopMidJob", Moment::MidJob, Cut::Stop},
                      LossCase{"LinkDownMidJob", Moment::MidJob, Cut::LinkDown},
                      LossCase{"StopDuringTrueEndPoll", Moment::TrueEndPoll, Cut::Stop},
                      LossCase{"SilentDuringTrueEndPoll", Moment::TrueEndPoll, Cut::Silent}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// An unconfigured device: it answers the broadcasts of the host's
// 192.168.77.0/24 but tells an address of another network. Discovery
// through the service library gives it a free address of 192.168.77.0/24
// and lists it at that address.
class Daz1AutoConfigureThroughLibraryTest : public Daz1ThroughLibraryTest {
 protected:
  void SetUp() override {
    network = std::make_unique<platform::net::testing::NetNamespace>(
        std::vector<platform::net::testing::TestSubnet>{{"t0", "192.168.77.1/24"}, {"t1", "10.8.0.1/24", {"10.8.0.20"}}});
    PNQT_REQUIRE_NAMESPACE(*network);
    sim::NetConfig config = daz1::testing::simPrinter(sim::testing::ipv4("10.8.0.20"), 0x22);
    config.broadcast = "192.168.77.255";
    startDevice(config);
    if (HasFatalFailure()) return;
    loadService();
  }
};

TEST_F(Daz1AutoConfigureThroughLibraryTest, DiscoveryGivesAnUnconfiguredDeviceAFreeAddressOfTheHostsNetwork) {
  discover();
  EXPECT_EQ(device->count("configures"), 1u);
  const ULONG taken = device->currentAddress();
  EXPECT_EQ(taken & 0xFFFFFF00, 0xC0A84D00u);
  EXPECT_NE(taken & 0xFF, 0u);
  EXPECT_NE(taken & 0xFF, 0xFFu);
  EXPECT_NE(taken, 0xC0A84D01u) << "the host's own address";
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  LONG address = 0;
  ASSERT_EQ(QMX(QmxGetLongPrinter)(kClient, kFirstHandle, PropertyKey::IpAddress, &address), 0u);
  EXPECT_EQ(static_cast<ULONG>(address), taken);
}

}  // namespace
