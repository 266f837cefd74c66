// Print throughput of the DOV3 print road into the simulated device.
//
// One iteration writes 64 KiB of print data. "Session" writes through the
// printer connection as the core does (Dov3PrintSession, Dov3NpaProtocol,
// Dov3Protocol, Dov3TcpAdapter, the ws2_32 binding). "RawSocket" opens the
// same channel with the channel-open frame on a plain host socket and
// writes the same bytes: the ceiling of the device's listener. Both go into
// one simulated device on loopback, which takes the bytes as print data
// (its records are cleared every 16 MiB).
#include "export/Common/Data.h"
#include "export/Common/Localize.h"
#include "platform/net/testing/RawSocket.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/NetDevice.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/channel/Dov3TcpAdapter.h"
#include "transports/dov3/session/Dov3NpaProtocol.h"
#include "transports/dov3/session/Dov3PrintSession.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using platform::net::testing::RawSocket;

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::uint32_t kDevice = 0x7F000001;
constexpr int kClearEvery = 256;

// A port that nothing on the device's address uses now (TCP and UDP).
std::uint16_t freePort() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::uint16_t port = RawSocket::openUdp(kDevice).port();
    if (port && RawSocket::listenTcp(kDevice, port).valid()) return port;
  }
  return 0;
}

// The device, started once for the whole run.
sim::NetDevice* device(std::uint16_t& port) {
  static std::uint16_t tcpPort = freePort();
  static sim::NetDevice* started = [] {
    sim::NetConfig config;
    config.address = kDevice;
    config.tcpPort = tcpPort;
    config.udpPort = freePort();
    config.probePort = freePort();
    config.hcpPort = freePort();
    config.hcp1Port = freePort();
    config.daz1Port = freePort();
    config.tickleInterval = std::chrono::milliseconds(0);
    auto* made = new sim::NetDevice(config);
    if (made->start().empty()) return made;
    delete made;
    return static_cast<sim::NetDevice*>(nullptr);
  }();
  port = tcpPort;
  return started;
}

std::vector<unsigned char> printData() {
  std::vector<unsigned char> bytes(kChunk);
  for (std::size_t i = 0; i < kChunk; ++i) bytes[i] = static_cast<unsigned char>(0x20 + i % 0x5F);
  return bytes;
}

struct PrintConnection {
  explicit PrintConnection(std::uint16_t port) : protocol(text()), adapter("127.0.0.1", port) {
    session.setPeer(1, &npa);
    npa.setPeer(0, &session);
    npa.setPeer(1, &protocol);
    protocol.setPeer(0, &npa);
    protocol.setPeer(1, &adapter);
    adapter.setPeer(0, &protocol);
  }
  ~PrintConnection() { session.close(); }
  static std::string text() {
    std::string t;
    setLongProperty(t, PropertyKey::ChannelId, 1);
    return t;
  }
  Dov3PrintSession session;
  Dov3NpaProtocol npa;
  Dov3Protocol protocol;
  Dov3TcpAdapter adapter;
};

void PrintSession(benchmark::State& state) {
  Localize::createInstance(nullptr);
  std::uint16_t port = 0;
  sim::NetDevice* simulated = device(port);
  if (!simulated) return state.SkipWithError("the simulated device cannot start");
  PrintConnection printer(port);
  if (printer.session.open() != 0) return state.SkipWithError("the print channel cannot be opened");
  const std::vector<unsigned char> bytes = printData();
  int iteration = 0;
  for (auto _ : state) {
    Data data(bytes.data(), static_cast<int>(bytes.size()));
    printer.session.doWrite(data);
    if (data.getErrorCode() != 0 || data.size() != 0) return state.SkipWithError("a write failed");
    if (++iteration % kClearEvery == 0) simulated->clearRecords();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunk));
}
BENCHMARK(PrintSession)->UseRealTime();

void PrintRawSocket(benchmark::State& state) {
  std::uint16_t port = 0;
  sim::NetDevice* simulated = device(port);
  if (!simulated) return state.SkipWithError("the simulated device cannot start");
  RawSocket socket = RawSocket::connectTcp(kDevice, port);
  const unsigned char open[9] = {'D', 'O', 'V', '3', 0, 0, 0, 0, 1};
  unsigned char tickle[9];
  if (!socket.valid() || !socket.sendAll(open, sizeof open) || socket.receive(tickle, sizeof tickle, 5000) <= 0)
    return state.SkipWithError("the print channel cannot be opened");
  const std::vector<unsigned char> bytes = printData();
  int iteration = 0;
  for (auto _ : state) {
    if (!socket.sendAll(bytes.data(), bytes.size())) return state.SkipWithError("a send failed");
    if (++iteration % kClearEvery == 0) simulated->clearRecords();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunk));
}
BENCHMARK(PrintRawSocket)->UseRealTime();

}  // namespace
