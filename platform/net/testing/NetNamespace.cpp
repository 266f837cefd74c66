/*
 * Moves the calling thread into a fresh network namespace and builds veth links there by feeding
 * generated scripts to the ip program. The constructor runs enter(), which keeps descriptors of
 * the old and the new namespace, and only if that succeeds configure(), which creates the
 * interfaces and waits for their carrier. Setup failures end up as text in reason_, and
 * unavailable_ marks those put down to the machine. The kept descriptors let inDevices() switch to
 * the second namespace and back, and let the destructor take the thread home.
 */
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

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace platform::net::testing {
namespace {

// Bounds the whole wait in awaitLinks(), not each poll. The failure text there spells out the same
// 5 s, so change both together.
constexpr int kLinkWaitMs = 5000;

// Tries fixed paths, so PATH plays no part. Empty means not found; enter() stops on that, which is
// why later callers pass the result on unchecked.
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
  // The pid keeps test processes apart. Calls within one process reuse the same two names, so they
  // must follow one another.
  const std::string base = rootPath() + "/net-namespace-" + std::to_string(::getpid());
  const std::string script = base + ".ip";
  const std::string log = base + ".log";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the child reads it.
  std::ofstream(script) << commands;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Order matters: stdout is opened on the log first, then stderr is made a copy of it, so both
  // land in one file.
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
  // posix_spawn returns its error number instead of setting errno, hence strerror(rc). The log has
  // to be read before it is unlinked below.
  output = rc == 0 ? readFile(log) : std::string("cannot start ") + ip + ": " + std::strerror(rc);
  ::unlink(script.c_str());
  ::unlink(log.c_str());
  return rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// IFF_UP says the interface was switched on, IFF_RUNNING that it is operational; both are
// required. The ioctl looks in the namespace where the probe socket was created, and an unknown
// name simply counts as not running.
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
  // Without home_ the thread never left its first namespace, since enter() clears it when unshare
  // fails, so there is nothing to undo.
  if (!home_) return;
  if (std::this_thread::get_id() != thread_) std::abort();  // the namespace is the thread's own
  ::setns(home_.get(), CLONE_NEWNET);
}

bool NetNamespace::inDevices(const std::function<void()>& work) {
  if (!devices_ || !own_ || std::this_thread::get_id() != thread_) return false;
  if (::setns(devices_.get(), CLONE_NEWNET) != 0) return false;
  work();
  if (::setns(own_.get(), CLONE_NEWNET) != 0) std::abort();  // the thread would stay on the wrong side
  return true;
}

std::string NetNamespace::setLinkUp(const std::string& name, bool up) {
  if (!ok()) return "no namespace";
  std::string output;
  if (!runIp(findIp(), "link set " + name + (up ? " up\n" : " down\n"), output)) return "ip failed: " + output;
  if (!up) return {};
  // Subscribing after the ip run is early enough here: awaitLinks() reads the flags before it
  // polls, so a carrier that came before the bind is seen directly and a later one sends a
  // message.
  const ScopedFd netlink(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = RTMGRP_LINK;
  if (!netlink || ::bind(netlink.get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
    return std::string("netlink: ") + std::strerror(errno);
  // awaitLinks() reports through reason_, which ok() also reads. Putting the old text back keeps
  // one slow link from marking the whole namespace as failed.
  const std::string saved = reason_;
  const bool came = awaitLinks(netlink.get(), {{name, ""}});
  std::string why = came ? std::string() : reason_;
  reason_ = saved;
  return why;
}

bool NetNamespace::enter() {
  const std::string ip = findIp();
  if (ip.empty()) {
    unavailable_ = true;
    reason_ = "no network namespace: the ip program (iproute2) is missing";
    return false;
  }
  // Must be opened before unshare, after which the same path names the new namespace. It goes
  // through thread-self because /proc/self would show the main thread's namespace.
  home_.reset(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC));
  if (!home_) {
    unavailable_ = true;
    reason_ = std::string("no network namespace: cannot open this thread's: ") + std::strerror(errno);
    return false;
  }
  if (::unshare(CLONE_NEWNET) != 0) {
    // These three errors make the test skip; with any other, unavailable_ stays false and the test
    // fails.
    unavailable_ = errno == EPERM || errno == EINVAL || errno == ENOSPC;
    reason_ = std::string("no network namespace (needs root): unshare: ") + std::strerror(errno);
    home_.reset();
    return false;
  }
  entered_ = true;
  // The result is checked at the start of configure(), which reports errno, so nothing that may
  // change errno should come between.
  own_.reset(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC));
  return true;
}

bool NetNamespace::configure(const std::vector<TestSubnet>& subnets) {
  if (!own_) {
    reason_ = std::string("cannot open the new namespace: ") + std::strerror(errno);
    return false;
  }
  const bool apart = std::any_of(subnets.begin(), subnets.end(), [](const TestSubnet& s) { return !s.apart.empty(); });
  if (apart) {
    // The devices' side: a namespace of its own, entered and left at once;
    // its file keeps it.
    if (::unshare(CLONE_NEWNET) != 0) {
      reason_ = std::string("cannot make the devices' namespace: ") + std::strerror(errno);
      return false;
    }
    devices_.reset(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC));
    if (::setns(own_.get(), CLONE_NEWNET) != 0) std::abort();
    if (!devices_) {
      reason_ = std::string("cannot open the devices' namespace: ") + std::strerror(errno);
      return false;
    }
  }
  // The ip child does not inherit the close-on-exec descriptor, so it is named through this
  // process's /proc entry: pid 4242 with descriptor 7 gives /proc/4242/fd/7. Only subnets with
  // apart addresses use the path.
  const std::string devicesPath = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(devices_.get());
  std::ostringstream commands, deviceCommands;
  commands << "link set lo up\n";
  deviceCommands << "link set lo up\n";
  for (const auto& subnet : subnets) {
    commands << "link add " << subnet.name;
    if (!subnet.mac.empty()) commands << " address " << subnet.mac;
    commands << " type veth peer name " << subnet.name << "p";
    if (!subnet.peerMac.empty()) commands << " address " << subnet.peerMac;
    commands << "\n";
    commands << "addr add " << subnet.address << " brd + dev " << subnet.name << "\n";
    const std::string prefix = subnet.address.substr(subnet.address.find('/'));
    for (const auto& address : subnet.more) commands << "addr add " << address << prefix << " brd + dev " << subnet.name << "\n";
    // A peer end that moves away can only be configured from the other side, so its commands go
    // into the second script.
    std::ostringstream& peer = subnet.apart.empty() ? commands : deviceCommands;
    if (!subnet.apart.empty()) commands << "link set " << subnet.name << "p netns " << devicesPath << "\n";
    for (const auto& address : subnet.apart) peer << "addr add " << address << prefix << " brd + dev " << subnet.name << "p\n";
    if (!subnet.up) continue;
    peer << "link set " << subnet.name << "p up\n";
    commands << "link set " << subnet.name << " up\n";
    // Comes after the link is set up, because the kernel refuses a route through an interface that
    // is down.
    if (!subnet.gateway.empty()) commands << "route add default via " << subnet.gateway << " dev " << subnet.name << "\n";
  }
  // Subscribed before the links go up, so that no change is missed.
  const ScopedFd netlink(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = RTMGRP_LINK;
  if (!netlink || ::bind(netlink.get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    reason_ = std::string("netlink: ") + std::strerror(errno);
    return false;
  }
  std::string output;
  bool done = runIp(findIp(), commands.str(), output);
  if (!done) reason_ = "ip -batch failed: " + output + "commands:\n" + commands.str();
  // The host's script has to run first: it creates the pairs and moves the peer ends across. A
  // host end gets its carrier only once its peer is up, so the wait comes after both.
  if (done && apart) {
    inDevices([&] { done = runIp(findIp(), deviceCommands.str(), output); });
    if (!done) reason_ = "ip -batch failed on the devices' side: " + output + "commands:\n" + deviceCommands.str();
  }
  if (done) done = awaitLinks(netlink.get(), subnets);
  return done;
}

// A veth end reports its carrier a moment after it goes up; the interfaces
// count as up (Winsock's IFF_UP) only then.
bool NetNamespace::awaitLinks(int netlink, const std::vector<TestSubnet>& subnets) {
  const ScopedFd probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLinkWaitMs);
  for (;;) {
    // The flags are read anew in each round; netlink messages serve only as a wake-up and are not
    // parsed. Subnets with up false are passed over, so a list without any other returns at once.
    bool all = true;
    for (const auto& subnet : subnets)
      if (subnet.up && !isRunning(probe.get(), subnet.name)) all = false;
    if (all) break;
    // The time left shrinks with each round: after 1200 ms, poll gets at most 3800. An interrupted
    // poll comes back here too and does not extend the deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd item{netlink, POLLIN, 0};
    const int rc = left > 0 ? ::poll(&item, 1, static_cast<int>(left)) : 0;
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) {
      reason_ = "the test interfaces did not come up within 5 s";
      return false;
    }
    char drain[8192];
    // Empties the queue, as a leftover message would make the next poll return immediately.
    // MSG_DONTWAIT ends the loop once nothing is queued.
    while (::recv(netlink, drain, sizeof drain, MSG_DONTWAIT) > 0) {
    }
  }
  return true;
}

}  // namespace platform::net::testing
