// Discovery time of DOV3 devices by the number of devices.
//
// One run per count (1, 10, 100, 250 simulated devices on 10.9.0.0/16 of a
// private network namespace, behind the host's link in a namespace of their
// own; each answers after a random 20-120 ms as a multicast-DNS responder
// does). "Client" is one pass of the transport's
// host-configuration discovery client (query broadcast, then its fixed
// answer wait of 2000 ms per network): its time must stay flat in the count,
// bounded by that wait, and every device must be found ("found" counter).
// "RawSocket" broadcasts the same 41-byte query from a plain host socket
// and stops at the last answer: what the devices and the network need (at
// most the devices' answer spread), the floor beside which the client's
// figure is read.
#include "export/Common/Localize.h"
#include "platform/net/testing/NetNamespace.h"
#include "platform/net/testing/NetStage.h"
#include "platform/net/testing/RawSocket.h"
#include "sim/NetDevice.h"
#include "transports/dov3/hostconfig/HcpDiscoveryClient.h"
#include "transports/dov3/hostconfig/HcpMessages.h"

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::net::testing::ipv4;
using platform::net::testing::NetNamespace;
using platform::net::testing::RawSocket;
using platform::net::testing::TestSubnet;

std::uint32_t deviceAddress(int index) { return ipv4("10.9.1.0") + 1 + static_cast<std::uint32_t>(index); }

// The namespace with `count` devices, made on the benchmark's thread before
// any socket and taken down after the run.
struct Network {
  explicit Network(int count) {
    // Each simulated device holds several sockets: 250 of them need more
    // than the usual 1024 descriptors.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
      files.rlim_cur = files.rlim_max;
      ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // The devices behind the link, on the other side of the subnet: the
    // host has its one address, as on a real network.
    TestSubnet subnet{"t0", "10.9.0.1/16"};
    for (int i = 0; i < count; ++i) subnet.apart.push_back(platform::net::testing::dotted(deviceAddress(i)));
    space = std::make_unique<NetNamespace>(std::vector<TestSubnet>{subnet});
    if (!space->ok()) {
      why = space->reason();
      return;
    }
    space->inDevices([&] {
      for (int i = 0; i < count && why.empty(); ++i) {
        sim::NetConfig config;
        config.address = deviceAddress(i);
        config.mac = {0x02, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
        config.tickleInterval = std::chrono::milliseconds(0);
        devices.push_back(std::make_unique<sim::NetDevice>(config));
        why = devices.back()->start();
      }
    });
  }
  ~Network() {
    devices.clear();
    space.reset();
  }
  std::unique_ptr<NetNamespace> space;
  std::vector<std::unique_ptr<sim::NetDevice>> devices;
  std::string why;
};

void Client(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Network network(count);
  if (!network.why.empty()) return state.SkipWithError(network.why.c_str());
  Localize::createInstance(nullptr);
  size_t found = 0;
  {
    HcpDiscoveryClient client;
    for (auto _ : state) {
      client.discover("", 0);
      found = client.getRecords().size();
    }
  }
  Localize::destroyInstance();
  state.counters["found"] = static_cast<double>(found);
  if (found != static_cast<size_t>(count))
    state.SkipWithError(("not every device was found: " + std::to_string(found)).c_str());
}
BENCHMARK(Client)
    ->Name("Dov3Discovery/Client")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(250)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void RawSocketQuery(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Network network(count);
  if (!network.why.empty()) return state.SkipWithError(network.why.c_str());
  const auto query = hcp::makeQuery();
  size_t found = 0;
  for (auto _ : state) {
    RawSocket socket = RawSocket::openUdp(0, 0, true);
    if (socket.sendTo(query->getBuffer(), static_cast<size_t>(query->size()), ipv4("10.9.255.255"), hcp::kQueryPort) !=
        query->size())
      return state.SkipWithError("the query cannot be sent");
    found = 0;
    unsigned char answer[4096];
    while (found < static_cast<size_t>(count) && socket.receiveFrom(answer, sizeof answer, 2000) > 0) ++found;
  }
  state.counters["found"] = static_cast<double>(found);
  if (found != static_cast<size_t>(count))
    state.SkipWithError(("not every device answered: " + std::to_string(found)).c_str());
}
BENCHMARK(RawSocketQuery)
    ->Name("Dov3Discovery/RawSocket")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(250)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
