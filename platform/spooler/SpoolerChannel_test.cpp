/*
 * Checks that a client's call to the spooler ends within its limit when the far end hangs, and
 * fails at once when nothing listens. A fake spooler binds the real socket path, so the requests
 * run through the production connect, send and receive code. The fixture replaces the per-request
 * limits with one short limit for the whole process and puts them back afterwards. Only one fake
 * can exist at a time, since each binds the same path.
 */
#include "platform/spooler/SpoolerChannel.h"

#include "platform/base/scoped.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace platform::spooler;
using platform::ScopedFd;

constexpr DWORD kLimit = 300;

// A spooler that hangs, on the spooler's own socket: one that no longer
// accepts (its backlog is full), one that takes the request and never
// answers, and one that stops half-way through its answer.
class HungSpooler {
 public:
  // The modes stall call() at different steps: in connect, while it waits for the answer's header,
  // and while it waits for the answer's body.
  enum class Mode { NeverAccepts, NeverAnswers, StopsMidAnswer };

  explicit HungSpooler(Mode mode) {
    const std::string path = socketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    EXPECT_EQ(::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // With a backlog of 0 one waiting connection fills it.
    EXPECT_EQ(::listen(listener_.get(), mode == Mode::NeverAccepts ? 0 : 16), 0);
    // This connection is never accepted, so it keeps its place in the queue; the connect in call()
    // then blocks until its send timeout and reports EAGAIN, which becomes ERROR_TIMEOUT.
    if (mode == Mode::NeverAccepts) {
      filler_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
      EXPECT_EQ(::connect(filler_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    // Started last, because the thread polls a listener that must already be listening.
    if (mode == Mode::StopsMidAnswer) answerer_ = std::jthread([this] { answerHalf(); });
  }

  // Binding fails on a path that still exists, so the next fake needs the socket file gone.
  ~HungSpooler() { ::unlink(socketPath().c_str()); }

 private:
  // Takes one connection and its request, then sends a header that
  // promises more than follows; the connection stays open.
  void answerHalf() {
    pollfd waiting{listener_.get(), POLLIN, 0};
    // Bounded, so that the join at destruction ends even when no caller connects.
    if (::poll(&waiting, 1, 10000) != 1) return;
    accepted_.reset(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    Message request;
    if (!receiveMessage(accepted_.get(), request)) return;
    // The little-endian length says 100 but two bytes follow, so the caller waits for 98 more.
    // Closing the connection here would give RPC_S_SERVER_UNAVAILABLE instead of a timeout.
    const BYTE partial[6] = {100, 0, 0, 0, 1, 2};
    platform::sendAll(accepted_.get(), partial, sizeof partial);
  }

  ScopedFd listener_;
  ScopedFd filler_;
  ScopedFd accepted_;
  // Last: joined before the descriptors it uses close.
  std::jthread answerer_;
};

class SpoolerChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { setCallLimit(kLimit); }
  void TearDown() override { setCallLimit(0); }

  static long long millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  }
};

TEST_F(SpoolerChannelTest, AHungSpoolerCostsABoundedWaitAndTimeoutError) {
  for (const auto mode : {HungSpooler::Mode::NeverAccepts, HungSpooler::Mode::NeverAnswers,
                          HungSpooler::Mode::StopsMidAnswer}) {
    SCOPED_TRACE(static_cast<int>(mode));
    HungSpooler spooler(mode);
    Message request;
    request.put(static_cast<DWORD>(Request::Ping));
    Message reply;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(call(request, reply), ERROR_TIMEOUT);
    const long long waited = millisecondsSince(start);
    EXPECT_GE(waited, static_cast<long long>(kLimit));
    // Far above the 300 ms limit for slow machines, yet below the 60 s a Ping gets by default, so
    // an ignored override fails here.
    EXPECT_LT(waited, 30000);
  }
}

TEST_F(SpoolerChannelTest, WithoutASpoolerAndWithoutStartTheCallFailsAtOnceAsUnavailable) {
  Message request;
  request.put(static_cast<DWORD>(Request::Ping));
  Message reply;
  EXPECT_EQ(call(request, reply, false), RPC_S_SERVER_UNAVAILABLE);
}

TEST_F(SpoolerChannelTest, AddMonitorReturnsDespiteAHungSpoolerAndKeepsTheMonitor) {
  HungSpooler spooler(HungSpooler::Mode::NeverAnswers);
  MONITOR_INFO_2A info{};
  info.pName = const_cast<LPSTR>("Hung Test Monitor");
  info.pDLLName = const_cast<LPSTR>("PNQTtmon.so");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info)));
  EXPECT_LT(millisecondsSince(start), 30000);
  // The monitor is recorded: a second add finds it.
  EXPECT_FALSE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info)));
  EXPECT_EQ(GetLastError(), ERROR_PRINT_MONITOR_ALREADY_INSTALLED);
}

TEST_F(SpoolerChannelTest, ATransceiveOpenOnAHungSpoolerFailsWithTimeout) {
  HungSpooler spooler(HungSpooler::Mode::NeverAnswers);
  HANDLE channel = nullptr;
  PRINTER_DEFAULTSA defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  // Cleared so that an error left by an earlier call cannot pass for this one's.
  SetLastError(0);
  EXPECT_FALSE(OpenPrinterA(const_cast<LPSTR>(",XcvMonitor Local Port"), &channel, &defaults));
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
}

}  // namespace
