// The DAZ1 print path against the simulated device, beside plain UDP.
//
// "Daz1/Print": one iteration writes 64 KiB of print data through an open
// session (session, NPA layer, protocol, UDP adapter) into the simulator,
// in acknowledged ForwardData frames of up to 1400 bytes. "RawUdp/
// RequestAck": one iteration sends the same 64 KiB as 1400-byte datagrams
// to an echo thread, each waiting for a 14-byte acknowledgement: the
// ceiling of a one-in-flight exchange on this machine.
#include "platform/net/testing/RawSocket.h"
#include "sim/NetDevice.h"
#include "sim/testing/NetPeer.h"
#include "transports/daz1/protocol/Daz1Protocol.h"
#include "transports/daz1/protocol/Daz1UdpAdapter.h"
#include "transports/daz1/session/Daz1NpaProtocol.h"
#include "transports/daz1/session/Daz1Session.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using platform::net::testing::kLoopback;
using platform::net::testing::RawSocket;

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kDatagram = 1400;

void Daz1Print(benchmark::State& state) {
  sim::testing::Stage stage(false);
  if (!stage.failure.empty() || stage.skipped()) {
    state.SkipWithError("no stage");
    return;
  }
  sim::NetConfig config;
  config.protocol = sim::NetProtocol::Daz1;
  config.address = stage.device;
  config.tcpPort = config.udpPort = config.probePort = config.hcpPort = config.hcp1Port = 0;
  config.daz1Port = stage.daz1Port;
  sim::NetDevice device(config);
  if (!device.start().empty()) {
    state.SkipWithError("no device");
    return;
  }
  LinkedComponent top;
  Daz1Session session;
  Daz1NpaProtocol npa;
  Daz1Protocol protocol;
  Daz1UdpAdapter adapter(stage.device, stage.daz1Port);
  session.setPeer(0, &top);
  session.setPeer(1, &npa);
  npa.setPeer(0, &session);
  npa.setPeer(1, &protocol);
  protocol.setPeer(0, &npa);
  protocol.setPeer(1, &adapter);
  adapter.setPeer(0, &protocol);
  session.setProtocol(&protocol);
  if (session.open() != 0) {
    state.SkipWithError("open failed");
    return;
  }
  std::vector<unsigned char> bytes(kChunk, 0x42);
  for (auto _ : state) {
    Data data(bytes.data(), static_cast<int>(bytes.size()));
    session.doWrite(data);
    if (data.getErrorCode() != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kChunk));
  session.close();
  protocol.shutdown();
  adapter.setPeer(0, nullptr);
}
BENCHMARK(Daz1Print)->Name("Daz1/Print")->UseRealTime();

// The protocol alone: an echo thread that acknowledges each ForwardData
// with its sequence number, as the device does, and owns nothing else.
void Daz1PrintToEcho(benchmark::State& state) {
  RawSocket device = RawSocket::openUdp(kLoopback);
  std::atomic<bool> running{true};
  std::thread echo([&] {
    std::vector<unsigned char> buffer(2048);
    while (running) {
      std::uint32_t from = 0;
      std::uint16_t port = 0;
      const long n = device.receiveFrom(buffer.data(), buffer.size(), 100, &from, &port);
      if (n < 14) continue;
      unsigned char answer[14] = {'D', 'A', 'Z', '1', 0, 0x30, buffer[6]};
      std::vector<unsigned char> reply;
      if (buffer[5] == 0x03) {  // Open: a Reply naming the sender as owner, with cache data
        reply.assign(14 + 42, 0);
        std::copy(answer, answer + 4, reply.begin());
        reply[13] = 42;
        reply[26] = static_cast<unsigned char>(from >> 24), reply[27] = static_cast<unsigned char>(from >> 16);
        reply[28] = static_cast<unsigned char>(from >> 8), reply[29] = static_cast<unsigned char>(from);
        reply[30] = static_cast<unsigned char>(port >> 8), reply[31] = static_cast<unsigned char>(port);
      } else {
        reply.assign(answer, answer + 14);
      }
      device.sendTo(reply.data(), reply.size(), from, port);
    }
  });
  LinkedComponent top;
  Daz1Protocol protocol;
  Daz1UdpAdapter adapter(kLoopback, device.port());
  protocol.setPeer(0, &top);
  protocol.setPeer(1, &adapter);
  adapter.setPeer(0, &protocol);
  if (protocol.doOpen() != 0) state.SkipWithError("open failed");
  std::vector<unsigned char> bytes(kChunk, 0x42);
  for (auto _ : state) {
    Data data(bytes.data(), static_cast<int>(bytes.size()));
    protocol.doWrite(data);
    if (data.getErrorCode() != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kChunk));
  protocol.shutdown();
  adapter.setPeer(0, nullptr);
  running = false;
  echo.join();
}
BENCHMARK(Daz1PrintToEcho)->Name("Daz1/PrintToEcho")->UseRealTime();

void RawUdpRequestAck(benchmark::State& state) {
  RawSocket host = RawSocket::openUdp(kLoopback);
  RawSocket device = RawSocket::openUdp(kLoopback);
  std::atomic<bool> running{true};
  std::thread echo([&] {
    std::vector<unsigned char> buffer(2048);
    unsigned char ack[14] = {'D', 'A', 'Z', '1', 0, 0x30};
    while (running) {
      std::uint32_t from = 0;
      std::uint16_t port = 0;
      if (device.receiveFrom(buffer.data(), buffer.size(), 100, &from, &port) > 0)
        device.sendTo(ack, sizeof ack, from, port);
    }
  });
  std::vector<unsigned char> request(kDatagram + 14, 0x42);
  unsigned char ack[64];
  for (auto _ : state) {
    for (std::size_t sent = 0; sent < kChunk; sent += kDatagram) {
      host.sendTo(request.data(), request.size(), kLoopback, device.port());
      if (host.receiveFrom(ack, sizeof ack, 5000) <= 0) state.SkipWithError("no acknowledgement");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kChunk));
  running = false;
  echo.join();
}
BENCHMARK(RawUdpRequestAck)->Name("RawUdp/RequestAck")->UseRealTime();

}  // namespace
