// The communication server's memory under clients that send or ask for
// large blocks: PNQTcoms started by activation in the test's root, its
// clients on connections of this process. The server's resident size
// (VmHWM, VmRSS) stays within its memory bound over its size before the
// calls, and comes back near it once the calls have ended.
#include "platform/base/localsocket.h"
#include "platform/com/Connection.h"
#include "platform/com/sockets.h"
#include "platform/kernel/kernel.h"
#include "server/testing/ComTestSetup.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace com_testing;
using platform::com::kConnectionBudget;
using platform::com::kTotalBudget;

constexpr LONG kPrinter = 0x2000 | 3;
constexpr auto kBound = 60s;
const char* const kPcNameKey = "<Name>PcName</Name><Type>String</Type><Access>Writeable</Access>";
constexpr std::size_t kMiB = 1024u * 1024u;

// Beside the bound: the allocator's rounding and the server's small
// blocks; under the address sanitizer also its shadow of what the server
// touched (an eighth), its allocator's own memory and what it keeps of the
// threads that ended.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PNQT_MEMORY_ASAN 1
#endif
#endif
#if defined(PNQT_MEMORY_ASAN)
constexpr std::size_t kSlackKb = 64u * 1024u;
#else
constexpr std::size_t kSlackKb = 16u * 1024u;
#endif

// A connection of the test's own to the server's class socket, on which
// calls go out one after another before any answer is read, as many
// threads of a client would send them, without a thread and an answer
// buffer on this side for each.
class PipelinedConnection {
 public:
  PipelinedConnection() : fd(platform::connectLocalSocket(platform::com::socketPath(kServerClsid))) {}
  ~PipelinedConnection() {
    if (fd >= 0) ::close(fd);
  }
  PipelinedConnection(const PipelinedConnection&) = delete;
  PipelinedConnection& operator=(const PipelinedConnection&) = delete;

  // Activates the server's object; false when that failed.
  bool activate() {
    platform::com::Writer request;
    request.put(&kServerClsid, sizeof kServerClsid);
    request.put(&kServerIid, sizeof kServerIid);
    if (!send(platform::com::FrameKind::Activate, 0, 0, request)) return false;
    platform::com::FrameHeader reply{};
    std::vector<BYTE> payload;
    if (!receive(reply, &payload) || reply.code != S_OK || payload.size() < 5) return false;
    std::memcpy(&object, payload.data() + 1, sizeof object);
    return true;
  }
  // getHostInfo of the key with an answer buffer of `room` bytes.
  bool sendGetHostInfo(LONG clientId, const char* key, LONG room) {
    platform::com::Writer request;
    request.putLong(clientId);
    request.putBlock(key, static_cast<DWORD>(std::strlen(key)));
    request.putLong(room);
    return send(platform::com::FrameKind::Call, static_cast<DWORD>(object), kGetHostInfoSlot, request);
  }
  // The next answer's header; its payload is read and dropped (or kept).
  bool receive(platform::com::FrameHeader& header, std::vector<BYTE>* payload = nullptr) {
    if (!receiveAll(&header, sizeof header)) return false;
    BYTE scratch[64 * 1024];
    for (std::size_t left = header.size; left > 0;) {
      const std::size_t piece = std::min(left, sizeof scratch);
      if (!receiveAll(scratch, piece)) return false;
      if (payload) payload->insert(payload->end(), scratch, scratch + piece);
      left -= piece;
    }
    return true;
  }

 private:
  static constexpr DWORD kGetHostInfoSlot = 59;  // in IQmx's table

  bool send(platform::com::FrameKind kind, DWORD to, DWORD slot, platform::com::Writer& payload) {
    platform::com::FrameHeader header{};
    header.size = static_cast<std::uint32_t>(payload.size());
    header.kind = static_cast<std::uint8_t>(kind);
    header.callId = nextCall++;
    header.object = to;
    header.code = static_cast<std::int32_t>(slot);
    std::vector<BYTE> frame(reinterpret_cast<const BYTE*>(&header), reinterpret_cast<const BYTE*>(&header + 1));
    frame.insert(frame.end(), payload.bytes().begin(), payload.bytes().end());
    return ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
  }
  bool receiveAll(void* data, std::size_t size) {
    auto* at = static_cast<BYTE*>(data);
    while (size > 0) {
      const ssize_t got = ::recv(fd, at, size, 0);
      if (got <= 0) return false;
      at += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

  int fd;
  LONG object = 0;
  std::uint32_t nextCall = 1;
};

class ServerMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Freed blocks go back at once under the address sanitizer, so that the
    // figures show what the server held, not what waited for reuse (its
    // quarantines) or what the sanitizer's allocator kept mapped.
    const char* options = std::getenv("ASAN_OPTIONS");
    savedOptions = options ? options : "";
    ::setenv("ASAN_OPTIONS",
             (savedOptions + (savedOptions.empty() ? "" : ":") +
              "quarantine_size_mb=0:thread_local_quarantine_size_kb=0:allocator_release_to_os_interval_ms=0")
                 .c_str(),
             1);
    ASSERT_TRUE(registerServer());
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    quiet = connect();
    ASSERT_NE(quiet, nullptr);
    server = platform::com::serverProcessId(quiet);
    LONG result = -1;
    ASSERT_EQ(quiet->getClientId(&result, &clientId, ""), S_OK);
    // The library and its host values are loaded before the base is taken.
    unsigned char value[64];
    LONG length = 0;
    ASSERT_EQ(quiet->getHostInfo(&result, clientId, kPcNameKey, value, sizeof value, &length), S_OK);
  }

  void TearDown() override {
    for (IQmx* qmx : clients) qmx->Release();
    clients.clear();
    if (server) {
      EXPECT_TRUE(waitProcessEnd(server, kBound)) << "the server outlived its clients";
    }
    CoUninitialize();
    if (savedOptions.empty()) {
      ::unsetenv("ASAN_OPTIONS");
    } else {
      ::setenv("ASAN_OPTIONS", savedOptions.c_str(), 1);
    }
  }

  IQmx* connect() {
    IQmx* qmx = nullptr;
    EXPECT_EQ(CoCreateInstance(kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, kServerIid, reinterpret_cast<void**>(&qmx)),
              S_OK);
    if (qmx) clients.push_back(qmx);
    return qmx;
  }

  // `calls` threads on each of `connections` new connections run `call`
  // at once; answers what each HRESULT was, in no order.
  std::vector<HRESULT> callAtOnce(int connections, int calls, const std::function<HRESULT(IQmx*)>& call) {
    std::vector<IQmx*> made;
    for (int i = 0; i < connections; ++i) made.push_back(connect());
    std::vector<HRESULT> results(static_cast<std::size_t>(connections * calls), E_FAIL);
    std::vector<std::thread> threads;
    for (int i = 0; i < connections; ++i)
      for (int c = 0; c < calls; ++c)
        threads.emplace_back(
            [&, qmx = made[static_cast<std::size_t>(i)], at = static_cast<std::size_t>(i * calls + c)] {
              if (qmx) results[at] = call(qmx);
            });
    for (std::thread& thread : threads) thread.join();
    // The connections end; the quiet client keeps the server.
    for (IQmx* qmx : made) {
      if (!qmx) continue;
      clients.erase(std::find(clients.begin(), clients.end(), qmx));
      qmx->Release();
    }
    return results;
  }

  // A figure of the server from /proc/PID/status, in kB.
  std::size_t status(const char* field) { return processStatusKb(server, field); }

  // Waits (bounded, polled: another process's descriptors give no event to
  // wait on) until the server holds only the quiet client's connection.
  bool waitOthersClosed() {
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool closed = false;
    for (int i = 0; i < 400 && !closed; ++i) {
      closed = socketCount(server) <= quietSockets;
      if (!closed) WaitForSingleObject(never, 25);
    }
    CloseHandle(never);
    return closed;
  }

  void record(const std::string& name, std::size_t base, std::size_t peak, std::size_t after) {
    RecordProperty(name + "BaseKb", static_cast<int>(base));
    RecordProperty(name + "PeakOverBaseKb", static_cast<int>(peak - std::min(peak, base)));
    RecordProperty(name + "AfterOverBaseKb", static_cast<int>(after - std::min(after, base)));
    std::printf("%s: base %zu kB, peak %zu kB over it, %zu kB over it after the calls\n", name.c_str(), base,
                peak - std::min(peak, base), after - std::min(after, base));
  }

  std::string savedOptions;
  std::vector<IQmx*> clients;
  IQmx* quiet = nullptr;
  DWORD server = 0;
  LONG clientId = 0;
  int quietSockets = 0;
};

struct Shape {
  const char* name;
  int connections;
  int calls;
};

std::size_t boundKb(int connections) { return (connections == 1 ? kConnectionBudget : kTotalBudget) / 1024u; }

TEST_F(ServerMemoryTest, LargeHostValuesOnOneConnectionOrManyStayWithinTheBound) {
  const std::vector<unsigned char> value(60u * kMiB, 'A');
  for (const Shape& shape : {Shape{"hostValues1", 1, 3}, Shape{"hostValues6", 6, 3}}) {
    quietSockets = socketCount(server);
    const std::size_t base = status("VmRSS");
    ASSERT_GT(base, 0u);
    std::atomic<int> refused{0};
    const auto results = callAtOnce(shape.connections, shape.calls, [&](IQmx* qmx) {
      LONG result = -1;
      const HRESULT hr = qmx->setHostInfo(&result, clientId, kPcNameKey, value.data(), static_cast<LONG>(value.size()));
      if (result == ERROR_INVALID_PARAMETER) ++refused;
      return hr;
    });
    // No host value is that long: each is refused, none costs the server more
    // than its request.
    for (HRESULT hr : results) EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(refused.load(), shape.connections * shape.calls);
    const std::size_t peak = status("VmHWM");
    EXPECT_TRUE(waitOthersClosed());
    const std::size_t after = status("VmRSS");
    record(shape.name, base, peak, after);
    EXPECT_LT(peak, base + boundKb(shape.connections) + kSlackKb) << shape.name;
    EXPECT_LT(after, base + kSlackKb) << shape.name;
  }
}

TEST_F(ServerMemoryTest, ManyLargeAnswerBuffersAtOnceStayWithinTheBound) {
  for (const Shape& shape : {Shape{"answers1", 1, 64}, Shape{"answers32", 32, 64}}) {
    quietSockets = socketCount(server);
    const std::size_t base = status("VmRSS");
    ASSERT_GT(base, 0u);
    std::vector<HRESULT> results(static_cast<std::size_t>(shape.connections * shape.calls), E_FAIL);
    {
      std::vector<std::unique_ptr<PipelinedConnection>> connections;
      for (int i = 0; i < shape.connections; ++i) {
        connections.push_back(std::make_unique<PipelinedConnection>());
        ASSERT_TRUE(connections.back()->activate());
      }
      std::vector<std::thread> readers;
      for (int i = 0; i < shape.connections; ++i) {
        readers.emplace_back([&, i] {
          PipelinedConnection& connection = *connections[static_cast<std::size_t>(i)];
          for (int c = 0; c < shape.calls; ++c)
            if (!connection.sendGetHostInfo(clientId, kPcNameKey, static_cast<LONG>(kMiB))) return;
          for (int c = 0; c < shape.calls; ++c) {
            platform::com::FrameHeader answer{};
            if (!connection.receive(answer)) return;
            results[static_cast<std::size_t>(i * shape.calls + c)] = answer.code;
          }
        });
      }
      for (std::thread& reader : readers) reader.join();
    }
    // What the budget has no room for is refused; the rest is answered.
    for (HRESULT hr : results) EXPECT_TRUE(hr == S_OK || hr == E_OUTOFMEMORY) << std::hex << hr;
    EXPECT_GT(std::count(results.begin(), results.end(), S_OK), 0) << shape.name;
    const std::size_t peak = status("VmHWM");
    EXPECT_TRUE(waitOthersClosed());
    const std::size_t after = status("VmRSS");
    record(shape.name, base, peak, after);
    EXPECT_LT(peak, base + boundKb(shape.connections) + kSlackKb) << shape.name;
    EXPECT_LT(after, base + kSlackKb) << shape.name;
  }
}

TEST_F(ServerMemoryTest, PrintBlocksFromManyConnectionsStayWithinTheBoundAndGoBackOnceTheClientsHaveGone) {
  const std::vector<unsigned char> block(16u * kMiB, 0x1B);
  quietSockets = socketCount(server);
  const std::size_t base = status("VmRSS");
  ASSERT_GT(base, 0u);
  const auto results = callAtOnce(8, 8, [&](IQmx* qmx) {
    LONG result = -1, written = 0;
    return qmx->writePrinter(&result, clientId, kPrinter, block.data(), static_cast<LONG>(block.size()), &written);
  });
  for (HRESULT hr : results) EXPECT_EQ(hr, S_OK);
  const std::size_t peak = status("VmHWM");
  EXPECT_TRUE(waitOthersClosed());
  const std::size_t after = status("VmRSS");
  record("printBlocks", base, peak, after);
  EXPECT_LT(peak, base + kTotalBudget / 1024u + kSlackKb);
  EXPECT_LT(after, base + kSlackKb);
}

}  // namespace
