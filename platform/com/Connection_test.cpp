// A connection under a careless or hostile peer: a stub that throws, a
// worker that cannot start, frames larger than the memory budget, a frame
// that stops in the middle. Each costs the one call or connection, and the
// others go on being served. And a registered class whose last object goes
// while a client is being activated: the server keeps that client, or,
// already ending, leaves it to the next server.
#include "platform/com/Connection.h"

#include "platform/base/localsocket.h"
#include "platform/com/sockets.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::com::Connection;

// {3C1F4E20-7A51-4B0C-9D6E-0F1A2B3C4D5E}
const IID IID_ICalls = {0x3C1F4E20, 0x7A51, 0x4B0C, {0x9D, 0x6E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};

#define CALLS_METHODS(M)                                          \
  M(3, echo, (LongOut, result), (Long, value))                    \
  M(4, fail, (LongOut, result), (Long, how))                      \
  M(5, hold, (LongOut, result), (Long, value))                    \
  M(6, put, (LongOut, result), (BytesIn<2>, data), (Long, size))  \
  M(7, get, (LongOut, result), (BytesOut<2>, data), (Long, size)) \
  M(8, copy, (LongOut, result), (BytesIn<2>, data), (Long, size))

class ICalls : public IUnknown {
 public:
  CALLS_METHODS(PNQT_COM_DECLARE_METHOD)

 protected:
  ~ICalls() = default;
};

// The server's object: `hold` waits until the test lets it go; `put`
// notes the most memory the process's calls held while it ran.
class Calls final : public ICalls {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid != IID_IUnknown && riid != IID_ICalls) return E_NOINTERFACE;
    *object = static_cast<ICalls*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT echo(LONG* result, LONG value) override {
    *result = value;
    return S_OK;
  }
  HRESULT fail(LONG*, LONG how) override {
    if (how == 0) throw std::bad_alloc();
    throw std::runtime_error("a stub's own failure");
  }
  HRESULT hold(LONG* result, LONG value) override {
    std::unique_lock guard(lock);
    held = true;
    changed.notify_all();
    changed.wait(guard, [&] { return released; });
    *result = value;
    return S_OK;
  }
  HRESULT put(LONG* result, const unsigned char*, LONG size) override {
    const std::size_t inUse = platform::com::budgetInUse();
    std::lock_guard guard(lock);
    peak = std::max(peak, inUse);
    *result = size;
    return S_OK;
  }
  // Fills the block it was given to answer with; notes the budget.
  HRESULT get(LONG* result, unsigned char* data, LONG size) override {
    std::memset(data, 0x6B, static_cast<std::size_t>(size));
    std::lock_guard guard(lock);
    peak = std::max(peak, platform::com::budgetInUse());
    *result = size;
    return S_OK;
  }
  // Keeps a copy of the block as an object that stores what it is given
  // would, counted against the call.
  HRESULT copy(LONG* result, const unsigned char*, LONG size) override {
    const HRESULT held = platform::com::holdCallMemory(static_cast<std::size_t>(size));
    if (FAILED(held)) return held;
    *result = size;
    return S_OK;
  }
  bool waitHeld() {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, 20s, [&] { return held; });
  }
  void release() {
    std::lock_guard guard(lock);
    released = true;
    changed.notify_all();
  }
  std::size_t peakBudget() {
    std::lock_guard guard(lock);
    return peak;
  }

 private:
  std::mutex lock;
  std::condition_variable changed;
  bool held = false;
  bool released = false;
  std::size_t peak = 0;
};

class CallsProxy final : public platform::com::Proxy<ICalls> {
 public:
  using Proxy::Proxy;
  CALLS_METHODS(PNQT_COM_PROXY_METHOD)
};

using StubFunction = HRESULT (*)(IUnknown*, Connection&, platform::com::Reader&, platform::com::Writer&);
#define CALLS_STUB(slot, name, ...) PNQT_COM_STUB_ENTRY(ICalls, slot, name, __VA_ARGS__)
struct StubEntry {
  DWORD slot;
  StubFunction function;
};
constexpr StubEntry kStubs[] = {CALLS_METHODS(CALLS_STUB)};

class CallsMarshaller final : public platform::com::InterfaceMarshaller {
 public:
  IUnknown* createProxy(platform::com::RemoteObject* remote) override { return new CallsProxy(remote); }
  HRESULT invoke(IUnknown* object, DWORD slot, Connection& connection, platform::com::Reader& request,
                 platform::com::Writer& reply) override {
    if (slot < 3 || slot - 3 >= std::size(kStubs)) return RPC_X_BAD_STUB_DATA;
    return kStubs[slot - 3].function(object, connection, request, reply);
  }
};

CallsMarshaller marshaller;

class Server final : public platform::com::Activator {
 public:
  HRESULT activate(const CLSID&, const IID& iid, IUnknown** object) override {
    return calls.QueryInterface(iid, reinterpret_cast<void**>(object));
  }
  void ended(Connection&) override {
    std::lock_guard guard(lock);
    ++endings;
    changed.notify_all();
  }
  bool waitEnded(std::chrono::milliseconds bound) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, bound, [&] { return endings > 0; });
  }
  Calls calls;

 private:
  std::mutex lock;
  std::condition_variable changed;
  int endings = 0;
};

// A client's connection to a server of its own over a socket pair, with
// the proxy of the server's object.
class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::com::useMarshaller(IID_ICalls, &marshaller);
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    serverEnd = Connection::start(pair[1], &server, 0);
    clientEnd = Connection::start(pair[0], nullptr, 0);
    proxy = activate(*clientEnd);
  }
  void TearDown() override {
    platform::com::failThreadStarts(0);
    server.calls.release();
    if (proxy) proxy->Release();
    clientEnd->close();
    serverEnd->close();
  }
  static ICalls* activate(Connection& connection) {
    platform::com::Writer request;
    const CLSID none{};
    request.put(&none, sizeof none);
    request.put(&IID_ICalls, sizeof IID_ICalls);
    platform::com::Reader reply;
    if (FAILED(connection.call(platform::com::FrameKind::Activate, 0, 0, request, reply))) return nullptr;
    IUnknown* object = nullptr;
    if (FAILED(platform::com::unmarshalInterface(connection, reply, IID_ICalls, &object))) return nullptr;
    return static_cast<ICalls*>(object);
  }
  LONG echo(LONG value) {
    LONG result = -1;
    EXPECT_EQ(proxy->echo(&result, value), S_OK);
    return result;
  }

  Server server;
  // An object the client exports outlives the connections: the peer's
  // release of it is taken by the client's worker, after the test's own
  // last call may have returned.
  Calls clientSink;
  std::shared_ptr<Connection> serverEnd, clientEnd;
  ICalls* proxy = nullptr;
};

TEST_F(ConnectionTest, AStubThatThrowsFailsItsCallAloneAndTheConnectionGoesOn) {
  ASSERT_NE(proxy, nullptr);
  struct Case {
    LONG how;
    HRESULT expected;
  };
  const Case cases[] = {{0, E_OUTOFMEMORY}, {1, RPC_E_SERVERFAULT}};
  for (const Case& c : cases) {
    LONG result = -1;
    EXPECT_EQ(proxy->fail(&result, c.how), c.expected) << c.how;
    EXPECT_EQ(echo(40 + c.how), 40 + c.how);
  }
  EXPECT_FALSE(clientEnd->isBroken());
}

// A client that exports an object (a sink) hears the server's calls: while
// one of its own calls waits for its answer (the server's call then
// reaches the client's caller first), while it is idle, and while both
// sides call at once.
TEST_F(ConnectionTest, AClientsSinkIsServedBetweenDuringAndBesideItsOwnCalls) {
  DWORD id = 0;
  ASSERT_EQ(clientEnd->exportObject(&clientSink, IID_ICalls, id), S_OK);
  IUnknown* imported = nullptr;
  ASSERT_EQ(serverEnd->importObject(id, IID_ICalls, &imported), S_OK);
  ICalls* back = static_cast<ICalls*>(imported);
  const auto callBack = [&](LONG value) {
    LONG result = -1;
    return SUCCEEDED(back->echo(&result, value)) ? result : -1;
  };
  // The server holds the client's call and calls the client meanwhile
  // (the client's one worker waits for the socket, its caller reads).
  auto held = std::async(std::launch::async, [&] {
    LONG result = -1;
    return SUCCEEDED(proxy->hold(&result, 5)) ? result : -1;
  });
  ASSERT_TRUE(server.calls.waitHeld());
  auto during = std::async(std::launch::async, [&] { return callBack(12); });
  ASSERT_EQ(during.wait_for(20s), std::future_status::ready);
  EXPECT_EQ(during.get(), 12);
  server.calls.release();
  EXPECT_EQ(held.get(), 5);
  EXPECT_EQ(callBack(11), 11);

  auto fromServer = std::async(std::launch::async, [&] {
    int right = 0;
    for (LONG i = 0; i < 300; ++i) right += callBack(i) == i;
    return right;
  });
  int right = 0;
  for (LONG i = 0; i < 300; ++i) right += echo(1000 + i) == 1000 + i;
  EXPECT_EQ(right, 300);
  EXPECT_EQ(fromServer.get(), 300);
  back->Release();
}

// Quick calls one after another are served by the worker that reads them;
// a slow call among them still leaves the next frame to another worker,
// so that a quick call beside it is answered while it runs.
TEST_F(ConnectionTest, ASlowCallAmongQuickOnesDoesNotHoldUpTheNext) {
  ASSERT_NE(proxy, nullptr);
  for (LONG i = 0; i < 200; ++i) ASSERT_EQ(echo(i), i);
  auto held = std::async(std::launch::async, [&] {
    LONG result = -1;
    return SUCCEEDED(proxy->hold(&result, 3)) ? result : -1;
  });
  ASSERT_TRUE(server.calls.waitHeld());
  auto next = std::async(std::launch::async, [&] { return echo(4); });
  ASSERT_EQ(next.wait_for(20s), std::future_status::ready);
  EXPECT_EQ(next.get(), 4);
  server.calls.release();
  EXPECT_EQ(held.get(), 3);
  for (LONG i = 0; i < 200; ++i) ASSERT_EQ(echo(i), i);
}

TEST_F(ConnectionTest, ACallWhoseWorkerCannotStartIsStillAnsweredAndOthersAreServed) {
  ASSERT_NE(proxy, nullptr);
  // The worker serving the held call cannot start a reader beside it.
  platform::com::failThreadStarts(1);
  auto held = std::async(std::launch::async, [&] {
    LONG result = -1;
    const HRESULT hr = proxy->hold(&result, 7);
    return hr == S_OK ? result : -1;
  });
  ASSERT_TRUE(server.calls.waitHeld());
  auto next = std::async(std::launch::async, [&] { return echo(8); });
  server.calls.release();
  EXPECT_EQ(held.get(), 7);
  EXPECT_EQ(next.get(), 8);
  EXPECT_EQ(echo(9), 9);

  // A connection whose first worker cannot start is refused at once; the
  // next one is served.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  platform::com::failThreadStarts(1);
  auto refusedServer = Connection::start(pair[1], &server, 0);
  auto refusedClient = Connection::start(pair[0], nullptr, 0);
  EXPECT_TRUE(refusedServer->isBroken());
  EXPECT_EQ(activate(*refusedClient), nullptr);
  refusedClient->close();
  refusedServer->close();
  EXPECT_EQ(echo(10), 10);
}

TEST_F(ConnectionTest, LargeFramesAtOnceHoldNoMoreThanTheConnectionsShareOfMemory) {
  ASSERT_NE(proxy, nullptr);
  const std::vector<BYTE> block(40u * 1024u * 1024u, 0x5A);
  constexpr int kCallers = 4;
  std::vector<std::future<LONG>> callers;
  for (int i = 0; i < kCallers; ++i) {
    callers.push_back(std::async(std::launch::async, [&] {
      LONG result = -1;
      const HRESULT hr = proxy->put(&result, block.data(), static_cast<LONG>(block.size()));
      return hr == S_OK ? result : -1;
    }));
  }
  for (auto& caller : callers) EXPECT_EQ(caller.get(), static_cast<LONG>(block.size()));
  EXPECT_GT(server.calls.peakBudget(), 0u);
  EXPECT_LE(server.calls.peakBudget(), platform::com::kConnectionBudget);
  EXPECT_EQ(serverEnd->reserved(), 0u);
  EXPECT_EQ(platform::com::budgetInUse(), 0u);
}

TEST_F(ConnectionTest, AnAnswersBlockArrivesWholeAndIsCountedWhileTheMethodFillsIt) {
  ASSERT_NE(proxy, nullptr);
  constexpr LONG kSize = static_cast<LONG>(platform::com::kMaxOutBlock);
  std::vector<unsigned char> answer(kSize);
  LONG result = -1;
  ASSERT_EQ(proxy->get(&result, answer.data(), kSize), S_OK);
  EXPECT_EQ(result, kSize);
  EXPECT_EQ(answer.front(), 0x6B);
  EXPECT_EQ(answer.back(), 0x6B);
  // The block counts while the method fills it, beside the call's
  // allowance; the answer takes it over rather than copying it.
  EXPECT_GE(server.calls.peakBudget(), static_cast<std::size_t>(kSize));
  EXPECT_LT(server.calls.peakBudget(), static_cast<std::size_t>(kSize) + platform::com::kCallAllowance * 2);
}

TEST_F(ConnectionTest, ACallThatWouldHoldMoreThanItsConnectionsBoundIsRefusedAndTheNextIsServed) {
  ASSERT_NE(proxy, nullptr);
  // 48 MiB of request and as much again kept by the object, or asked for
  // as an answer beside a request of as much: each alone passes 80 MiB.
  const std::vector<BYTE> block(48u * 1024u * 1024u, 0x3D);
  LONG result = -1;
  EXPECT_EQ(proxy->copy(&result, block.data(), static_cast<LONG>(block.size())), E_INVALIDARG);
  EXPECT_EQ(echo(12), 12);
  // A copy the bound has room for is held.
  const std::vector<BYTE> small(8u * 1024u * 1024u, 0x3D);
  EXPECT_EQ(proxy->copy(&result, small.data(), static_cast<LONG>(small.size())), S_OK);
  EXPECT_EQ(result, static_cast<LONG>(small.size()));
  EXPECT_FALSE(clientEnd->isBroken());
}

TEST_F(ConnectionTest, AServersPeerThatStopsTakingItsAnswersLosesItsConnection) {
  platform::setRootSetting("ComFrameStallMs", "200");
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  Server stalled;
  auto stalledEnd = Connection::start(pair[1], &stalled, 0);
  // An activation, and calls for 1 MiB answers whose bytes are never read.
  platform::com::FrameHeader header{};
  header.kind = static_cast<std::uint8_t>(platform::com::FrameKind::Activate);
  header.callId = 1;
  platform::com::Writer activation;
  const CLSID none{};
  activation.put(&none, sizeof none);
  activation.put(&IID_ICalls, sizeof IID_ICalls);
  header.size = static_cast<std::uint32_t>(activation.size());
  ASSERT_EQ(::send(pair[0], &header, sizeof header, 0), static_cast<ssize_t>(sizeof header));
  ASSERT_EQ(::send(pair[0], activation.bytes().data(), activation.size(), 0), static_cast<ssize_t>(activation.size()));
  // The activation's answer: its header, a presence byte and the object id.
  platform::com::FrameHeader reply{};
  ASSERT_EQ(::recv(pair[0], &reply, sizeof reply, MSG_WAITALL), static_cast<ssize_t>(sizeof reply));
  ASSERT_EQ(reply.code, S_OK);
  std::vector<BYTE> object(reply.size);
  ASSERT_EQ(::recv(pair[0], object.data(), object.size(), MSG_WAITALL), static_cast<ssize_t>(object.size()));
  LONG id = 0;
  std::memcpy(&id, object.data() + 1, sizeof id);
  platform::com::Writer get;
  get.putLong(static_cast<LONG>(platform::com::kMaxOutBlock));
  header.kind = static_cast<std::uint8_t>(platform::com::FrameKind::Call);
  header.object = static_cast<std::uint32_t>(id);
  header.code = 7;
  header.size = static_cast<std::uint32_t>(get.size());
  for (std::uint32_t call = 2; call < 10; ++call) {
    header.callId = call;
    ASSERT_EQ(::send(pair[0], &header, sizeof header, 0), static_cast<ssize_t>(sizeof header));
    ASSERT_EQ(::send(pair[0], get.bytes().data(), get.size(), 0), static_cast<ssize_t>(get.size()));
  }
  EXPECT_TRUE(stalled.waitEnded(10s));
  stalledEnd->close();
  EXPECT_EQ(stalledEnd->reserved(), 0u);
  ::close(pair[0]);
  EXPECT_EQ(echo(13), 13);
}

TEST_F(ConnectionTest, AFrameThatStopsInTheMiddleEndsItsConnection) {
  platform::setRootSetting("ComFrameStallMs", "200");
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  Server stalled;
  auto stalledEnd = Connection::start(pair[1], &stalled, 0);
  // A header announcing 1 MiB, and ten bytes of it.
  platform::com::FrameHeader header{};
  header.size = 1024 * 1024;
  header.kind = static_cast<std::uint8_t>(platform::com::FrameKind::Call);
  header.callId = 1;
  ASSERT_EQ(::send(pair[0], &header, sizeof header, 0), static_cast<ssize_t>(sizeof header));
  const char start[10] = {};
  ASSERT_EQ(::send(pair[0], start, sizeof start, 0), static_cast<ssize_t>(sizeof start));
  EXPECT_TRUE(stalled.waitEnded(10s));
  EXPECT_EQ(stalledEnd->reserved(), 0u);
  stalledEnd->close();
  ::close(pair[0]);
  // The other connection was not held up.
  EXPECT_EQ(echo(11), 11);
}

// A server's object that holds a reference of its process, as the
// communication server's objects do; the release's result is told.
class ServerObject final : public ICalls {
 public:
  ServerObject(std::function<void()> releasing, std::function<void(ULONG)> released)
      : releasing(std::move(releasing)), released(std::move(released)) {
    CoAddRefServerProcess();
  }
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid != IID_IUnknown && riid != IID_ICalls) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<ICalls*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override {
    const ULONG left = --references;
    if (left == 0) delete this;
    return left;
  }
  HRESULT echo(LONG* result, LONG value) override {
    *result = value;
    return S_OK;
  }
  HRESULT fail(LONG*, LONG) override { return E_NOTIMPL; }
  HRESULT hold(LONG*, LONG) override { return E_NOTIMPL; }
  HRESULT put(LONG*, const unsigned char*, LONG) override { return E_NOTIMPL; }
  HRESULT get(LONG*, unsigned char*, LONG) override { return E_NOTIMPL; }
  HRESULT copy(LONG*, const unsigned char*, LONG) override { return E_NOTIMPL; }

 private:
  ~ServerObject() {
    releasing();
    released(CoReleaseServerProcess());
  }
  std::atomic<ULONG> references{0};
  std::function<void()> releasing;
  std::function<void(ULONG)> released;
};

// A factory that lives as long as the process: it counts no references.
class StaticFactory : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT LockServer(BOOL) override { return S_OK; }

 protected:
  ~StaticFactory() = default;
};

// Makes server objects; the one after `holdNext` waits in its making until
// the test lets it go. Tells when an object's release begins, and the count
// it left.
class GatedFactory final : public StaticFactory {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    {
      std::unique_lock guard(lock);
      if (holding) {
        holding = false;
        entered = true;
        changed.notify_all();
        changed.wait(guard, [&] { return let; });
      }
    }
    auto* made = new ServerObject(
        [this] {
          std::lock_guard guard(lock);
          ++releasing;
          changed.notify_all();
        },
        [this](ULONG left) {
          std::lock_guard guard(lock);
          releases.push_back(left);
          changed.notify_all();
        });
    made->AddRef();
    const HRESULT hr = made->QueryInterface(riid, object);
    made->Release();
    return hr;
  }

  // Holds the next making, with nothing told yet.
  void holdNext() {
    std::lock_guard guard(lock);
    holding = true;
    entered = let = false;
    releasing = 0;
    releases.clear();
  }
  bool waitEntered() {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, 20s, [&] { return entered; });
  }
  bool waitReleasing() {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, 20s, [&] { return releasing > 0; });
  }
  void letGo() {
    std::lock_guard guard(lock);
    let = true;
    changed.notify_all();
  }
  // The counts left by the first `count` releases.
  std::vector<ULONG> waitReleases(std::size_t count) {
    std::unique_lock guard(lock);
    changed.wait_for(guard, 20s, [&] { return releases.size() >= count; });
    return releases;
  }

 private:
  std::mutex lock;
  std::condition_variable changed;
  bool holding = false;
  bool entered = false;
  bool let = false;
  int releasing = 0;
  std::vector<ULONG> releases;
};

// {3C1F4E21-7A51-4B0C-9D6E-0F1A2B3C4D5E}
const CLSID kGatedClass = {0x3C1F4E21, 0x7A51, 0x4B0C, {0x9D, 0x6E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};

ICalls* activateGated() {
  void* object = nullptr;
  return SUCCEEDED(CoCreateInstance(kGatedClass, nullptr, CLSCTX_LOCAL_SERVER, IID_ICalls, &object))
             ? static_cast<ICalls*>(object)
             : nullptr;
}

// The server's last object goes while a second client's activation is
// making its object: the count does not reach 0 (the class is not
// suspended under the new client, which keeps a live server), and a third
// client still finds this server.
TEST(ServerLifetimeTest, TheLastObjectGoingDuringAnActivationLeavesTheNewClientALiveServer) {
  platform::com::useMarshaller(IID_ICalls, &marshaller);
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  // The registration holds its factory until the process ends.
  static GatedFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kGatedClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  ICalls* first = activateGated();
  ASSERT_NE(first, nullptr);

  factory.holdNext();
  auto second = std::async(std::launch::async, [] {
    const bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    ICalls* made = activateGated();
    if (joined) CoUninitialize();
    return made;
  });
  ASSERT_TRUE(factory.waitEntered());
  // The first client leaves while the second's object is being made (its
  // release waits on the server's side for that making, so it runs apart).
  std::thread leaving([first] { first->Release(); });
  const bool releasing = factory.waitReleasing();
  factory.letGo();
  ICalls* kept = second.get();
  leaving.join();
  ASSERT_TRUE(releasing);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(factory.waitReleases(1), std::vector<ULONG>{1u});

  LONG result = 0;
  EXPECT_EQ(kept->echo(&result, 5), S_OK);
  EXPECT_EQ(result, 5);
  ICalls* third = activateGated();
  EXPECT_NE(third, nullptr);
  if (third) third->Release();
  kept->Release();
  // The objects go on the server's side after their clients let go.
  EXPECT_EQ(factory.waitReleases(third ? 3 : 2).back(), 0u);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  CoUninitialize();
}

// Makes the one static object of the next server.
class CallsFactory final : public StaticFactory {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    return calls.QueryInterface(riid, object);
  }

 private:
  Calls calls;
};

// {3C1F4E22-7A51-4B0C-9D6E-0F1A2B3C4D5E}
const CLSID kEndingClass = {0x3C1F4E22, 0x7A51, 0x4B0C, {0x9D, 0x6E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};

// A server whose process is on its way out has taken a client's connection
// and its activation, and ends without an answer (its socket gone, a new
// server registered): the client is served by the new server, not told
// that the old one went (1722).
TEST(ServerLifetimeTest, AServerEndingBeforeItAnswersAnActivationLeavesTheClientToTheNextServer) {
  platform::com::useMarshaller(IID_ICalls, &marshaller);
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  const std::string path = platform::com::socketPath(kEndingClass);
  const int listener = platform::listenLocalSocket(path, 8);
  ASSERT_GE(listener, 0);
  // The registration holds its factory until the process ends.
  static CallsFactory next;
  DWORD cookie = 0;
  HRESULT registered = E_FAIL;
  std::size_t taken = 0;
  std::thread ending([&] {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::unlink(path.c_str());
    ::close(listener);
    if (fd < 0) return;
    // The whole activation frame, as a server's reader takes it.
    platform::com::FrameHeader header{};
    std::vector<BYTE> frame(sizeof header);
    while (taken < frame.size()) {
      const ssize_t got = ::recv(fd, frame.data() + taken, frame.size() - taken, 0);
      if (got <= 0) break;
      taken += static_cast<std::size_t>(got);
      if (taken == sizeof header) {
        std::memcpy(&header, frame.data(), sizeof header);
        frame.resize(sizeof header + header.size);
      }
    }
    registered = CoRegisterClassObject(kEndingClass, &next, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    ::close(fd);
  });
  void* object = nullptr;
  const HRESULT hr = CoCreateInstance(kEndingClass, nullptr, CLSCTX_LOCAL_SERVER, IID_ICalls, &object);
  ending.join();
  EXPECT_EQ(taken, sizeof(platform::com::FrameHeader) + sizeof(CLSID) + sizeof(IID));
  ASSERT_EQ(registered, S_OK);
  ASSERT_EQ(hr, S_OK);
  auto* served = static_cast<ICalls*>(object);
  LONG result = 0;
  EXPECT_EQ(served->echo(&result, 6), S_OK);
  EXPECT_EQ(result, 6);
  served->Release();
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  CoUninitialize();
}

// {3C1F4E23-7A51-4B0C-9D6E-0F1A2B3C4D5E}
const CLSID kSuspendedClass = {0x3C1F4E23, 0x7A51, 0x4B0C, {0x9D, 0x6E, 0x0F, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};

// Once a class is suspended (its last object went) the socket's name is no
// longer its own: the socket that a new server binds there, here one with
// the very inode the first had, stays when the first class is revoked.
TEST(ServerLifetimeTest, ARevokedClassLeavesTheSocketBoundAfterItsSuspension) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  static CallsFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kSuspendedClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  const std::string path = platform::com::socketPath(kSuspendedClass);
  const std::string kept = path + ".kept";
  ASSERT_EQ(::link(path.c_str(), kept.c_str()), 0);
  EXPECT_EQ(CoSuspendClassObjects(), S_OK);
  struct stat info {};
  EXPECT_NE(::stat(path.c_str(), &info), 0);
  ASSERT_EQ(::rename(kept.c_str(), path.c_str()), 0);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  ::unlink(path.c_str());
  CoUninitialize();
}

}  // namespace
