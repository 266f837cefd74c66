/*
 * Plays a network printer and scanner over real sockets, with switches that make it misbehave on
 * purpose. One worker thread, run(), polls the TCP listener, its connections and the UDP ports,
 * and feeds what arrives to a DeviceCore; the core's answers return through CoreOutput to a print
 * or scan connection, or into DAZ1 frames. Timers queued with at() run on that same thread and
 * carry delays, retries and address moves. State is shared under mutex_: methods named ...Locked
 * expect it held, and the public ones take it themselves. Opening or closing sockets raises
 * socketsGeneration_, which tells the loop that its poll results are stale.
 */
#include "sim/NetDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sim {
namespace {

using std::chrono::milliseconds;

// Answers are addressed by role, not by a Port pointer: a delayed answer may leave after the
// sockets were closed and opened again, when the old Port is gone.
enum Role { kDov3Udp, kProbe, kHcp, kHcp1, kDaz1 };

// The address a switch to DHCP is asked with on DAZ1 (besides 0).
constexpr std::uint32_t kDaz1AutomaticAddress = 0x9DB80001;
// DeviceData sent again at most this often before it is given up.
constexpr int kDeviceDataTries = 5;
// A DAZ1 frame's payload, so that a frame fits an Ethernet datagram.
constexpr std::size_t kDaz1Chunk = 1400;

const char* channelName(std::uint32_t channel) {
  switch (channel) {
    case 1: return "print";
    case 2: return "scan";
    case 4: return "hid";
    default: return "?";
  }
}

// Takes host byte order, as addresses are kept throughout this code, and turns it into network
// order here.
sockaddr_in socketAddress(std::uint32_t address, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  return a;
}

std::string endpointText(std::uint32_t address, std::uint16_t port) {
  return ipv4Text(address) + ":" + std::to_string(port);
}

// Reads errno, so call it straight after the failed call, before anything else can change it.
std::string bindError(std::uint32_t address, std::uint16_t port) {
  return "cannot bind " + endpointText(address, port) + ": " + std::strerror(errno);
}

// Binds a non-blocking UDP socket. On failure the descriptor returned is empty and `error` says
// why; on success `error` is left as it was. Port 0 lets the kernel pick a free one.
platform::ScopedFd udpSocket(std::uint32_t address, std::uint16_t port, std::string& error) {
  platform::ScopedFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  // SO_REUSEADDR lets the port be bound again at once after a reopening. SO_BROADCAST is what
  // permits sendto to a broadcast address; without it the kernel refuses.
  const int one = 1;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  ::setsockopt(fd.get(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
  const sockaddr_in a = socketAddress(address, port);
  if (!fd || ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    error = bindError(address, port);
    return platform::ScopedFd();
  }
  return fd;
}

// The interface that holds `address`, or whose subnet holds it.
struct InterfaceAddress {
  std::string name;
  std::uint32_t mask = 0;
  std::uint32_t broadcast = 0;
  bool exact = false;
};

bool findInterface(std::uint32_t address, InterfaceAddress& found) {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool any = false;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // getifaddrs also lists interfaces without an address, whose ifa_addr is null, and entries of
    // other families.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_netmask) continue;
    const std::uint32_t own = ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    const std::uint32_t mask = ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr);
    if ((own & mask) != (address & mask)) continue;
    const bool exact = own == address;
    if (any && found.exact && !exact) continue;
    found.name = entry->ifa_name;
    found.mask = mask;
    found.exact = exact;
    // On Linux ifa_broadaddr shares its storage with the peer address of a point-to-point link, so
    // it means a broadcast address only when the flag is set.
    found.broadcast = (entry->ifa_flags & IFF_BROADCAST) && entry->ifa_broadaddr
                          ? ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_broadaddr)->sin_addr.s_addr)
                          : 0;
    any = true;
  }
  ::freeifaddrs(list);
  return any;
}

// Asks the kernel instead of reading the interface list: bind normally fails for an address the
// machine does not hold.
bool isLocal(std::uint32_t address) {
  std::string error;
  return udpSocket(address, 0, error).isValid();
}

// Counts the leading one bits: 0xFFFFFF00 gives 24. It stops at the first zero, and the test for
// 32 comes first because shifting a 32-bit value by 32 is undefined.
int prefixLength(std::uint32_t mask) {
  int bits = 0;
  while (bits < 32 && (mask & (0x80000000u >> bits))) ++bits;
  return bits;
}

// Gives the machine (the namespace) the address on the interface of
// `near`, as a device that moved to it would be reached; "" or why not.
std::string addLocalAddress(std::uint32_t address, std::uint32_t near) {
  if (isLocal(address)) return {};
  InterfaceAddress where;
  // The new address goes where the old one lives, even if it belongs to another subnet; the
  // interface whose subnet fits the new one is the fallback.
  if (!findInterface(near, where) && !findInterface(address, where))
    return "no interface for " + ipv4Text(address);
  const char* ip = nullptr;
  // There is no break, so the last executable path in the list wins: /bin/ip over /usr/sbin/ip.
  for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
    if (::access(path, X_OK) == 0) ip = path;
  if (!ip) return "the ip program is missing";
  const std::string prefix = ipv4Text(address) + "/" + std::to_string(prefixLength(where.mask));
  // The program is started directly, with no shell between, so the interface name needs no
  // quoting. "brd +" lets ip work out the broadcast address from the prefix.
  const char* argv[] = {ip, "addr", "add", prefix.c_str(), "brd", "+", "dev", where.name.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, ip, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so rc is turned into text and not errno.
  if (rc != 0) return std::string("cannot start ip: ") + std::strerror(rc);
  int status = 0;
  // Waits for the child so that it leaves no zombie; a signal merely restarts the wait. moveLocked
  // calls this from a timer with mutex_ held, so the whole device stands still until ip ends.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The exit status is not looked at. What counts is whether the address can be bound now, so an
  // address that was there already is a success too.
  return isLocal(address) ? std::string() : "ip could not add " + prefix + " to " + where.name;
}

// onScanBytesLocked also calls this with the arguments swapped, to ask whether a short input could
// be the start of the magic.
bool startsWith(const Bytes& bytes, const Bytes& prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

const Bytes kDov3Magic = {'D', 'O', 'V', '3'};

}  // namespace

// Held by unique_ptr in connections_, so a reference stays good while the vector grows or is
// reordered, until run() or closeSocketsLocked() removes the connection.
struct NetDevice::Connection {
  platform::ScopedFd fd;
  Endpoint peer;
  std::uint32_t channel = 0;  // 0 until the open frame came
  bool acknowledged = false;  // the open's tickle went out
  // Closing only marks the connection, since callers further up still hold a reference to it;
  // run() erases marked ones at the end of a pass.
  bool closed = false;
  Bytes in;  // the open frame, or scanner bytes not yet whole
  PrintStream print;
  struct Out {
    Bytes bytes;
    // True: flushLocked wraps the bytes in a stream frame when it takes them up. False: they go
    // out as they stand. A framed entry without bytes is a tickle.
    bool framed;
  };
  // Messages not yet begun. readBreak and discard change just this queue, so a message already
  // partly sent from `out` is not cut or overtaken in the middle.
  std::deque<Out> queue;
  Bytes out;  // being sent
  Clock::time_point lastSent;
  // Bytes since the open frame, which is not counted itself; compared with the fault's resetAfter.
  std::size_t received = 0;
  std::size_t sent = 0;  // of the channel's stream, frames and all
  Clock::time_point readableAt;  // a slow device reads again from then on
};

// Held by unique_ptr so that the pointers run() collects stay valid while ports_ grows.
struct NetDevice::Port {
  platform::ScopedFd fd;
  int role = 0;
  std::uint16_t port = 0;
  bool broadcast = false;  // bound to the broadcast address: receives only
};

// The core's answers go out on the device's channels.
class NetDevice::CoreOutput final : public DeviceCore::Output {
 public:
  explicit CoreOutput(NetDevice& device) : device_(device) {}

  // Called with the device's mutex_ already held. Printer answers take channel 1 and scanner
  // answers channel 2; under DAZ1 the scanner's are dropped.
  void send(Stream stream, Bytes bytes) override {
    if (device_.config_.protocol == NetProtocol::Daz1) {
      if (stream == Stream::Printer) device_.daz1DeviceDataLocked(std::move(bytes));
      return;  // a DAZ1 device is a printer only
    }
    device_.sendFrameLocked(stream == Stream::Printer ? 1 : 2, std::move(bytes));
  }

  // Goes ahead of the waiting answers, but behind whatever `out` is still sending. It enters the
  // queue directly, so the silent and delay faults do not touch it. DAZ1 has no way to overtake:
  // there it joins the end of the line.
  void readBreak(const Bytes& packet) override {
    if (device_.config_.protocol == NetProtocol::Daz1) {
      device_.daz1DeviceDataLocked(packet);
      return;
    }
    if (Connection* connection = device_.channelLocked(1)) {
      connection->queue.push_front({packet, true});
      device_.flushLocked(*connection);
    }
  }

  // Raw entries (scan requests, sendRaw) stay, and so does a message already moved to `out`. Under
  // DAZ1 there are no connections, so nothing is discarded.
  void discard(Stream stream, const std::function<bool(const Bytes&)>& which) override {
    if (Connection* connection = device_.channelLocked(stream == Stream::Printer ? 1 : 2))
      std::erase_if(connection->queue, [&](const Connection::Out& out) { return out.framed && which(out.bytes); });
  }

  void later(milliseconds delay, std::function<void()> action) override { device_.at(delay, std::move(action)); }

 private:
  NetDevice& device_;
};

// ================================================================= life

NetDevice::NetDevice(const NetConfig& config)
    : config_(config),
      output_(std::make_unique<CoreOutput>(*this)),
      core_(std::make_unique<DeviceCore>(*output_)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  core_->setSettings(config.device);
  // With the last two MAC bytes mixed in, devices with different addresses spread their answers
  // differently even if random_device repeats itself.
  std::seed_seq seed{std::random_device{}(), static_cast<unsigned>(config.mac[4] << 8 | config.mac[5])};
  spread_.seed(seed);
}

// The thread uses this object, so it has to be joined before the members go.
NetDevice::~NetDevice() { stop(); }

// Returns "" on success, and also when the device runs already; otherwise the reason, with the
// device left stopped.
std::string NetDevice::start() {
  std::lock_guard lock(mutex_);
  if (running_) return {};
  if (!wake_) return "no event descriptor";
  core_->setSettings(config_.device);
  const std::string error = openSocketsLocked();
  if (!error.empty()) {
    // Opening can fail halfway, with some sockets bound; a later start would find their ports
    // taken.
    closeSocketsLocked();
    return error;
  }
  running_ = true;
  stopping_ = false;
  // The new thread waits for mutex_ at the top of run() until this method returns, so it sees the
  // finished state.
  thread_ = std::thread([this] { run(); });
  changedLocked();
  return {};
}

// Three steps: ask the worker to stop under the lock, join it without the lock, then clean up
// under it again. If run() ended by itself because poll failed, running_ is still true and the
// join still takes place.
void NetDevice::stop() {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stopping_ = true;
    wakeLocked();
  }
  // mutex_ must be free here: the worker needs it after poll before it can see stopping_.
  thread_.join();
  std::lock_guard lock(mutex_);
  closeSocketsLocked();
  // A timer left over would fire after the next start and act on a session that no longer exists.
  timers_.clear();
  endDaz1SessionLocked();
  core_->reset();
  // A move may have been under way; the timer that would have ended it was just cleared, so away_
  // has to be reset here.
  running_ = away_ = false;
  changedLocked();
}

bool NetDevice::running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

NetConfig NetDevice::config() const {
  std::lock_guard lock(mutex_);
  return config_;
}

// Opens nothing again. Values read at each use, such as the name and the MAC, count at once on a
// running device; ports and address count when the sockets are next opened, and the core gets its
// settings in start().
void NetDevice::setConfig(const NetConfig& config) {
  std::lock_guard lock(mutex_);
  config_ = config;
}

void NetDevice::setFault(const NetFault& fault) {
  std::lock_guard lock(mutex_);
  // Has to be worked out before fault_ is overwritten in the next line.
  const bool refuseChanged = fault.refuse != fault_.refuse;
  fault_ = fault;
  // A stopped or moving device needs nothing more: openSocketsLocked looks at `refuse` when it
  // next runs.
  if (!refuseChanged || !running_ || away_) return;
  // Refusing is a port no one listens on: the host's connect is refused.
  at(milliseconds(0), [this] {
    // A move may have begun since this was queued. Its own timer opens the sockets, on the new
    // address.
    if (away_) return;
    // Closes everything, so established connections go too and the UDP ports come back afresh.
    closeSocketsLocked();
    openSocketsLocked();
  });
}

NetFault NetDevice::fault() const {
  std::lock_guard lock(mutex_);
  return fault_;
}

// Returns "" or the reason. After a failure the sockets opened so far are still there; start and
// moveLocked close them.
std::string NetDevice::openSocketsLocked() {
  const std::uint32_t address = config_.address;
  InterfaceAddress where;
  const bool found = findInterface(address, where);
  mask_ = config_.mask ? config_.mask : found ? where.mask : (address >> 24) == 127 ? 0xFF000000 : 0xFFFFFF00;
  broadcastAddress_ = 0;
  // "auto" takes the interface's broadcast address, "none" goes without, and anything else must
  // parse as an address. Loopback stays at 0 under "auto", which means no broadcast sockets below.
  if (config_.broadcast == "auto") {
    if (found && (address >> 24) != 127) broadcastAddress_ = where.broadcast;
  } else if (config_.broadcast != "none" && !parseIpv4(config_.broadcast, broadcastAddress_)) {
    return "bad broadcast address " + config_.broadcast;
  }

  std::string error;
  // Only DOV3 has a TCP side. With `refuse` set there is no listener, while the UDP ports still
  // open.
  if (config_.protocol == NetProtocol::Dov3 && !fault_.refuse) {
    listener_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const int one = 1;
    ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const sockaddr_in a = socketAddress(address, config_.tcpPort);
    if (!listener_ || ::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_.get(), 16) != 0)
      return bindError(address, config_.tcpPort);
  }
  const auto open = [&](int role, std::uint16_t port, bool broadcast) {
    // Port 0 switches a role off. After the first failure the remaining calls do nothing, so
    // `error` keeps the first reason.
    if (!port || !error.empty()) return;
    // If probePort equals udpPort, the socket keeps the role kDov3Udp; onDatagramLocked treats
    // both roles alike.
    for (const auto& known : ports_)
      if (known->port == port && !known->broadcast) return;  // one socket serves both roles
    auto unicast = std::make_unique<Port>();
    unicast->fd = udpSocket(address, port, error);
    unicast->role = role;
    unicast->port = port;
    if (!unicast->fd) return;
    ports_.push_back(std::move(unicast));
    if (!broadcast || !broadcastAddress_) return;
    // On Linux a socket bound to a unicast address does not get datagrams sent to the broadcast
    // address, so those need a socket of their own. Answers still leave from the unicast one.
    auto wide = std::make_unique<Port>();
    wide->fd = udpSocket(broadcastAddress_, port, error);
    wide->role = role;
    wide->port = port;
    wide->broadcast = true;
    if (wide->fd) ports_.push_back(std::move(wide));
  };
  if (config_.protocol == NetProtocol::Dov3) {
    open(kDov3Udp, config_.udpPort, true);
    open(kProbe, config_.probePort, false);
    open(kHcp, config_.hcpPort, true);
    open(kHcp1, config_.hcp1Port, true);
  } else {
    open(kDaz1, config_.daz1Port, true);
  }
  ++socketsGeneration_;
  wakeLocked();
  return error;
}

// Destroys the Connection and Port objects, so it must not run while a read handler holds a
// reference to one. That is why moves and fault changes reach it through at(), as timers run
// before the sockets are served.
void NetDevice::closeSocketsLocked() {
  listener_.reset();
  connections_.clear();
  ports_.clear();
  held_.reset();
  ++socketsGeneration_;
  wakeLocked();
}

// Call after a change that someone may be waiting for: the counter is what waitFor compares. The
// listener runs with mutex_ held on whichever thread made the change, so a slow one holds up the
// device.
void NetDevice::changedLocked() {
  ++changes_;
  changed_.notify_all();
  if (changeListener_) changeListener_();
}

// Makes poll return so that the loop builds its list and timeout anew. Several writes add up in
// the eventfd and a single read clears them. The result can be ignored: a write fails on a full
// counter, and then the descriptor is readable anyway.
void NetDevice::wakeLocked() {
  const std::uint64_t one = 1;
  if (wake_) [[maybe_unused]] const ssize_t n = ::write(wake_.get(), &one, sizeof one);
}

// The action runs on the worker with mutex_ held, and not inside this call even when the delay is
// 0. Single timers cannot be withdrawn, so actions check for themselves whether they still apply
// (away_, a generation, a fresh look-up).
void NetDevice::at(milliseconds delay, std::function<void()> action) {
  timers_.emplace(Clock::now() + delay, std::move(action));
  wakeLocked();
}

// ============================================================= the loop

void NetDevice::run() {
  // Held for the whole loop except during poll, so timers and handlers have the state to
  // themselves.
  std::unique_lock lock(mutex_);
  std::vector<pollfd> polled;
  std::vector<Port*> polledPorts;
  std::vector<Connection*> polledConnections;
  while (!stopping_) {
    // The order fixes the indexes used below: 0 is the wake descriptor, 1 the listener (its place
    // is kept even without one), then the ports, then the connections. With 3 ports the first
    // connection is at 5.
    polled.assign({{wake_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}});
    polledPorts.clear();
    polledConnections.clear();
    for (const auto& port : ports_) {
      polled.push_back({port->fd.get(), POLLIN, 0});
      polledPorts.push_back(port.get());
    }
    const auto polledAt = Clock::now();
    auto next = Clock::time_point::max();
    for (const auto& connection : connections_) {
      // POLLOUT is asked for only with something to send: an idle TCP socket is nearly always
      // writable, and poll would return at once each time.
      const bool sending = !connection->out.empty() || !connection->queue.empty();
      const bool reading = connection->readableAt <= polledAt;
      // A paused connection is not polled for input, so the loop has to wake by itself when the
      // pause ends.
      if (!reading) next = std::min(next, connection->readableAt);
      polled.push_back(
          {connection->fd.get(), static_cast<short>((reading ? POLLIN : 0) | (sending ? POLLOUT : 0)), 0});
      polledConnections.push_back(connection.get());
    }
    if (!timers_.empty()) next = std::min(next, timers_.begin()->first);
    if (config_.tickleInterval.count() > 0 && !fault_.silent)
      for (const auto& connection : connections_)
        if (connection->acknowledged) next = std::min(next, connection->lastSent + config_.tickleInterval);
    // -1 waits without limit. Otherwise the time left is rounded up, so 0.4 ms becomes 1 ms and
    // not 0, which would spin until the timer is due. Overdue times give 0, and long waits are cut
    // to a minute and worked out again.
    int timeout = -1;
    if (next != Clock::time_point::max())
      timeout = static_cast<int>(std::clamp<long long>(
          std::chrono::ceil<milliseconds>(next - Clock::now()).count(), 0, 60000));
    // Sockets opened or closed since the list was made make it stale.
    const std::uint64_t socketsBefore = socketsGeneration_;
    lock.unlock();
    const int ready = ::poll(polled.data(), polled.size(), timeout);
    lock.lock();
    if (stopping_) break;
    // After a signal the pass goes on: timers are still served, and the sockets are left for the
    // next poll because `ready` is not positive.
    if (ready < 0 && errno != EINTR) break;
    if (polled[0].revents) {
      std::uint64_t count;
      [[maybe_unused]] const ssize_t n = ::read(wake_.get(), &count, sizeof count);
    }
    const auto now = Clock::now();
    while (!timers_.empty() && timers_.begin()->first <= now) {
      // Taken out before it runs, because the action may add timers and one of those could become
      // the first entry.
      auto action = std::move(timers_.begin()->second);
      timers_.erase(timers_.begin());
      action();
      changedLocked();
    }
    if (config_.tickleInterval.count() > 0 && !fault_.silent)
      for (const auto& connection : connections_)
        if (connection->acknowledged && connection->queue.empty() && connection->out.empty() &&
            now - connection->lastSent >= config_.tickleInterval) {
          // Reached only when nothing is waiting: other output shows the host as much life as a
          // tickle does. A failed flush marks the connection closed but does not erase it, so the
          // loop over connections_ stays valid.
          connection->queue.push_back({{}, true});
          flushLocked(*connection);
        }
    // A timer or another thread may have destroyed what the collected pointers refer to. Skipping
    // loses nothing, as poll reports unread data again on the next pass.
    if (ready > 0 && socketsGeneration_ == socketsBefore) {
      if (listener_ && polled[1].revents) acceptLocked();
      for (std::size_t i = 0; i < polledPorts.size(); ++i)
        if (polled[2 + i].revents) readDatagramLocked(*polledPorts[i]);
      // Goes by the collected pointers and not by position in connections_: accepting appends to
      // that vector and an open frame rotates it, while the objects stay in place.
      for (std::size_t i = 0; i < polledConnections.size(); ++i) {
        Connection& connection = *polledConnections[i];
        const short revents = polled[2 + polledPorts.size() + i].revents;
        if (!connection.closed && (revents & POLLOUT)) flushLocked(connection);
        // Tests `closed` again because the flush just before may have closed the connection.
        if (!connection.closed && (revents & (POLLIN | POLLERR | POLLHUP))) readConnectionLocked(connection);
      }
    }
    // No reference to a connection is in use at this point.
    std::erase_if(connections_, [](const std::unique_ptr<Connection>& c) { return c->closed; });
  }
}

// ================================================================== TCP

void NetDevice::acceptLocked() {
  // Takes all waiting connections; the listener does not block, so an empty backlog ends the loop.
  for (;;) {
    sockaddr_in from{};
    socklen_t length = sizeof from;
    platform::ScopedFd fd(
        ::accept4(listener_.get(), reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd) return;
    // Sends small frames at once; Nagle's algorithm would hold them back to join them with later
    // ones.
    const int one = 1;
    ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto connection = std::make_unique<Connection>();
    connection->fd = std::move(fd);
    connection->peer = {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    connection->lastSent = Clock::now();
    connections_.push_back(std::move(connection));
    ++core_->counter("connections");
    changedLocked();
  }
}

void NetDevice::readConnectionLocked(Connection& connection) {
  for (;;) {
    std::uint8_t buffer[65536];
    // A slow device reads an open channel in small pieces, one per pause.
    const bool slow = fault_.readAtMost > 0 && connection.channel != 0;
    const std::size_t most = slow ? std::min(sizeof buffer, fault_.readAtMost) : sizeof buffer;
    const ssize_t n = ::recv(connection.fd.get(), buffer, most, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // 0 means the host closed its side. Errors such as a reset by the host end here too and count
    // as hostCloses as well.
    if (n <= 0) {
      connection.fd.reset();
      connection.closed = true;
      ++core_->counter("hostCloses");
      if (connection.channel != 0) ++core_->counter(std::string("closes.") + channelName(connection.channel));
      changedLocked();
      return;
    }
    onChannelBytesLocked(connection, Bytes(buffer, buffer + n));
    // The bytes may have been a bad open or have set off a reset fault, and then the descriptor is
    // gone.
    if (connection.closed) return;
    if (slow) {
      // run() stops asking for input until then. The rest waits in the kernel, and once its buffer
      // is full TCP slows the host down.
      connection.readableAt = Clock::now() + fault_.readPause;
      return;
    }
  }
}

void NetDevice::onChannelBytesLocked(Connection& connection, const Bytes& bytes) {
  received_.push_back({std::string("tcp:") + channelName(connection.channel),
                       endpointText(connection.peer.address, connection.peer.port), bytes});
  if (connection.channel == 0) {
    connection.in.insert(connection.in.end(), bytes.begin(), bytes.end());
    // The open frame is 9 bytes long and may arrive in pieces, which collect in `in`.
    if (connection.in.size() < 9) return changedLocked();
    std::uint32_t channel = 0;
    if (!dov3::parseOpenFrame(connection.in, channel) || (channel != 1 && channel != 2 && channel != 4)) {
      ++core_->counter("badOpens");
      resetLocked(connection);
      return changedLocked();
    }
    connection.channel = channel;
    ++core_->counter("opens");
    ++core_->counter(std::string("opens.") + channelName(channel));
    // The newest connection of a channel is the one the device answers on.
    const auto self = std::find_if(connections_.begin(), connections_.end(),
                                   [&](const auto& c) { return c.get() == &connection; });
    // Moves this connection to the end and keeps the order of the others: with A, B, C and A just
    // opened, the result is B, C, A. channelLocked searches from the end and so finds A first.
    std::rotate(self, self + 1, connections_.end());
    // A host may send data right behind the open frame. Of 12 bytes read, the last 3 belong to the
    // channel and are passed on below.
    Bytes rest(connection.in.begin() + 9, connection.in.end());
    connection.in.clear();
    if (!fault_.noAck && !fault_.silent) {
      // Looks the connection up by its descriptor when it runs, because a late acknowledgement may
      // find the connection gone.
      const auto acknowledge = [this, fd = connection.fd.get()] {
        for (auto& c : connections_)
          if (c->fd.get() == fd && !c->closed) {
            c->acknowledged = true;
            c->queue.push_back({{}, true});
            flushLocked(*c);
          }
      };
      if (fault_.ackLate.count() > 0 || fault_.delay.count() > 0)
        at(fault_.ackLate + fault_.delay, acknowledge);
      else
        acknowledge();
    }
    changedLocked();
    if (!rest.empty()) onChannelBytesLocked(connection, rest);
    return;
  }
  connection.received += bytes.size();
  core_->counter(std::string("bytes.") + channelName(connection.channel)) += bytes.size();
  // Bytes on channel 4 are recorded and counted but go to no parser.
  if (connection.channel == 1) feedPrinterLocked(connection.print, bytes);
  else if (connection.channel == 2) onScanBytesLocked(connection, bytes);
  // Works once: clearing resetChannel lets the host's next connection on this channel live. The
  // bytes that reach the limit have already gone to the core.
  if (fault_.resetChannel == connection.channel && connection.received >= fault_.resetAfter) {
    fault_.resetChannel = 0;
    resetLocked(connection);
  }
  changedLocked();
}

// The print channel carries NPA packets and print data, one after the
// other, without the write boundaries of a USB pipe. Between jobs packets
// are taken whole from the stream; print data (anything else) runs, as a
// printer's language parser takes it, to the end of its job (the end-of-job
// marker) or to a packet behind a NUL (a command of its own, which the
// host's cancel flush sends before the end-of-job packet), so that a 0xA5
// elsewhere inside it is data wherever a read begins. `tail` keeps the
// last bytes of print data so that a marker cut between two reads is still
// seen.
void NetDevice::feedPrinterLocked(PrintStream& stream, const Bytes& bytes) {
  Bytes& in = stream.in;
  Bytes& tail = stream.tail;
  in.insert(in.end(), bytes.begin(), bytes.end());
  while (!in.empty()) {
    // Data mode goes on across reads until it is ended. Outside it, the first byte decides: 0xA5
    // starts a packet, anything else starts print data.
    if (stream.inData || in[0] != 0xA5) {
      // `tail` holds bytes the core already has. They are searched again together with the new
      // ones, but not handed over again.
      Bytes window = tail;
      window.insert(window.end(), in.begin(), in.end());
      const auto marker = std::search(window.begin(), window.end(), npa::kEndOfJob.begin(), npa::kEndOfJob.end());
      // The tail is shorter than a marker: a marker found ends inside `in`.
      std::size_t end = marker == window.end() ? window.size()
                                               : static_cast<std::size_t>(marker - window.begin()) + npa::kEndOfJob.size();
      bool ended = marker != window.end();
      // A packet behind a NUL ends the data earlier: in 41 42 00 A5, `end` becomes 3. If the NUL
      // ended the previous read, it sits in the tail and A5 is the first new byte, so `end` equals
      // the tail's size and no data is taken. Starting at 1 or later keeps window[at - 1] in
      // range.
      for (std::size_t at = std::max<std::size_t>(tail.size(), 1); at < end; ++at)
        if (window[at] == 0xA5 && window[at - 1] == 0x00) {
          end = at;
          ended = true;
          break;
        }
      // Turns the position in the window into a count of new bytes: with a tail of 4 and an end of
      // 10, 6 bytes are taken.
      const std::size_t take = end - tail.size();
      const Bytes data(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(take));
      if (!data.empty()) core_->printDataWrite(data);
      in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(take));
      stream.inData = !ended;
      if (ended) {
        tail.clear();
        // A packet right behind the data is handled below in the same turn; other bytes begin new
        // print data.
        if (in.empty() || in[0] != 0xA5) continue;
      } else {
        tail.insert(tail.end(), data.begin(), data.end());
        // One byte less than the marker: enough to complete one that was cut, too few to hold a
        // whole one, so no marker is found twice.
        const std::size_t keep = npa::kEndOfJob.size() - 1;
        if (tail.size() > keep) tail.erase(tail.begin(), tail.end() - static_cast<std::ptrdiff_t>(keep));
        continue;
      }
    }
    std::size_t whole = 0;
    while (whole + 3 <= in.size() && in[whole] == 0xA5) {
      // Three header bytes plus a length with the high byte first: A5 00 04 starts a packet of 7
      // bytes. An incomplete last packet stays in `in`, and the whole ones before it go to the
      // core in one write.
      const std::size_t size = 3 + (std::size_t(in[whole + 1]) << 8 | in[whole + 2]);
      if (whole + size > in.size()) break;
      whole += size;
    }
    if (whole == 0) return;  // the rest of a packet is still to come
    core_->printerWrite(Bytes(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(whole)));
    in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(whole));
    tail.clear();
  }
}

// The scan channel carries ESC requests (or object-store packets) and the
// host's 24-byte replies to the panel's scan requests.
void NetDevice::onScanBytesLocked(Connection& connection, const Bytes& bytes) {
  // Object-store bytes are passed on as they were read; this side does no splitting or joining.
  if (config_.device.scanner == Generation::Bpd) {
    core_->objectStoreWrite(bytes);
    return;
  }
  Bytes& in = connection.in;
  in.insert(in.end(), bytes.begin(), bytes.end());
  while (!in.empty()) {
    if (startsWith(in, kDov3Magic)) {
      // Replies have a fixed size, so a shorter one waits in `in` for the next read.
      if (in.size() < 24) return;
      dov3::Message message;
      dov3::parseMessage(Bytes(in.begin(), in.begin() + 24), message);
      ++core_->counter(message.type == dov3::kScanReply ? "scanReplies" : "malformed");
      in.erase(in.begin(), in.begin() + 24);
      continue;
    }
    // A lone "D" or "DO" may be a reply cut by the end of the read; handing it over as an ESC
    // request would spoil the reply.
    if (in.size() < 4 && startsWith(kDov3Magic, in)) return;
    // The first byte is known not to start a reply, so the search begins behind it. The request
    // ends where the next reply starts, or at the end of what has arrived.
    const auto magic = std::search(in.begin() + 1, in.end(), kDov3Magic.begin(), kDov3Magic.end());
    core_->escWrite(Bytes(in.begin(), magic));
    in.erase(in.begin(), magic);
  }
}

// Searches from the end, where the most recently opened connection is. Returns null if the channel
// is not open. Do not keep the pointer for a timer; look it up again.
NetDevice::Connection* NetDevice::channelLocked(std::uint32_t channel) {
  for (auto it = connections_.rbegin(); it != connections_.rend(); ++it)
    if ((*it)->channel == channel && !(*it)->closed) return it->get();
  return nullptr;
}

void NetDevice::sendFrameLocked(std::uint32_t channel, Bytes payload) {
  if (fault_.silent || away_) return;
  if (fault_.delay.count() > 0) {
    // The channel is looked up when the delay is over, so the answer goes to the connection that
    // is newest then, or counts as unsent.
    at(fault_.delay, [this, channel, payload = std::move(payload)] {
      if (Connection* connection = channelLocked(channel)) {
        connection->queue.push_back({payload, true});
        flushLocked(*connection);
      } else {
        ++core_->counter("unsent");
      }
    });
    return;
  }
  Connection* connection = channelLocked(channel);
  if (!connection) {
    ++core_->counter("unsent");
    return;
  }
  connection->queue.push_back({std::move(payload), true});
  flushLocked(*connection);
}

// Sends until nothing is left, the kernel's buffer is full or the connection closes. It may close
// the connection, so callers have to check `closed` before using it further. Public methods also
// call it, on their own thread.
void NetDevice::flushLocked(Connection& connection) {
  while (!connection.closed) {
    if (connection.out.empty()) {
      if (connection.queue.empty()) return;
      Connection::Out next = std::move(connection.queue.front());
      connection.queue.pop_front();
      connection.out = next.framed ? dov3::streamFrame(next.bytes) : std::move(next.bytes);
      // `framed` is tested first because the bytes of an unframed entry were moved away in the
      // line before.
      if (next.framed && next.bytes.empty()) ++core_->counter("tickles");
    }
    // Stops exactly at the fault's limit, even inside a frame: with resetSentAfter 100, 90 bytes
    // sent and 50 waiting, 10 go out and the reset follows. With no room left the send is skipped
    // altogether.
    std::size_t most = connection.out.size();
    if (fault_.resetSentChannel != 0 && fault_.resetSentChannel == connection.channel)
      most = std::min(most, fault_.resetSentAfter > connection.sent ? fault_.resetSentAfter - connection.sent : 0);
    // MSG_NOSIGNAL: a host that has gone gives an error here instead of a SIGPIPE that would end
    // the process.
    const ssize_t n = most == 0 ? 0 : ::send(connection.fd.get(), connection.out.data(), most, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // This may be another thread, with the worker asleep in a poll that did not ask for room on
      // this socket.
      wakeLocked();  // the loop polls for room
      return;
    }
    if (n < 0) {
      connection.fd.reset();
      connection.closed = true;
      changedLocked();
      return;
    }
    connection.out.erase(connection.out.begin(), connection.out.begin() + n);
    // Puts the next tickle off, since other output serves the same purpose.
    connection.lastSent = Clock::now();
    connection.sent += static_cast<std::size_t>(n);
    if (fault_.resetSentChannel != 0 && fault_.resetSentChannel == connection.channel &&
        connection.sent >= fault_.resetSentAfter) {
      // Gone in the middle of what it was sending: the rest never leaves.
      fault_.resetSentChannel = 0;
      resetLocked(connection);
      return;
    }
  }
}

// Leaves the object in connections_, marked closed, so the caller's reference stays valid. A
// second call does nothing.
void NetDevice::resetLocked(Connection& connection) {
  if (connection.closed) return;
  // A close with a zero linger time sends a reset, as a device that
  // restarts does.
  const linger abort{1, 0};
  ::setsockopt(connection.fd.get(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  connection.fd.reset();
  connection.closed = true;
  ++core_->counter("resets");
}

// ================================================================== UDP

void NetDevice::readDatagramLocked(Port& port) {
  for (;;) {
    // Larger than the largest UDP payload over IPv4 (65507 bytes), so no datagram is cut.
    std::uint8_t buffer[65536];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = ::recvfrom(port.fd.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;
    const Endpoint source{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    Bytes bytes(buffer, buffer + n);
    // Recorded before the faults apply, so received() also shows datagrams the device then dropped
    // or ignored.
    received_.push_back({"udp:" + std::to_string(port.port), endpointText(source.address, source.port), bytes});
    ++core_->counter("datagrams");
    // Counts down: with drop at 2 the next two datagrams are lost and the third is handled.
    if (fault_.drop > 0) {
      --fault_.drop;
      ++core_->counter("dropped");
    } else if (!fault_.silent && !away_) {
      onDatagramLocked(port, source, bytes);
    }
    changedLocked();
  }
}

void NetDevice::onDatagramLocked(Port& port, const Endpoint& from, const Bytes& bytes) {
  switch (port.role) {
    case kDov3Udp:
    case kProbe: onDov3DatagramLocked(port, from, bytes); break;
    case kHcp: onHcpLocked(port, from, bytes); break;
    case kHcp1: onHcp1Locked(port, from, bytes); break;
    case kDaz1: onDaz1Locked(port, from, bytes); break;
  }
}

Bytes NetDevice::cacheLocked() const {
  return npa::networkCache(config_.device.identity.vendorId, config_.device.identity.productId);
}

void NetDevice::onDov3DatagramLocked(Port& port, const Endpoint& from, const Bytes& bytes) {
  dov3::Message message;
  if (!dov3::parseMessage(bytes, message)) {
    ++core_->counter("malformed");
    return;
  }
  // The port as a bit: 1, 2, 3, 4 become 1, 2, 4, 8. The clamp keeps the shift in range, so 0
  // gives 1 and 9 gives 8.
  const std::uint32_t portId = 1u << std::clamp(config_.printServerPort - 1, 0, 3);
  if (message.type == dov3::kCacheRequest) {
    ++core_->counter("cacheRequests");
    answerLocked(port.role, from, dov3::cacheReply(portId, message.request, config_.mac, config_.address, cacheLocked()));
    return;
  }
  if (message.type == dov3::kRegister) {
    dov3::Registration registration;
    if (!dov3::parseRegistration(message, registration)) {
      ++core_->counter("malformed");
      return;
    }
    registrations_.push_back(registration);
    // Keyed by address and port, so a host that registers again replaces its entry and still gets
    // each panel report once.
    const std::string key = endpointText(from.address, from.port);
    if (!registration.registering) {
      ++core_->counter("unregistrations");
      scanHosts_.erase(key);
    } else {
      ++core_->counter("registrations");
      // With any other result the host is told it was refused and is not added.
      if (config_.registerResult == 0) scanHosts_[key] = from;
    }
    answerLocked(port.role, from, dov3::registerReply(portId, message.request, config_.registerResult));
    return;
  }
  if (message.type == dov3::kScanReply) {
    ++core_->counter("scanReplies");
    return;
  }
  ++core_->counter("malformed");
}

void NetDevice::onHcpLocked(Port& port, const Endpoint& from, const Bytes& bytes) {
  if (!hcp::isQuery(bytes)) {
    ++core_->counter("malformed");
    return;
  }
  ++core_->counter("hcpQueries");
  hcp::Description d;
  d.address = config_.address;
  d.mask = mask_;
  d.gateway = config_.gateway;
  d.hostName = config_.name;
  d.mac = config_.mac;
  d.addressSource = config_.addressSource;
  d.deviceId = core_->deviceIdText();
  d.vendorId = config_.device.identity.vendorId;
  d.productId = config_.device.identity.productId;
  d.printServerPort = config_.printServerPort;
  Bytes answer = hcp::answer(config_.name, hcp::txtStrings(d, config_.reverseMacBits));
  const auto low = config_.hcpAnswerSpreadMin.count();
  // Guards against a maximum below the minimum, which uniform_int_distribution does not allow: 50
  // and 20 become 50 to 50. Two zeros mean an answer at once.
  const auto high = std::max(low, config_.hcpAnswerSpreadMax.count());
  const milliseconds wait(high > 0 ? std::uniform_int_distribution<long long>(low, high)(spread_) : 0);
  if (wait.count() == 0) return answerLocked(port.role, from, std::move(answer));
  // Keeps the role and not the port, whose object may be gone when the wait is over.
  at(wait, [this, role = port.role, from, answer = std::move(answer)]() mutable {
    answerLocked(role, from, std::move(answer));
  });
}

void NetDevice::onHcp1Locked(Port& port, const Endpoint& from, const Bytes& bytes) {
  hcp::SetAddress request;
  if (!hcp::parseSetAddress(bytes, request)) {
    ++core_->counter("malformed");
    return;
  }
  Mac wire;
  // The request carries the MAC in its wire form, so the device's own is converted the same way
  // before the two are compared. A request for another device gets no answer.
  for (std::size_t i = 0; i < wire.size(); ++i) wire[i] = hcp::permute(config_.mac[i], config_.reverseMacBits);
  if (request.wireMac != wire) {
    ++core_->counter("setAddressOthers");
    return;
  }
  ++core_->counter("setAddress");
  // Answered before anything changes, while the sockets on the old address are still open. A
  // status other than 0 stops here and leaves the configuration alone.
  answerLocked(port.role, from, hcp::setAddressReply(bytes, config_.setAddressStatus));
  if (config_.setAddressStatus != 0) return;
  // Starts from the present values, so a key that is missing or does not parse changes nothing.
  std::uint32_t address = config_.address, mask = config_.mask ? config_.mask : mask_, gateway = config_.gateway;
  if (request.text.find("IPDHCPENABLE 1") != std::string::npos) {
    config_.addressSource = 1;
    if (config_.dhcpAddress) address = config_.dhcpAddress;
  } else {
    const auto value = [&](const std::string& key, std::uint32_t& into) {
      const auto at = request.text.find(key + " ");
      if (at == std::string::npos) return;
      const auto end = request.text.find('\n', at);
      std::uint32_t parsed;
      if (parseIpv4(request.text.substr(at + key.size() + 1, end - at - key.size() - 1), parsed)) into = parsed;
    };
    config_.addressSource = 0;
    value("IPADDRESS", address);
    value("IPNETMASK", mask);
    value("IPGATEWAY", gateway);
  }
  takeAddressLocked(address, mask, gateway);
}

// Applies the datagram faults in turn: silence, cutting, doubling, delay. With `cut` at 10 a
// 28-byte answer leaves as 10 bytes; 0 means no cut.
void NetDevice::answerLocked(int role, const Endpoint& to, Bytes bytes) {
  if (fault_.silent || away_) return;
  if (fault_.cut && bytes.size() > fault_.cut) bytes.resize(fault_.cut);
  int times = 1;
  if (fault_.duplicate > 0) {
    --fault_.duplicate;
    times = 2;
  }
  for (int i = 0; i < times; ++i) {
    if (fault_.delay.count() > 0)
      at(fault_.delay, [this, role, to, bytes] { sendDatagramNowLocked(role, to, bytes); });
    else
      sendDatagramNowLocked(role, to, bytes);
  }
}

void NetDevice::sendDatagramNowLocked(int role, const Endpoint& to, const Bytes& bytes) {
  // Tested here as well, because a delayed answer can come due in the middle of a move.
  if (away_) return;
  // Holds a datagram back so that it leaves after the next one. With reorder at 1, A and B go out
  // as B, A.
  if (!held_ && fault_.reorder > 0) {
    --fault_.reorder;
    held_ = HeldDatagram{role, to, bytes};
    return;
  }
  std::optional<HeldDatagram> late;
  // Empties held_ before the late one is sent below, so that call may hold it again: with reorder
  // at 2, A goes back after B and leaves after C.
  late.swap(held_);
  for (const auto& port : ports_) {
    // Sends from the unicast socket, so the host sees the device's own address as the source even
    // when it asked by broadcast.
    if (port->role != role || port->broadcast) continue;
    const sockaddr_in a = socketAddress(to.address, to.port);
    if (::sendto(port->fd.get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) >= 0)
      ++core_->counter("sent");
    if (late) sendDatagramNowLocked(late->role, late->to, late->bytes);
    return;
  }
  ++core_->counter("unsent");
}

// ================================================================= DAZ1

void NetDevice::onDaz1Locked(Port& port, const Endpoint& from, const Bytes& bytes) {
  daz1::Frame frame;
  if (!daz1::parseFrame(bytes, frame) || frame.reserved != 0) {
    ++core_->counter("malformed");
    return;
  }
  // The owner a reply names: nobody, a configured stranger, or under Auto the host that really
  // holds the session.
  const auto owner = [&]() -> daz1::Owner {
    switch (config_.owner) {
      case NetConfig::Owner::None: return {};
      case NetConfig::Owner::Fixed: return config_.fixedOwner;
      case NetConfig::Owner::Auto: break;
    }
    return daz1_.owned ? daz1::Owner{daz1_.owner.address, daz1_.owner.port} : daz1::Owner{};
  };
  const auto reply = [&] {
    answerLocked(port.role, from, daz1::reply(config_.mac, config_.address, owner(), config_.name, cacheLocked()));
  };
  // Address and port must both match: a second socket on the same host counts as a stranger.
  const bool fromOwner = daz1_.owned && daz1_.owner.address == from.address && daz1_.owner.port == from.port;
  const auto acknowledge = [&](std::uint8_t command, std::uint8_t sequence) {
    // The data has been taken but the host is not told, so it is likely to send it again and reach
    // the repeat case below.
    if (fault_.noAck) return;
    if (fault_.ackLate.count() > 0) {
      at(fault_.ackLate, [this, role = port.role, from, command, sequence] {
        answerLocked(role, from, daz1::frame(command, sequence));
      });
      return;
    }
    answerLocked(port.role, from, daz1::frame(command, sequence));
  };
  switch (frame.command) {
    case daz1::kDiscover:
      ++core_->counter("discovers");
      reply();
      return;
    case daz1::kGetCache:
      ++core_->counter("getCaches");
      reply();
      return;
    case daz1::kOpen:
      ++core_->counter("daz1Opens");
      // Taken when the device is free, or again by its owner, which starts the session over. Any
      // other host gets a reply that names the present owner and can see that it was not let in.
      if (config_.owner == NetConfig::Owner::Auto && (!daz1_.owned || fromOwner)) {
        endDaz1SessionLocked();
        daz1_.owned = true;
        daz1_.owner = from;
        core_->reset();
      }
      reply();
      return;
    case daz1::kClose:
      ++core_->counter("daz1Closes");
      if (fromOwner) {
        endDaz1SessionLocked();
      }
      // Sent after the session ended, so under Auto the owner's own close is answered with no
      // owner.
      reply();
      return;
    case daz1::kForwardData: {
      if (!fromOwner) {
        ++core_->counter("foreignData");
        return;
      }
      // The cast makes the number wrap: after 255 comes 0. Without it the sum would be the int
      // 256, which no frame can match.
      const std::uint8_t expected = static_cast<std::uint8_t>(daz1_.lastAccepted + 1);
      if (frame.payload.empty()) {
        // A keep-alive is answered with the last sequence taken.
        ++core_->counter("keepAlives");
        acknowledge(daz1::kForwardDataAck, daz1_.lastAccepted);
      } else if (frame.sequence == expected) {
        if (fault_.nack > 0) {
          // lastAccepted stays as it is, so the same sequence number is expected again.
          --fault_.nack;
          ++core_->counter("nacks");
          answerLocked(port.role, from, daz1::frame(daz1::kForwardDataNack, frame.sequence));
          return;
        }
        daz1_.lastAccepted = frame.sequence;
        ++core_->counter("forwardData");
        feedPrinterLocked(daz1Print_, frame.payload);
        acknowledge(daz1::kForwardDataAck, frame.sequence);
      } else if (frame.sequence == daz1_.lastAccepted) {
        // Acknowledged once more but not fed to the printer, or the data would be printed twice.
        ++core_->counter("repeats");  // its acknowledgement was lost
        acknowledge(daz1::kForwardDataAck, frame.sequence);
      } else {
        ++core_->counter("outOfOrder");
        answerLocked(port.role, from, daz1::frame(daz1::kForwardDataNack, frame.sequence));
      }
      return;
    }
    case daz1::kDeviceDataAck:
      ++core_->counter("deviceDataAcks");
      // An acknowledgement of an earlier frame, or from another host, must not release the one in
      // flight.
      if (fromOwner && daz1_.inFlight && frame.sequence == daz1_.deviceSequence) {
        // Cleared first, since daz1SendNextLocked does nothing while a frame is in flight.
        daz1_.inFlight = false;
        daz1_.retries = 0;
        if (!daz1_.deviceData.empty()) daz1_.deviceData.pop_front();
        daz1SendNextLocked();
      }
      return;
    case daz1::kConfigure: {
      daz1::Configure configure;
      if (!daz1::parseConfigure(frame, configure)) {
        ++core_->counter("malformed");
        return;
      }
      if (configure.mac != config_.mac) {
        ++core_->counter("configureOthers");
        return;
      }
      ++core_->counter("configures");
      // An empty nickname keeps the present name.
      if (!configure.nickname.empty()) config_.name = configure.nickname;
      std::uint32_t address = configure.address;
      if (address == 0 || address == kDaz1AutomaticAddress) {
        config_.addressSource = 1;
        // Without a configured DHCP address the device stays where it is, and just addressSource
        // changes.
        address = config_.dhcpAddress ? config_.dhcpAddress : config_.address;
      } else {
        config_.addressSource = 0;
      }
      takeAddressLocked(address, config_.mask ? config_.mask : mask_, config_.gateway);
      return;
    }
    default: ++core_->counter("malformed"); return;
  }
}

// Sequence numbers start again; frames of the old session still on their
// way are no longer sent again.
void NetDevice::endDaz1SessionLocked() {
  // The generation outlives the reset. If it began at 0 again, a retry timer of the old session
  // could match a frame of the new one.
  const auto generation = daz1_.generation + 1;
  daz1_ = {};
  daz1_.generation = generation;
  // Drops half a packet left by the old owner, which would otherwise be joined to the next owner's
  // data.
  daz1Print_ = {};
}

void NetDevice::daz1DeviceDataLocked(Bytes bytes) {
  if (fault_.silent || away_ || !daz1_.owned) {
    ++core_->counter("unsent");
    return;
  }
  // 3000 bytes become frames of 1400, 1400 and 200. They queue behind what is already waiting.
  for (std::size_t at = 0; at < bytes.size(); at += kDaz1Chunk)
    daz1_.deviceData.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + kDaz1Chunk)));
  if (!daz1_.inFlight) daz1SendNextLocked();
}

// One DeviceData in flight: the next goes when the host acknowledged it;
// unacknowledged ones go again, a few times.
void NetDevice::daz1SendNextLocked() {
  if (daz1_.inFlight || daz1_.deviceData.empty() || !daz1_.owned) return;
  daz1_.inFlight = true;
  daz1_.retries = 0;
  // Wraps from 255 to 0, like the host's numbers.
  daz1_.deviceSequence = static_cast<std::uint8_t>(daz1_.deviceSequence + 1);
  // New for each frame, so the retry timer of a frame acknowledged meanwhile finds another number
  // and does nothing.
  const auto generation = ++daz1_.generation;
  std::function<void()> transmit;
  transmit = [this, generation] {
    if (!daz1_.inFlight || daz1_.generation != generation || daz1_.deviceData.empty()) return;
    // Counts calls before this one: those that find 0 to 4 send, so a frame goes out five times,
    // and the sixth call drops it and turns to the next.
    if (daz1_.retries++ >= kDeviceDataTries) {
      ++core_->counter("deviceDataLost");
      daz1_.deviceData.pop_front();
      daz1_.inFlight = false;
      daz1SendNextLocked();
      return;
    }
    ++core_->counter("deviceData");
    // Goes through answerLocked, so the cut, duplicate and delay faults strike device data too.
    answerLocked(kDaz1, daz1_.owner, daz1::frame(daz1::kDeviceData, daz1_.deviceSequence, daz1_.deviceData.front()));
    at(config_.deviceDataRetry, [this, generation] { retransmitLocked(generation); });
  };
  daz1Transmit_ = transmit;
  transmit();
}

void NetDevice::retransmitLocked(std::uint64_t generation) {
  if (daz1Transmit_ && daz1_.generation == generation) {
    // Runs a copy: when it gives a frame up, it calls daz1SendNextLocked, which assigns
    // daz1Transmit_ anew and would destroy the function while it is running.
    auto transmit = daz1Transmit_;
    transmit();
  }
}

// ============================================================ addresses

void NetDevice::takeAddressLocked(std::uint32_t address, std::uint32_t mask, std::uint32_t gateway) {
  config_.gateway = gateway;
  // A mask of 0 keeps the present one. Gateway and mask are stored even when the address stays the
  // same, in which case no move follows and connections live on.
  if (mask) config_.mask = mask;
  if (address == config_.address) return;
  ++core_->counter("addressChanges");
  // After the answers already on their way.
  at(fault_.delay, [this, address] { moveLocked(address, milliseconds(0)); });
}

// On a stopped device this only sets the address for the next start. On a running one the worker
// does the move, between two polls; the caller does not wait for it.
void NetDevice::readdress(std::uint32_t address, milliseconds after) {
  std::lock_guard lock(mutex_);
  if (!running_) {
    config_.address = address;
    return;
  }
  at(milliseconds(0), [this, address, after] { moveLocked(address, after); });
}

// Moves in two steps. First the device disappears: sockets, DAZ1 session and registered hosts are
// gone. After `after` it comes back on the new address. Hosts have to find it and register again.
void NetDevice::moveLocked(std::uint32_t address, milliseconds after) {
  closeSocketsLocked();
  away_ = true;
  endDaz1SessionLocked();
  scanHosts_.clear();
  core_->reset();
  changedLocked();
  at(after, [this, address] {
    // The old address is needed to find the interface the new one should go on.
    const std::uint32_t old = config_.address;
    config_.address = address;
    const std::string error = addLocalAddress(address, old);
    // The sockets are tried only if the address could be added. After a failure the device runs on
    // without sockets, with the new address in its configuration and the reason in lastError_.
    if (!error.empty() || !openSocketsLocked().empty()) {
      ++core_->counter("addressErrors");
      closeSocketsLocked();
      lastError_ = error.empty() ? "cannot open the sockets on " + ipv4Text(address) : error;
    }
    away_ = false;
    ++core_->counter("readdresses");
    changedLocked();
  });
}

std::uint32_t NetDevice::currentAddress() const {
  std::lock_guard lock(mutex_);
  return config_.address;
}

// ============================================================== sending

void NetDevice::sendScanRequest(const Bytes& payload) {
  std::lock_guard lock(mutex_);
  const std::uint32_t portId = 1u << std::clamp(config_.printServerPort - 1, 0, 3);
  Connection* connection = channelLocked(2);
  if (!connection || fault_.silent || away_) {
    ++core_->counter("unsent");
    return;
  }
  ++core_->counter("scanRequests");
  // The message is already complete, hence not framed. The number rises with each request. The
  // host's reply comes back on the same channel, where onScanBytesLocked counts it.
  connection->queue.push_back({dov3::message(portId, 2, ++scanRequestNumber_, dov3::kScanRequest, payload), false});
  flushLocked(*connection);
}

void NetDevice::sendRaw(std::uint32_t channel, const Bytes& bytes) {
  std::lock_guard lock(mutex_);
  Connection* connection = channelLocked(channel);
  if (!connection) {
    ++core_->counter("unsent");
    return;
  }
  // Sent as given, with no frame around it, and untouched by the silent and delay faults.
  connection->queue.push_back({bytes, false});
  flushLocked(*connection);
}

void NetDevice::sendDatagram(std::uint32_t address, std::uint16_t port, const Bytes& bytes) {
  std::lock_guard lock(mutex_);
  // Skips answerLocked, so of the datagram faults only reordering applies. It leaves from the
  // protocol's main port.
  sendDatagramNowLocked(config_.protocol == NetProtocol::Dov3 ? kDov3Udp : kDaz1, {address, port}, bytes);
}

void NetDevice::release() {
  std::lock_guard lock(mutex_);
  // After this, data from the former owner counts as foreign until it opens the device again.
  endDaz1SessionLocked();
}

// ================================================================ Device

void NetDevice::addNpaRule(const NpaRule& rule) {
  // The worker uses the core as well, so this and the calls that follow take the lock before
  // handing over to it.
  std::lock_guard lock(mutex_);
  core_->addNpaRule(rule);
}

void NetDevice::clearNpaRules() {
  std::lock_guard lock(mutex_);
  core_->clearNpaRules();
}

void NetDevice::sendOnPrinterPipe(const Bytes& packet) {
  std::lock_guard lock(mutex_);
  // Takes the same way as the core's own printer answers: a frame on the print channel, or DAZ1
  // device data.
  output_->send(Stream::Printer, packet);
}

void NetDevice::setJobsPending(int count) {
  std::lock_guard lock(mutex_);
  core_->setJobsPending(count);
}

void NetDevice::setCancelAcknowledgeAfter(int nulBlocks) {
  std::lock_guard lock(mutex_);
  core_->setCancelAcknowledgeAfter(nulBlocks);
}

void NetDevice::refuseWrappedPackets(int count) {
  std::lock_guard lock(mutex_);
  core_->refuseWrappedPackets(count);
}

void NetDevice::setCpdScan(const Bytes& image, std::size_t packetSize, std::uint8_t finalStatus) {
  std::lock_guard lock(mutex_);
  core_->setCpdScan(image, packetSize, finalStatus);
}

void NetDevice::setEscReply(const Bytes& prefix, const Bytes& reply) {
  std::lock_guard lock(mutex_);
  core_->setEscReply(prefix, reply);
}

void NetDevice::setBpdJob(const std::vector<ScanPage>& pages, std::size_t packetSize) {
  std::lock_guard lock(mutex_);
  core_->setBpdJob(pages, packetSize);
}

void NetDevice::setHostMode(HostMode mode) {
  std::lock_guard lock(mutex_);
  core_->setHostMode(mode);
}

void NetDevice::failMethod(const std::string& method) {
  std::lock_guard lock(mutex_);
  core_->failMethod(method);
}

void NetDevice::setGlass(std::shared_ptr<const Glass> glass) {
  std::lock_guard lock(mutex_);
  core_->setGlass(std::move(glass));
}

void NetDevice::loadFeeder(std::vector<std::shared_ptr<const Glass>> pages) {
  std::lock_guard lock(mutex_);
  core_->loadFeeder(std::move(pages));
}

void NetDevice::emptyFeeder() {
  std::lock_guard lock(mutex_);
  core_->emptyFeeder();
}

std::size_t NetDevice::feederPages() const {
  std::lock_guard lock(mutex_);
  return core_->feederPages();
}

void NetDevice::setScannerCondition(const ScannerCondition& condition) {
  std::lock_guard lock(mutex_);
  core_->setScannerCondition(condition);
}

ScannerCondition NetDevice::scannerCondition() const {
  std::lock_guard lock(mutex_);
  return core_->scannerCondition();
}

void NetDevice::setPrinterCondition(const PrinterCondition& condition) {
  std::lock_guard lock(mutex_);
  core_->setPrinterCondition(condition);
}

PrinterCondition NetDevice::printerCondition() const {
  std::lock_guard lock(mutex_);
  return core_->printerCondition();
}

// A panel report goes by UDP, in a stream frame, from the device's main
// port to every host registered with it.
void NetDevice::queueHidReport(const Bytes& report) {
  std::lock_guard lock(mutex_);
  // With nobody registered the report is counted as unsent once and not kept for later.
  if (config_.protocol != NetProtocol::Dov3 || scanHosts_.empty()) {
    ++core_->counter("unsent");
    return;
  }
  for (const auto& [key, host] : scanHosts_) {
    ++core_->counter("hidReports");
    answerLocked(kDov3Udp, host, dov3::streamFrame(report));
  }
  changedLocked();
}

// Like the other getters that follow, returns a copy, so the caller can read it while the worker
// goes on recording.
Bytes NetDevice::printData() const {
  std::lock_guard lock(mutex_);
  return core_->printData();
}

std::vector<Bytes> NetDevice::npaRequests() const {
  std::lock_guard lock(mutex_);
  return core_->npaRequests();
}

std::vector<Bytes> NetDevice::escRequests() const {
  std::lock_guard lock(mutex_);
  return core_->escRequests();
}

std::vector<std::string> NetDevice::objectStoreRequests() const {
  std::lock_guard lock(mutex_);
  return core_->objectStoreRequests();
}

std::vector<ScanSettings> NetDevice::flatbedScans() const {
  std::lock_guard lock(mutex_);
  return core_->flatbedScans();
}

std::vector<ScanSettings> NetDevice::feederScans() const {
  std::lock_guard lock(mutex_);
  return core_->feederScans();
}

std::vector<AppList> NetDevice::appLists() const {
  std::lock_guard lock(mutex_);
  return core_->appLists();
}

std::size_t NetDevice::count(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return core_->count(name);
}

// Clears what was recorded, not who is registered: scanHosts_ stays, and panel reports still reach
// those hosts.
void NetDevice::clearRecords() {
  std::lock_guard lock(mutex_);
  core_->clearRecords();
  received_.clear();
  registrations_.clear();
}

std::vector<NetReceived> NetDevice::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::vector<dov3::Registration> NetDevice::registrations() const {
  std::lock_guard lock(mutex_);
  return registrations_;
}

std::string NetDevice::lastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

// The condition is called without the lock, so it may use the getters, which take it. Returns true
// as soon as it holds and asks it one last time when the time is up.
bool NetDevice::waitFor(const std::function<bool()>& condition, milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    std::uint64_t seen;
    {
      std::lock_guard lock(mutex_);
      // Noted before the condition is tested: a change that happens during the test makes the
      // counter differ, and the wait below returns at once instead of missing it.
      seen = changes_;
    }
    if (condition()) return true;
    std::unique_lock lock(mutex_);
    if (!changed_.wait_until(lock, deadline, [&] { return changes_ != seen; })) {
      lock.unlock();
      return condition();
    }
  }
}

void NetDevice::setChangeListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  // An empty function turns the notices off, as changedLocked tests it before the call.
  changeListener_ = std::move(listener);
}

}  // namespace sim
