// What a client that is not trusted sends the communication server: frames
// through the server's side of a connection (the frame reader), and
// requests through the stubs of IQmx (the argument unpacking). Never a
// crash, a leak, a read beyond what came or a hang: every call is answered
// or its connection ends.
//
// Input: byte 0 chooses the road (even: the stubs, odd: frames); for the
// stubs byte 1 chooses the method and the rest is its request; for frames
// the rest is what the socket carries.
#include "platform/com/Connection.h"
#include "tools/proxy/QmxInterfaces.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

using platform::com::Connection;

// {0D5C1A2B-3E4F-4061-8273-94A5B6C7D8E9}: the interface id the frames name.
const IID kQmxIid = {0x0D5C1A2B, 0x3E4F, 0x4061, {0x82, 0x73, 0x94, 0xA5, 0xB6, 0xC7, 0xD8, 0xE9}};

// Answers every method as done: what matters is what reaches it.
#define PNQT_FUZZ_NULL_METHOD(slot, name, ...) \
  HRESULT name(PNQT_COM_MAP(PNQT_COM_PARAM, __VA_ARGS__)) override { return S_OK; }

class NullQmx final : public IQmx {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid != IID_IUnknown && riid != kQmxIid) return E_NOINTERFACE;
    *object = static_cast<IQmx*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  PNQT_IQMX_METHODS(PNQT_FUZZ_NULL_METHOD)
};

class QmxProxy final : public platform::com::Proxy<IQmx> {
 public:
  using Proxy::Proxy;
  PNQT_IQMX_METHODS(PNQT_COM_PROXY_METHOD)
};

using StubFunction = HRESULT (*)(IUnknown*, Connection&, platform::com::Reader&, platform::com::Writer&);
#define PNQT_FUZZ_STUB(slot, name, ...) PNQT_COM_STUB_ENTRY(IQmx, slot, name, __VA_ARGS__)
struct StubEntry {
  DWORD slot;
  StubFunction function;
};
constexpr StubEntry kStubs[] = {PNQT_IQMX_METHODS(PNQT_FUZZ_STUB)};

class Marshaller final : public platform::com::InterfaceMarshaller {
 public:
  IUnknown* createProxy(platform::com::RemoteObject* remote) override { return new QmxProxy(remote); }
  HRESULT invoke(IUnknown* object, DWORD slot, Connection& connection, platform::com::Reader& request,
                 platform::com::Writer& reply) override {
    if (slot < 3 || slot - 3 >= std::size(kStubs)) return RPC_X_BAD_STUB_DATA;
    return kStubs[slot - 3].function(object, connection, request, reply);
  }
};

NullQmx server;
Marshaller marshaller;

class Activator final : public platform::com::Activator {
 public:
  HRESULT activate(const CLSID&, const IID& iid, IUnknown** object) override {
    return server.QueryInterface(iid, reinterpret_cast<void**>(object));
  }
  void ended(Connection&) override {}
};
Activator activator;

// A connection whose peer is gone: what a stub sends back (the release of
// a sink it could not use) fails at once instead of filling a socket.
Connection& deadConnection() {
  static std::shared_ptr<Connection> connection = [] {
    int pair[2];
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
    ::close(pair[1]);
    return Connection::start(pair[0], nullptr, 0);
  }();
  return *connection;
}

void throughStubs(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const StubEntry& entry = kStubs[data[0] % std::size(kStubs)];
  platform::com::Reader request(std::vector<BYTE>(data + 1, data + size));
  platform::com::Writer reply;
  try {
    entry.function(static_cast<IQmx*>(&server), deadConnection(), request, reply);
  } catch (const std::bad_alloc&) {
    // An out-block beyond the memory budget: the connection's edge answers it.
  }
}

void throughFrames(const std::uint8_t* data, std::size_t size) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
  std::shared_ptr<Connection> connection = Connection::start(pair[1], &activator, 0);
  // Written whole (the input is small), then the end of it; the replies are
  // read to the end, so that the server never waits to send them.
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t put = ::send(pair[0], data + sent, size - sent, MSG_NOSIGNAL);
    if (put <= 0) break;
    sent += static_cast<std::size_t>(put);
  }
  ::shutdown(pair[0], SHUT_WR);
  char replies[4096];
  while (::recv(pair[0], replies, sizeof replies, 0) > 0) {
  }
  connection->close();
  ::close(pair[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    platform::setRootSetting("ComFrameStallMs", "50");
    platform::com::useMarshaller(kQmxIid, &marshaller);
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  if (data[0] % 2 == 0) {
    throughStubs(data + 1, size - 1);
  } else {
    throughFrames(data + 1, size - 1);
  }
  return 0;
}
