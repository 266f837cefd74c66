// A private network for one test: the calling thread moves into a fresh
// network namespace with loopback up and test subnets (veth pairs with
// 10.x addresses), so that broadcasts and fixed ports reach only the test's
// own peers and nothing leaves the machine. Everything the thread opens or
// starts afterwards (sockets, threads, processes through CreateProcessA)
// lives in that namespace; make the namespace before anything that makes
// sockets or threads.
//
// Needs root (CAP_SYS_ADMIN): a thread of a running process can get a
// network namespace of its own, but not the user namespace that would stand
// in for root. Where that fails, or the "ip" program (iproute2) is missing,
// unavailable() is true and the test skips; any other failure fails it:
//
//   platform::net::testing::NetNamespace network({{"t0", "10.1.0.1/24"}});
//   PNQT_REQUIRE_NAMESPACE(network);
#pragma once

#include "platform/base/scoped.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace platform::net::testing {

// One subnet: a veth pair, `name` and its peer `name` + "p", both in the
// namespace. The first end holds the addresses; the peer has none, so
// traffic to an unused address of the subnet goes out and is never
// answered.
struct TestSubnet {
  std::string name;                    // at most 14 characters
  std::string address;                 // "10.1.0.1/24": the first address with the subnet's prefix
  std::vector<std::string> more = {};  // more addresses of the same subnet ("10.1.0.20")
  bool up = true;                      // false: both ends stay down
  std::string mac = {};                // "02:00:00:00:01:01"; empty: the host picks one
  std::string peerMac = {};
  std::string gateway = {};            // a default route through this subnet ("10.1.0.254")
  // Addresses of the peer end, which then lives in a second namespace, the
  // devices' side: peers started there (inDevices) are nodes of their own
  // behind the link, as on a real network, instead of addresses of the
  // host under test.
  std::vector<std::string> apart = {};
};

class NetNamespace {
 public:
  explicit NetNamespace(const std::vector<TestSubnet>& subnets = {});
  NetNamespace(std::initializer_list<TestSubnet> subnets) : NetNamespace(std::vector<TestSubnet>(subnets)) {}
  // Takes the thread back to the namespace it came from; the namespace and
  // its interfaces go when nothing uses them any more. Must run on the
  // thread that made it.
  ~NetNamespace();
  NetNamespace(const NetNamespace&) = delete;
  NetNamespace& operator=(const NetNamespace&) = delete;

  bool ok() const { return entered_ && reason_.empty(); }
  // No namespace can be made on this machine (not root, no "ip").
  bool unavailable() const { return unavailable_; }
  const std::string& reason() const { return reason_; }

  // Runs the work on the calling thread (the one that made the namespace)
  // inside the devices' side, where sockets and threads made by it stay;
  // false when there is none.
  bool inDevices(const std::function<void()>& work);
  // Takes a subnet's link (its host end) down or up; up waits, bounded, for
  // the carrier. Pulls the cable without stopping anything on either side.
  // "" or why it failed.
  std::string setLinkUp(const std::string& name, bool up);

 private:
  bool enter();
  bool configure(const std::vector<TestSubnet>& subnets);
  bool awaitLinks(int netlink, const std::vector<TestSubnet>& subnets);

  std::thread::id thread_;
  ScopedFd home_;
  ScopedFd own_;      // the namespace made here
  ScopedFd devices_;  // the devices' side, when a subnet has addresses apart
  bool entered_ = false;
  bool unavailable_ = false;
  std::string reason_;
};

}  // namespace platform::net::testing

// Skips the test when namespaces cannot be made here, fails it when the
// namespace could not be set up.
#define PNQT_REQUIRE_NAMESPACE(network)                                   \
  do {                                                                    \
    if ((network).unavailable()) GTEST_SKIP() << (network).reason();      \
    ASSERT_TRUE((network).ok()) << (network).reason();                    \
  } while (false)
