// The print connection (session, NPA layer, DOV3 protocol, TCP adapter)
// against the simulated device: data through, a device that drops the
// channel mid-job and comes back, writes while it is away, the pace of the
// reconnection and a close during a recovery.
#include "transports/dov3/session/Dov3PrintSession.h"

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/kernel/kernel.h"
#include "sim/NetDevice.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/channel/Dov3TcpAdapter.h"
#include "transports/dov3/session/Dov3NpaProtocol.h"
#include "transports/dov3/testing/ComponentProbe.h"
#include "transports/dov3/testing/SimDevices.h"
#include "transports/iplib/SocketAddress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;
using namespace dov3::testing;
using platform::net::testing::NetStage;

namespace {

const Bytes kPowerOnReset(Dov3PrintSession::kPowerOnResetAlert, Dov3PrintSession::kPowerOnResetAlert + 8);

struct PrintChain {
  PrintChain(const NetStage& stage)
      : protocol(channelText(1)), adapter(addressToString(stage.device), stage.tcpPort) {
    session.setPeer(0, &core);
    session.setPeer(1, &npa);
    npa.setPeer(0, &session);
    npa.setPeer(1, &protocol);
    protocol.setPeer(0, &npa);
    protocol.setPeer(1, &adapter);
    adapter.setPeer(0, &protocol);
    protocol.openTimeout = 3000;
    session.firstRetryWait = 20;
    session.maxRetryWait = 200;
    session.writeHoldLimit = 10000;
  }
  ~PrintChain() { session.close(); }

  size_t alerts() {
    size_t count = 0;
    for (const Bytes& data : core.accepted()) count += data == kPowerOnReset;
    return count;
  }
  // Writes all of `bytes` as the core's writer does: each buffer until it
  // is gone, counting only what the session reports as sent; a failed
  // write is tried again with what it left.
  size_t writeAll(const Bytes& bytes, size_t chunk, int& failures) {
    size_t reported = 0;
    for (size_t at = 0; at < bytes.size();) {
      const size_t size = std::min(chunk, bytes.size() - at);
      Data data(bytes.data() + at, static_cast<int>(size));
      session.doWrite(data);
      const size_t sent = static_cast<size_t>(data.getTransferred());
      EXPECT_EQ(sent, size - static_cast<size_t>(data.size())) << "the count is what left the buffer";
      if (data.getErrorCode() != 0) {
        ++failures;
        if (failures > 100000) return reported;
      }
      reported += sent;
      at += sent;
    }
    return reported;
  }

  ComponentProbe core;
  Dov3PrintSession session;
  Dov3NpaProtocol npa;
  Dov3Protocol protocol;
  Dov3TcpAdapter adapter;
};

Bytes job(size_t size) {
  // Printable bytes: no NPA packet start (0xA5) inside the print data.
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(0x20 + (i * 7 + i / 251) % 0x5F);
  return bytes;
}

class Dov3PrintSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (stage.skipped()) GTEST_SKIP() << stage.skip;
    ASSERT_TRUE(stage.failure.empty()) << stage.failure;
  }
  NetStage stage{false};
};

TEST_F(Dov3PrintSessionTest, PrintDataReachTheDeviceWholeAndInOrder) {
  sim::NetDevice device(simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  PrintChain chain(stage);
  ASSERT_EQ(chain.session.open(), 0);
  const Bytes data = job(300000);
  int failures = 0;
  EXPECT_EQ(chain.writeAll(data, 65536, failures), data.size());
  EXPECT_EQ(failures, 0);
  ASSERT_TRUE(device.waitFor([&] { return device.printData().size() >= data.size(); }, 10s));
  EXPECT_EQ(device.printData(), data);
}

// The device resets the channel in the middle of a job and takes it again:
// the session reopens it and the core hears one power-on-reset. A send
// counts as written once the TCP stack took it, so the device's reset
// throws away what it had not read yet (the alert tells the core). What the
// device has is therefore the job's start up to the reset, then its
// continuation from wherever the writer was when the channel came back,
// then the next job whole: in order, nothing twice, and every byte
// reported exactly once.
TEST_F(Dov3PrintSessionTest, AChannelResetMidJobIsRecoveredAndLaterDataArriveWhole) {
  sim::NetDevice device(simConfig(stage, 0ms));
  sim::NetFault fault;
  fault.resetChannel = 1;
  fault.resetAfter = 100000;
  device.setFault(fault);
  ASSERT_EQ(device.start(), "");
  PrintChain chain(stage);
  ASSERT_EQ(chain.session.open(), 0);
  const Bytes first = job(250000);
  int failures = 0;
  EXPECT_EQ(chain.writeAll(first, 16384, failures), first.size()) << "every byte reported exactly once";
  ASSERT_TRUE(chain.core.waitFor([&] { return chain.alerts() >= 1; }, 10s));
  ASSERT_TRUE(chain.session.waitUntilUp(10000));
  Bytes second = job(120000);
  std::reverse(second.begin(), second.end());
  EXPECT_EQ(chain.writeAll(second, 16384, failures), second.size());
  ASSERT_TRUE(device.waitFor([&] {
    const Bytes got = device.printData();
    return got.size() >= second.size() && std::equal(second.begin(), second.end(), got.end() - second.size());
  }, 10s));
  Bytes got = device.printData();
  got.resize(got.size() - second.size());
  size_t prefix = 0;
  while (prefix < got.size() && prefix < first.size() && got[prefix] == first[prefix]) ++prefix;
  EXPECT_GE(prefix, fault.resetAfter) << "the device kept the job up to its reset";
  const size_t continuation = got.size() - prefix;
  ASSERT_LE(prefix + continuation, first.size()) << "nothing twice";
  EXPECT_TRUE(std::equal(got.begin() + prefix, got.end(), first.end() - continuation))
      << "then the job's continuation up to its end";
  EXPECT_EQ(chain.alerts(), 1u);
  EXPECT_EQ(device.count("opens"), 2u);
}

// A channel lost after a job's data went whole (the writes succeeded) may
// have dropped what the device had not read: the next write fails with
// nothing sent, so that the writer fails the job; the one after goes. A
// job that ended with its end-of-job command before the loss (also one cut
// between two writes), or a loss that a failed write already reported,
// fails no later write.
TEST_F(Dov3PrintSessionTest, ALossAfterUnfinishedJobDataFailsTheNextWriteOnce) {
  const Bytes marker(Dov3PrintSession::kEndOfJobMarker, Dov3PrintSession::kEndOfJobMarker + 8);
  Bytes ended = job(3000);
  ended.insert(ended.end(), marker.begin(), marker.end());
  struct Case {
    const char* name;
    std::vector<Bytes> writes;
    bool nextFails;
  };
  const Case cases[] = {
      {"unfinished job", {job(3000)}, true},
      {"job ended", {ended}, false},
      {"marker cut between writes", {Bytes(ended.begin(), ended.end() - 3), Bytes(ended.end() - 3, ended.end())}, false},
      {"data after the end", {ended, job(10)}, true},
      {"nothing written", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::NetDevice device(simConfig(stage, 0ms));
    ASSERT_EQ(device.start(), "");
    PrintChain chain(stage);
    ASSERT_EQ(chain.session.open(), 0);
    std::size_t total = 0;
    for (const Bytes& bytes : c.writes) {
      Data data(bytes.data(), static_cast<int>(bytes.size()));
      chain.session.doWrite(data);
      ASSERT_EQ(data.getErrorCode(), 0);
      total += bytes.size();
    }
    ASSERT_TRUE(device.waitFor([&] { return device.printData().size() >= total; }, 10s));
    device.stop();
    ASSERT_TRUE(chain.session.waitUntilRecovering(10000));
    ASSERT_EQ(device.start(), "");
    ASSERT_TRUE(chain.core.waitFor([&] { return chain.alerts() == 1; }, 10s));
    const Bytes next = job(500);
    Data data(next.data(), static_cast<int>(next.size()));
    chain.session.doWrite(data);
    if (c.nextFails) {
      EXPECT_EQ(data.getErrorCode(), ERROR_DEVICE_NOT_CONNECTED);
      EXPECT_EQ(data.getTransferred(), 0);
      EXPECT_EQ(data.size(), 500) << "nothing taken from the buffer";
      chain.session.doWrite(data);
    }
    EXPECT_EQ(data.getErrorCode(), 0);
    EXPECT_EQ(data.getTransferred(), 500);
    ASSERT_TRUE(device.waitFor([&] { return device.printData().size() >= total + 500; }, 10s));
    EXPECT_TRUE(std::equal(next.begin(), next.end(), device.printData().end() - 500));
  }
}

// A write cut short by the loss is the one that fails: the loss is not
// reported a second time. A fresh open forgets a loss not yet reported.
TEST_F(Dov3PrintSessionTest, ALossIsReportedOnceAndNotToTheNextOpen) {
  sim::NetDevice device(simConfig(stage, 0ms));
  sim::NetFault fault;
  fault.resetChannel = 1;
  fault.resetAfter = 100000;
  device.setFault(fault);
  ASSERT_EQ(device.start(), "");
  PrintChain chain(stage);
  ASSERT_EQ(chain.session.open(), 0);
  // More than the socket buffers take before the reset.
  const Bytes big = job(48 * 1024 * 1024);
  Data data(big.data(), static_cast<int>(big.size()));
  chain.session.doWrite(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_DEVICE_NOT_CONNECTED);
  ASSERT_TRUE(chain.core.waitFor([&] { return chain.alerts() == 1; }, 10s));
  ASSERT_TRUE(chain.session.waitUntilUp(10000));
  const Bytes next = job(500);
  Data again(next.data(), static_cast<int>(next.size()));
  chain.session.doWrite(again);
  EXPECT_EQ(again.getErrorCode(), 0);
  EXPECT_EQ(again.getTransferred(), 500);

  // Unfinished data, the loss, then the core closes and opens (a new job).
  ASSERT_TRUE(device.waitFor([&] {
    const Bytes got = device.printData();
    return got.size() >= 500 && std::equal(next.begin(), next.end(), got.end() - 500);
  }, 10s));
  device.stop();
  ASSERT_TRUE(chain.session.waitUntilRecovering(10000));
  ASSERT_EQ(chain.session.close(), 0);
  ASSERT_EQ(device.start(), "");
  ASSERT_EQ(chain.session.open(), 0);
  Data fresh(next.data(), static_cast<int>(next.size()));
  chain.session.doWrite(fresh);
  EXPECT_EQ(fresh.getErrorCode(), 0);
  EXPECT_EQ(fresh.getTransferred(), 500);
}

// While the device is away a write waits (bounded) and then fails with all
// its data in place; once the device is back the same write goes.
TEST_F(Dov3PrintSessionTest, AWriteWhileTheDeviceIsAwayFailsWithNothingCountedAndGoesOnceItIsBack) {
  sim::NetDevice device(simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  PrintChain chain(stage);
  chain.session.writeHoldLimit = 300;
  ASSERT_EQ(chain.session.open(), 0);
  device.stop();
  ASSERT_TRUE(chain.session.waitUntilRecovering(10000));
  const Bytes bytes = job(5000);
  Data data(bytes.data(), static_cast<int>(bytes.size()));
  chain.session.doWrite(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(data.getTransferred(), 0);
  EXPECT_EQ(data.size(), 5000) << "nothing taken from the buffer";
  ASSERT_EQ(device.start(), "");
  ASSERT_TRUE(chain.core.waitFor([&] { return chain.alerts() == 1; }, 10s));
  chain.session.doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(data.getTransferred(), 5000);
  ASSERT_TRUE(device.waitFor([&] { return device.printData().size() >= bytes.size(); }, 10s));
  EXPECT_EQ(device.printData(), bytes);
}

// A write that comes while the recovery is under way waits for it rather
// than failing at once.
TEST_F(Dov3PrintSessionTest, AWriteDuringARecoveryIsHeldUntilTheChannelIsBack) {
  sim::NetDevice device(simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  PrintChain chain(stage);
  ASSERT_EQ(chain.session.open(), 0);
  device.stop();
  ASSERT_TRUE(chain.session.waitForReopenAttempts(2, 10000));
  const Bytes bytes = job(1000);
  Data data(bytes.data(), static_cast<int>(bytes.size()));
  std::thread writer([&] { chain.session.doWrite(data); });
  ASSERT_EQ(device.start(), "");
  writer.join();
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(data.getTransferred(), 1000);
}

// The recovery waits longer after each failed attempt instead of spinning.
TEST_F(Dov3PrintSessionTest, FailedReopensBackOff) {
  sim::NetDevice device(simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  PrintChain chain(stage);
  chain.session.firstRetryWait = 40;
  chain.session.maxRetryWait = 1000;
  ASSERT_EQ(chain.session.open(), 0);
  device.stop();
  const DWORD start = GetTickCount();
  ASSERT_TRUE(chain.session.waitForReopenAttempts(5, 10000));
  // Four waits before the fifth attempt: 40 + 80 + 160 + 320 ms at least.
  EXPECT_GE(GetTickCount() - start, 600u);
  EXPECT_LE(chain.session.getReopenAttempts(), 6);
}

// A close while the recovery retries ends it at once, and the channel
// stays closed when the device comes back.
TEST_F(Dov3PrintSessionTest, ACloseDuringARecoveryWinsAndNothingReopens) {
  sim::NetDevice device(simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  PrintChain chain(stage);
  chain.session.firstRetryWait = 5000;
  chain.session.maxRetryWait = 5000;
  ASSERT_EQ(chain.session.open(), 0);
  device.stop();
  ASSERT_TRUE(chain.session.waitForReopenAttempts(1, 10000));
  const DWORD start = GetTickCount();
  EXPECT_EQ(chain.session.close(), 0);
  EXPECT_LT(GetTickCount() - start, 2000u) << "the close does not wait out the retry pause";
  EXPECT_FALSE(chain.session.isRecovering());
  const int attempts = chain.session.getReopenAttempts();
  ASSERT_EQ(device.start(), "");
  Data data(std::string("late"));
  chain.session.doWrite(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(chain.session.getReopenAttempts(), attempts);
  EXPECT_EQ(chain.alerts(), 0u);
  EXPECT_EQ(device.count("opens"), 1u);
}

// A close while the recovery's reopen waits for the device's
// acknowledgement (a device that takes the connection and says nothing)
// interrupts that wait and keeps to its bound, far below the time the open
// would wait; the channel stays closed, and the next open works.
TEST_F(Dov3PrintSessionTest, ACloseDuringAReopenThatWaitsForTheDeviceKeepsToItsBound) {
  sim::NetDevice device(simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  PrintChain chain(stage);
  chain.protocol.openTimeout = 60000;
  ASSERT_EQ(chain.session.open(), 0);
  sim::NetFault fault;
  fault.resetChannel = 1;
  fault.resetAfter = 0;
  fault.noAck = true;
  device.setFault(fault);
  Data data(std::string("reset"));
  chain.session.doWrite(data);
  ASSERT_TRUE(device.waitFor([&] { return device.count("opens.print") >= 2; }, 10s)) << "the recovery reopens";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(chain.session.close(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(chain.session.recoveryWaitLimit));
  EXPECT_FALSE(chain.session.isRecovering());
  EXPECT_EQ(chain.alerts(), 0u);
  device.setFault({});
  ASSERT_EQ(chain.session.open(), 0);
  Data more(std::string("more"));
  chain.session.doWrite(more);
  EXPECT_EQ(more.getErrorCode(), 0u);
}

// A core that closes on the power-on-reset alert closes on the recovery's
// own thread: that close does not wait for the recovery (which cannot end
// before the alert returns), and the recovery then ends with the channel
// closed.
TEST_F(Dov3PrintSessionTest, ACloseThatTheRecoverysAlertLeadsToDoesNotWaitForTheRecovery) {
  struct ClosingCore : LinkedComponent {
    void doAccept(Data& data) override {
      if (bytesOf(data) != kPowerOnReset) return;
      const auto start = std::chrono::steady_clock::now();
      result = session->close();
      took = std::chrono::steady_clock::now() - start;
      closed.set_value();
    }
    using LinkedComponent::doAccept;
    Dov3PrintSession* session = nullptr;
    DWORD result = ERROR_GEN_FAILURE;
    std::chrono::steady_clock::duration took{};
    std::promise<void> closed;
  };
  sim::NetDevice device(simConfig(stage, 0ms));
  sim::NetFault fault;
  fault.resetChannel = 1;
  fault.resetAfter = 0;
  device.setFault(fault);
  ASSERT_EQ(device.start(), "");
  PrintChain chain(stage);
  ClosingCore core;
  core.session = &chain.session;
  chain.session.setPeer(0, &core);
  ASSERT_EQ(chain.session.open(), 0);
  Data data(std::string("reset"));
  chain.session.doWrite(data);
  ASSERT_EQ(core.closed.get_future().wait_for(10s), std::future_status::ready)
      << "the recovery reopened and sent its alert";
  EXPECT_EQ(core.result, 0u);
  EXPECT_LT(core.took, std::chrono::milliseconds(chain.session.recoveryWaitLimit / 2));
  // The recovery ends once the alert returns: a close from here waits for it.
  chain.session.shutdown();
  EXPECT_FALSE(chain.session.isRecovering());
  Data late(std::string("late"));
  chain.session.doWrite(late);
  EXPECT_EQ(late.getErrorCode(), ERROR_DEVICE_NOT_CONNECTED) << "the channel stayed closed";
}

// A device busy with a request sends keep-waiting alerts while it works:
// each gives the request another NPA time-out, so a reply long after the
// first one comes; a device that keeps asking never makes the request wait
// past the total limit.
TEST_F(Dov3PrintSessionTest, KeepWaitingAlertsGiveARequestMoreTimeWithinItsTotal) {
  Localize::createInstance(nullptr);
  ASSERT_TRUE(QmxSettings().setLong("Dov3\\Settings\\", "NpaTimeout", 600, 1));
  sim::NetDevice device(simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  PrintChain chain(stage);
  ASSERT_EQ(Dov3NpaProtocol::getNpaTimeout(), 600u);
  ASSERT_EQ(chain.session.open(), 0);
  const Bytes jobStart = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x00};
  auto exchange = [&] {
    Data request(jobStart.data(), static_cast<int>(jobStart.size()));
    return chain.npa.exchange(request);
  };
  sim::NpaRule busy;
  busy.prefix = jobStart;
  busy.keepWaiting = 9;
  busy.delay = 2000ms;  // an alert every 200 ms, the answer at 2000 ms
  busy.times = 1;
  device.addNpaRule(busy);
  EXPECT_EQ(exchange(), 0u);
  ASSERT_FALSE(chain.core.accepted().empty());
  EXPECT_EQ(chain.core.accepted().back()[4], 0x05) << "the reply went up, no alert";

  sim::NpaRule alerts;  // the device asks for time but never answers
  alerts.prefix = jobStart;
  alerts.keepWaiting = 40;
  alerts.delay = 4000ms;
  alerts.reply = {0xA5, 0x00, 0x05, 0x40, 0xFF, 0x80, 0x00, 0x00};
  device.clearNpaRules();
  device.addNpaRule(alerts);
  chain.npa.maxReplyWait = 1500;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(exchange(), static_cast<DWORD>(ERROR_TIMEOUT));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 1400ms) << "the alerts kept it waiting past its time-out";
  EXPECT_LT(took, 3500ms) << "but not past its total";
  Localize::destroyInstance();
}

}  // namespace
