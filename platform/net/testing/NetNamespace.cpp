#include "platform/net/testing/NetNamespace.h"

#include "platform/base/base.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace platform::net::testing {
namespace {

constexpr int kLinkWaitMs = 5000;

std::string findIp() {
  for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
    if (::access(path, X_OK) == 0) return path;
  return {};
}

std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs "ip -batch" over the commands; false with the program's words.
bool runIp(const std::string& ip, const std::string& commands, std::string& output) {
  const std::string base = rootPath() + "/net-namespace-" + std::to_string(::getpid());
  const std::string script = base + ".ip";
  const std::string log = base + ".log";
  std::ofstream(script) << commands;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const char* argv[] = {ip.c_str(), "-batch", script.c_str(), nullptr};
  pid_t pid = -1;
  // posix_spawn starts the child from this thread, so it shares the
  // thread's namespace.
  const int rc = ::posix_spawn(&pid, ip.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (rc == 0) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  output = rc == 0 ? readFile(log) : std::string("cannot start ") + ip + ": " + std::strerror(rc);
  ::unlink(script.c_str());
  ::unlink(log.c_str());
  return rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool isRunning(int probe, const std::string& name) {
  ifreq request{};
  std::strncpy(request.ifr_name, name.c_str(), IFNAMSIZ - 1);
  return ::ioctl(probe, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) &&
         (request.ifr_flags & IFF_RUNNING);
}

}  // namespace

NetNamespace::NetNamespace(const std::vector<TestSubnet>& subnets) : thread_(std::this_thread::get_id()) {
  if (enter()) configure(subnets);
}

NetNamespace::~NetNamespace() {
  if (home_ < 0) return;
  if (std::this_thread::get_id() != thread_) std::abort();  // the namespace is the thread's own
  ::setns(home_, CLONE_NEWNET);
  ::close(home_);
}

bool NetNamespace::enter() {
  const std::string ip = findIp();
  if (ip.empty()) {
    unavailable_ = true;
    reason_ = "no network namespace: the ip program (iproute2) is missing";
    return false;
  }
  home_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  if (home_ < 0) {
    unavailable_ = true;
    reason_ = std::string("no network namespace: cannot open this thread's: ") + std::strerror(errno);
    return false;
  }
  if (::unshare(CLONE_NEWNET) != 0) {
    unavailable_ = errno == EPERM || errno == EINVAL || errno == ENOSPC;
    reason_ = std::string("no network namespace (needs root): unshare: ") + std::strerror(errno);
    ::close(home_);
    home_ = -1;
    return false;
  }
  entered_ = true;
  return true;
}

bool NetNamespace::configure(const std::vector<TestSubnet>& subnets) {
  std::ostringstream commands;
  commands << "link set lo up\n";
  for (const auto& subnet : subnets) {
    commands << "link add " << subnet.name;
    if (!subnet.mac.empty()) commands << " address " << subnet.mac;
    commands << " type veth peer name " << subnet.name << "p";
    if (!subnet.peerMac.empty()) commands << " address " << subnet.peerMac;
    commands << "\n";
    commands << "addr add " << subnet.address << " brd + dev " << subnet.name << "\n";
    const std::string prefix = subnet.address.substr(subnet.address.find('/'));
    for (const auto& address : subnet.more) commands << "addr add " << address << prefix << " brd + dev " << subnet.name << "\n";
    if (!subnet.up) continue;
    commands << "link set " << subnet.name << "p up\n";
    commands << "link set " << subnet.name << " up\n";
    if (!subnet.gateway.empty()) commands << "route add default via " << subnet.gateway << " dev " << subnet.name << "\n";
  }
  // Subscribed before the links go up, so that no change is missed.
  const int netlink = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = RTMGRP_LINK;
  if (netlink < 0 || ::bind(netlink, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    reason_ = std::string("netlink: ") + std::strerror(errno);
    if (netlink >= 0) ::close(netlink);
    return false;
  }
  std::string output;
  bool done = runIp(findIp(), commands.str(), output);
  if (!done) reason_ = "ip -batch failed: " + output + "commands:\n" + commands.str();
  if (done) done = awaitLinks(netlink, subnets);
  ::close(netlink);
  return done;
}

// A veth end reports its carrier a moment after it goes up; the interfaces
// count as up (Winsock's IFF_UP) only then.
bool NetNamespace::awaitLinks(int netlink, const std::vector<TestSubnet>& subnets) {
  const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLinkWaitMs);
  for (;;) {
    bool all = true;
    for (const auto& subnet : subnets)
      if (subnet.up && !isRunning(probe, subnet.name)) all = false;
    if (all) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd item{netlink, POLLIN, 0};
    const int rc = left > 0 ? ::poll(&item, 1, static_cast<int>(left)) : 0;
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) {
      reason_ = "the test interfaces did not come up within 5 s";
      ::close(probe);
      return false;
    }
    char drain[8192];
    while (::recv(netlink, drain, sizeof drain, MSG_DONTWAIT) > 0) {
    }
  }
  ::close(probe);
  return true;
}

}  // namespace platform::net::testing
