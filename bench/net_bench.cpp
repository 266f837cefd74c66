// The net layer on loopback against plain host sockets.
//
// "Tcp/Send": one iteration sends 64 KiB on a connected TCP socket whose far
// end a thread drains; "Tcp/Receive": one iteration reads 64 KiB that a
// thread keeps sending. "Layer" goes through the exports of ws2_32.so,
// loaded by name as the system loads it (the socket table, the error
// mapping, the closed-socket checks); "Raw" is the same on host sockets:
// the ceiling. "UdpRoundTrip": one iteration sends a 64-byte request to an
// echo thread and waits for the reply.
#include "platform/net/net.h"
#include "platform/net/testing/RawSocket.h"
#include "platform/net/testing/Winsock.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using platform::net::testing::asName;
using platform::net::testing::kLoopback;
using platform::net::testing::RawSocket;
using platform::net::testing::Winsock;

constexpr std::size_t kChunk = 64 * 1024;
constexpr int kWaitMs = 5000;

// The layer, loaded and started once; null when it cannot be.
Winsock* winsock() {
  static Winsock* ws = [] {
    auto* loaded = new Winsock;
    if (loaded->start()) return loaded;
    delete loaded;
    return static_cast<Winsock*>(nullptr);
  }();
  return ws;
}

// A layer socket connected to a raw listener, and the accepted far end.
bool connectLayer(Winsock& ws, SOCKET& s, RawSocket& peer) {
  RawSocket listener = RawSocket::listenTcp(kLoopback);
  s = ws.socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in remote = ws.address(INADDR_LOOPBACK, listener.port());
  if (s == INVALID_SOCKET || ws.connect(s, asName(remote), sizeof remote) != 0) return false;
  peer = listener.accept(kWaitMs);
  return peer.valid();
}

bool connectRaw(RawSocket& s, RawSocket& peer) {
  RawSocket listener = RawSocket::listenTcp(kLoopback);
  s = RawSocket::connectTcp(kLoopback, listener.port());
  peer = listener.accept(kWaitMs);
  return s.valid() && peer.valid();
}

// Reads until the end of the stream.
std::thread drain(RawSocket& peer) {
  return std::thread([&peer] {
    std::vector<char> buffer(kChunk);
    while (peer.receive(buffer.data(), buffer.size(), kWaitMs) > 0) {
    }
  });
}

// Sends until the far end closes.
std::thread flood(RawSocket& peer) {
  return std::thread([&peer] {
    std::vector<char> buffer(kChunk, 'x');
    while (peer.sendAll(buffer.data(), buffer.size())) {
    }
  });
}

void TcpSendLayer(benchmark::State& state) {
  if (!winsock()) return state.SkipWithError("ws2_32.dll cannot be loaded");
  Winsock& ws = *winsock();
  SOCKET s;
  RawSocket peer;
  if (!connectLayer(ws, s, peer)) return state.SkipWithError("no connection");
  std::thread reader = drain(peer);
  std::vector<char> chunk(kChunk, 'p');
  for (auto _ : state) {
    if (ws.send(s, chunk.data(), static_cast<int>(chunk.size()), 0) != static_cast<int>(chunk.size())) {
      state.SkipWithError("send failed");
      break;
    }
  }
  ws.closesocket(s);
  reader.join();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunk));
}
BENCHMARK(TcpSendLayer)->Name("Tcp/Send/Layer")->UseRealTime();

void TcpSendRaw(benchmark::State& state) {
  RawSocket s, peer;
  if (!connectRaw(s, peer)) return state.SkipWithError("no connection");
  std::thread reader = drain(peer);
  std::vector<char> chunk(kChunk, 'p');
  for (auto _ : state) {
    if (!s.sendAll(chunk.data(), chunk.size())) {
      state.SkipWithError("send failed");
      break;
    }
  }
  s.close();
  reader.join();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunk));
}
BENCHMARK(TcpSendRaw)->Name("Tcp/Send/Raw")->UseRealTime();

void TcpReceiveLayer(benchmark::State& state) {
  if (!winsock()) return state.SkipWithError("ws2_32.dll cannot be loaded");
  Winsock& ws = *winsock();
  SOCKET s;
  RawSocket peer;
  if (!connectLayer(ws, s, peer)) return state.SkipWithError("no connection");
  std::thread writer = flood(peer);
  std::vector<char> buffer(kChunk);
  for (auto _ : state) {
    std::size_t got = 0;
    while (got < kChunk) {
      const int n = ws.recv(s, buffer.data() + got, static_cast<int>(kChunk - got), 0);
      if (n <= 0) return state.SkipWithError("recv failed");
      got += static_cast<std::size_t>(n);
    }
  }
  ws.closesocket(s);
  writer.join();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunk));
}
BENCHMARK(TcpReceiveLayer)->Name("Tcp/Receive/Layer")->UseRealTime();

void TcpReceiveRaw(benchmark::State& state) {
  RawSocket s, peer;
  if (!connectRaw(s, peer)) return state.SkipWithError("no connection");
  std::thread writer = flood(peer);
  std::vector<char> buffer(kChunk);
  for (auto _ : state) {
    if (!s.receiveAll(buffer.data(), kChunk, -1)) return state.SkipWithError("recv failed");
  }
  s.close();
  writer.join();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kChunk));
}
BENCHMARK(TcpReceiveRaw)->Name("Tcp/Receive/Raw")->UseRealTime();

// Echoes every datagram to its sender until told to stop.
class Echo {
 public:
  Echo() : socket_(RawSocket::openUdp(kLoopback)), thread_([this] { run(); }) {}
  ~Echo() {
    stop_ = true;
    thread_.join();
  }
  std::uint16_t port() const { return socket_.port(); }

 private:
  void run() {
    char buffer[2048];
    while (!stop_) {
      std::uint32_t address = 0;
      std::uint16_t port = 0;
      const long n = socket_.receiveFrom(buffer, sizeof buffer, 100, &address, &port);
      if (n >= 0) socket_.sendTo(buffer, static_cast<std::size_t>(n), address, port);
    }
  }
  RawSocket socket_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void UdpRoundTripLayer(benchmark::State& state) {
  if (!winsock()) return state.SkipWithError("ws2_32.dll cannot be loaded");
  Winsock& ws = *winsock();
  Echo echo;
  const SOCKET s = ws.socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in target = ws.address(INADDR_LOOPBACK, echo.port());
  char request[64] = {}, reply[2048];
  for (auto _ : state) {
    sockaddr_in from;
    int size = sizeof from;
    if (ws.sendto(s, request, sizeof request, 0, asName(target), sizeof target) != sizeof request ||
        ws.recvfrom(s, reply, sizeof reply, 0, asName(from), &size) != sizeof request) {
      state.SkipWithError("no reply");
      break;
    }
  }
  ws.closesocket(s);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UdpRoundTripLayer)->Name("UdpRoundTrip/Layer")->UseRealTime();

void UdpRoundTripRaw(benchmark::State& state) {
  Echo echo;
  RawSocket s = RawSocket::openUdp(kLoopback);
  char request[64] = {}, reply[2048];
  for (auto _ : state) {
    if (s.sendTo(request, sizeof request, kLoopback, echo.port()) != sizeof request ||
        s.receiveFrom(reply, sizeof reply, -1) != sizeof request) {
      state.SkipWithError("no reply");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UdpRoundTripRaw)->Name("UdpRoundTrip/Raw")->UseRealTime();

}  // namespace
