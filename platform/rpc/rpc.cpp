// The RPC server, bindings, calls and endpoint map over BSD sockets.
#include "platform/rpc/rpc.h"

#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::ScopedFd;
using platform::ScopedHandle;

// The one protocol accepted by isProtseq, and also the name of the registry value that holds a
// port in the endpoint map. Both sides of the map must use the same text.
constexpr const char* kProtseq = "ncacn_ip_tcp";
constexpr const char* kEndpointMapKey = "SYSTEM\\CurrentControlSet\\Services\\RpcEptMapper\\Endpoints";
// A request is a 4-byte mark, a 16-byte interface id, two 2-byte version numbers, a 4-byte
// operation number and 4 zero bytes: 32 in all. encodeRequest and decodeRequest must keep the same
// offsets.
constexpr std::size_t kRequestSize = 32;
// A reply is a 4-byte mark, a 4-byte status and a 4-byte result.
constexpr std::size_t kReplySize = 12;
constexpr DWORD kBindingMagic = 0x52504342;  // marks the layer's binding objects

// A binding handle: where a client's calls go, or (in a call) who made it.
struct Binding {
  DWORD magic = kBindingMagic;
  std::string address;
  // The port as decimal text. When it is empty, callOperation looks the port up in the endpoint
  // map at each call.
  std::string endpoint;
  // Who makes a call (a call's binding only): whether it is on this
  // machine, and its user when the system names the owner of its socket.
  bool local = false;
  bool userKnown = false;
  // Means something only while userKnown is true; otherwise it may still be the initial 0, which
  // is also a real user's number.
  unsigned uid = 0;
};

// The owner of this machine's TCP socket whose own end is `local` and whose
// peer is `remote`: the system's table of IPv4 TCP sockets names it.
bool socketOwner(const sockaddr_in& local, const sockaddr_in& remote, unsigned& uid) {
  std::FILE* table = std::fopen("/proc/net/tcp", "r");
  if (!table) return false;
  char line[512];
  bool found = false;
  // The table writes each address as the 32-bit number in memory order and
  // the port in host order, both in hexadecimal.
  const unsigned wantedLocal = local.sin_addr.s_addr, wantedRemote = remote.sin_addr.s_addr;
  const unsigned wantedLocalPort = ntohs(local.sin_port), wantedRemotePort = ntohs(remote.sin_port);
  if (std::fgets(line, sizeof line, table)) {  // the heading
    while (!found && std::fgets(line, sizeof line, table)) {
      unsigned slot = 0, localAddress = 0, localPort = 0, remoteAddress = 0, remotePort = 0, state = 0, owner = 0;
      unsigned long queues[2] = {}, timer[2] = {}, retransmits = 0;
      // The owner is the twelfth number, so everything before it has to be read too. A line that
      // does not yield all twelve is passed over.
      if (std::sscanf(line, " %u: %8X:%4X %8X:%4X %2X %lX:%lX %lX:%lX %lX %u", &slot, &localAddress, &localPort,
                      &remoteAddress, &remotePort, &state, &queues[0], &queues[1], &timer[0], &timer[1], &retransmits,
                      &owner) != 12)
        continue;
      // Both ends must match, in this order. A loopback connection has two rows with the ends
      // swapped, one for each side's socket, and the wrong one would name this server's own user
      // instead of the caller.
      if (localAddress == wantedLocal && localPort == wantedLocalPort && remoteAddress == wantedRemote &&
          remotePort == wantedRemotePort) {
        uid = owner;
        found = true;
      }
    }
  }
  std::fclose(table);
  return found;
}

// Whether `address` is this machine's: the loopback network or an address
// of one of its interfaces. When the interfaces cannot be listed it counts
// as this machine's, so that a caller is never trusted for want of a list.
bool ownAddress(in_addr address) {
  if ((ntohl(address.s_addr) >> 24) == 127) return true;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return true;
  bool found = false;
  // An interface may have no address at all, so ifa_addr is tested before its family, and the
  // family before the cast to an IPv4 address.
  for (const ifaddrs* each = list; each && !found; each = each->ifa_next)
    found = each->ifa_addr && each->ifa_addr->sa_family == AF_INET &&
            reinterpret_cast<const sockaddr_in*>(each->ifa_addr)->sin_addr.s_addr == address.s_addr;
  ::freeifaddrs(list);
  return found;
}

// Who is behind a call's socket. A caller on this machine is known by its
// socket in the system's table, whatever address it calls from; one that
// calls from an address of this machine but is not listed (its socket gone)
// stays local with its user unknown, and so does one whose ends cannot be
// read.
void identifyCaller(int fd, Binding& caller) {
  // Set before anything can fail: the early returns below leave the caller local with an unknown
  // user.
  caller.local = true;
  caller.userKnown = false;
  sockaddr_in ours{}, theirs{};
  socklen_t length = sizeof ours;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &length) != 0 || ours.sin_family != AF_INET) return;
  // The system call overwrote length with the size it returned, so it is set again for the second
  // structure.
  length = sizeof theirs;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &length) != 0 || theirs.sin_family != AF_INET) return;
  // The caller's socket is the one whose own end is our peer.
  caller.userKnown = socketOwner(theirs, ours, caller.uid);
  // A caller from another machine has no row in the table and no address of ours, and so ends with
  // both flags false.
  caller.local = caller.userKnown || ownAddress(theirs.sin_addr);
}

// Turns an opaque handle into a Binding, or null when it is null or lacks the mark. The mark is
// read through the handle, so a non-null handle must point to live memory.
Binding* bindingOf(RPC_BINDING_HANDLE handle) {
  auto* binding = static_cast<Binding*>(handle);
  return binding && binding->magic == kBindingMagic ? binding : nullptr;
}

std::string text(RPC_CSTR value) { return value ? reinterpret_cast<const char*>(value) : std::string(); }

// The text is allocated with malloc because RpcStringFreeA releases it with free. The extra byte
// carries the closing NUL; null comes back when memory runs out.
RPC_CSTR copyText(const std::string& value) {
  auto* copy = static_cast<unsigned char*>(std::malloc(value.size() + 1));
  if (copy) std::memcpy(copy, value.c_str(), value.size() + 1);
  return copy;
}

bool isProtseq(const std::string& protseq) { return platform::equalsIgnoreCase(protseq, kProtseq); }

// Accepts 1 to 65535 in plain digits and writes port only on success. The limit of five characters
// keeps number at 99999 or less, so it cannot overflow. "00080" gives 80; "0", "65536", "+80" and
// an empty text are refused.
bool parsePort(const std::string& value, WORD& port) {
  if (value.empty() || value.size() > 5) return false;
  unsigned number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  if (number < 1 || number > 0xFFFF) return false;
  port = static_cast<WORD>(number);
  return true;
}

// Braces, 32 hex digits and four hyphens make 38 characters, which fit the buffer with their NUL.
// The text forms registry keys and event names that other processes build too, so changing it
// would part them from this server.
std::string guidText(const GUID& guid) {
  char value[40];
  std::snprintf(value, sizeof value, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return value;
}

// ------------------------------------------------------------------ wire

void put16(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
}
// Writes the lowest byte first whatever the machine's own order: 0x11223344 goes out as 44 33 22
// 11.
void put32(BYTE* at, DWORD value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}
WORD get16(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }
// Each byte is widened to DWORD before its shift; as a signed int, a top byte of 0x80 or more
// would be shifted into the sign bit.
DWORD get32(const BYTE* at) {
  return static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) | (static_cast<DWORD>(at[2]) << 16) |
         (static_cast<DWORD>(at[3]) << 24);
}

// The array starts as zeros, and bytes 28 to 31 stay so; decodeRequest refuses a request in which
// they are not. The last eight bytes of the id are a byte array and are copied without any
// reordering.
std::array<BYTE, kRequestSize> encodeRequest(const RPC_SYNTAX_IDENTIFIER& id, DWORD operation) {
  std::array<BYTE, kRequestSize> bytes{};
  std::memcpy(bytes.data(), "PRQ1", 4);
  put32(&bytes[4], id.SyntaxGUID.Data1);
  put16(&bytes[8], id.SyntaxGUID.Data2);
  put16(&bytes[10], id.SyntaxGUID.Data3);
  std::memcpy(&bytes[12], id.SyntaxGUID.Data4, 8);
  put16(&bytes[20], id.SyntaxVersion.MajorVersion);
  put16(&bytes[22], id.SyntaxVersion.MinorVersion);
  put32(&bytes[24], operation);
  return bytes;
}

// Needs kRequestSize readable bytes. The mark and the zero tail are checked before anything is
// written, so the outputs are unchanged on false.
bool decodeRequest(const BYTE* bytes, RPC_SYNTAX_IDENTIFIER& id, DWORD& operation) {
  if (std::memcmp(bytes, "PRQ1", 4) != 0 || get32(&bytes[28]) != 0) return false;
  id.SyntaxGUID.Data1 = get32(&bytes[4]);
  id.SyntaxGUID.Data2 = get16(&bytes[8]);
  id.SyntaxGUID.Data3 = get16(&bytes[10]);
  std::memcpy(id.SyntaxGUID.Data4, &bytes[12], 8);
  id.SyntaxVersion.MajorVersion = get16(&bytes[20]);
  id.SyntaxVersion.MinorVersion = get16(&bytes[22]);
  operation = get32(&bytes[24]);
  return true;
}

// Signed values travel as their bit pattern: a result of -1 is sent as FF FF FF FF and becomes -1
// again when the client casts it back.
std::array<BYTE, kReplySize> encodeReply(RPC_STATUS status, LONG result) {
  std::array<BYTE, kReplySize> bytes{};
  std::memcpy(bytes.data(), "PRP1", 4);
  put32(&bytes[4], static_cast<DWORD>(status));
  put32(&bytes[8], static_cast<DWORD>(result));
  return bytes;
}

void setReceiveBound(int fd, DWORD milliseconds) {
  // Splits the bound into seconds and microseconds: 1500 ms becomes 1 s and 500000 us. It applies
  // to each socket operation rather than to the whole exchange, and a bound of zero would mean
  // waiting without limit.
  timeval bound{static_cast<time_t>(milliseconds / 1000), static_cast<suseconds_t>((milliseconds % 1000) * 1000)};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
}

// ---------------------------------------------------------- endpoint map

std::string endpointKey(const GUID& id) { return std::string(kEndpointMapKey) + "\\" + guidText(id); }

bool lookUpEndpoint(const GUID& id, WORD& port) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, endpointKey(id).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  char value[16] = {};
  // One byte is held back, so the zeroed buffer still ends in a NUL when the stored text comes
  // without one.
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, kProtseq, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  // The stored text passes the same check as any other port, so a value of another type or out of
  // range counts as no endpoint.
  return result == ERROR_SUCCESS && type == REG_SZ && parsePort(value, port);
}

// ---------------------------------------------------------------- server

// The process's one server. Its lock guards every member; no call of an
// operation, socket wait or join runs under it.
class Server {
 public:
  // Takes a dotted IPv4 address, not a host name. It affects the next useEndpoint; a listener
  // already bound keeps its address.
  RPC_STATUS setListenAddress(const std::string& address) {
    in_addr parsed{};
    if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1) return RPC_S_INVALID_NET_ADDR;
    std::lock_guard guard(lock);
    listenAddress = address;
    return RPC_S_OK;
  }

  // Binds the one listener. Port 0 lets the system pick a free port, which is read back after the
  // bind. The socket becomes the listener only once bind and listen have both succeeded, so a
  // failed attempt does not block a later one.
  RPC_STATUS useEndpoint(WORD port) {
    std::lock_guard guard(lock);
    if (listener) return RPC_S_DUPLICATE_ENDPOINT;
    ScopedFd socketFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socketFd) return RPC_S_OUT_OF_RESOURCES;
    // Lets a restarted server bind its port again while connections of the previous run are still
    // winding down.
    const int on = 1;
    ::setsockopt(socketFd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, listenAddress.c_str(), &address.sin_addr);
    if (::bind(socketFd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socketFd.get(), 16) != 0)
      return RPC_S_CANT_CREATE_ENDPOINT;
    socklen_t length = sizeof address;
    ::getsockname(socketFd.get(), reinterpret_cast<sockaddr*>(&address), &length);
    boundPort = ntohs(address.sin_port);
    boundAddress = listenAddress;
    // From here clients can connect, but they wait in the socket's queue until listen() begins to
    // accept.
    listener = std::move(socketFd);
    return RPC_S_OK;
  }

  // Compares the interface id without its version, so a second version of a registered interface
  // is refused. The caller's pointer is stored, so the definition must stay alive as long as the
  // server may use it.
  RPC_STATUS registerInterface(RPC_IF_HANDLE definition, RPC_IF_CALLBACK_FN callback) {
    std::lock_guard guard(lock);
    for (const Registered& entry : interfaces)
      if (entry.definition->InterfaceId.SyntaxGUID == definition->InterfaceId.SyntaxGUID)
        return RPC_S_ALREADY_REGISTERED;
    interfaces.push_back({definition, callback});
    return RPC_S_OK;
  }

  // Gives the address and port really bound; both outputs are left alone when there is no
  // listener.
  bool binding(std::string& address, WORD& port) {
    std::lock_guard guard(lock);
    if (!listener) return false;
    address = boundAddress;
    port = boundPort;
    return true;
  }

  // Blocks the calling thread until stopListening wakes it or the wait for connections fails. It
  // then closes the listener, waits for the running calls and joins their threads.
  RPC_STATUS listen(unsigned maxCalls) {
    int pipeEnds[2];
    {
      std::lock_guard guard(lock);
      if (!listener) return RPC_S_NO_PROTSEQS_REGISTERED;
      if (listening) return RPC_S_ALREADY_LISTENING;
      // The read end of this pipe is polled beside the listener, so one byte written by
      // stopListening ends a wait that has no timeout.
      if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return RPC_S_OUT_OF_RESOURCES;
      wakeRead.reset(pipeEnds[0]);
      wakeWrite.reset(pipeEnds[1]);
      // Set under the same lock as the check above, so two threads cannot both start listening.
      listening = true;
      callLimit = maxCalls == 0 ? 1 : maxCalls;
    }
    acceptCalls();
    // Every call in flight answers before listening ends.
    std::map<std::thread::id, std::thread> remaining;
    {
      std::unique_lock guard(lock);
      // The listener closes first so that no new client can connect while the last calls end. It
      // also lets useEndpoint bind again afterwards.
      listener.close();
      callEnded.wait(guard, [&] { return active == 0; });
      // The threads are taken out here but joined after the lock is released: each one still needs
      // the lock for its last step in serve().
      remaining.swap(workers);
      finished.clear();
      // The pipe closes under the same lock that clears listening, so stopListening cannot write
      // to an end that is already closed.
      wakeRead.close();
      wakeWrite.close();
      listening = false;
    }
    for (auto& [id, thread] : remaining) thread.join();
    return RPC_S_OK;
  }

  // Asks for the end and returns at once; running calls may still be at work. The thread inside
  // listen() does the waiting.
  RPC_STATUS stopListening() {
    std::lock_guard guard(lock);
    if (!listening) return RPC_S_NOT_LISTENING;
    const BYTE wake = 1;
    if (::write(wakeWrite.get(), &wake, 1) != 1) return RPC_S_OUT_OF_RESOURCES;
    return RPC_S_OK;
  }

  // The event that tells other processes the endpoint is registered; held
  // while it is.
  void holdEndpointEvent(const GUID& id, HANDLE event) {
    std::lock_guard guard(lock);
    // Hands the event over to the server. Registering the same interface again replaces the handle
    // held before.
    endpointEvents[guidText(id)].reset(event);
  }
  // Moves the event out and drops its entry, so the caller decides when it closes. The result is
  // empty when none was held.
  ScopedHandle takeEndpointEvent(const GUID& id) {
    std::lock_guard guard(lock);
    auto found = endpointEvents.find(guidText(id));
    if (found == endpointEvents.end()) return {};
    ScopedHandle event = std::move(found->second);
    endpointEvents.erase(found);
    return event;
  }

 private:
  struct Registered {
    RPC_IF_HANDLE definition;
    RPC_IF_CALLBACK_FN callback;
  };

  void acceptCalls() {
    // Both descriptors can be read once and used without the lock: listen() closes them only after
    // this function returns, and useEndpoint refuses to replace a listener that is set.
    const int listenFd = listener.get();
    const int wakeFd = wakeRead.get();
    for (;;) {
      pollfd waits[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
      if (::poll(waits, 2, -1) < 0) {
        // A signal may interrupt the wait without meaning the server should stop. Other failures
        // end the loop, and listen() then shuts down as usual.
        if (errno == EINTR) continue;
        return;
      }
      // Looked at before the listener, so once a stop is asked for, a connection that arrived with
      // it is not accepted.
      if (waits[1].revents != 0) return;
      sockaddr_in peer{};
      socklen_t length = sizeof peer;
      ScopedFd call(::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC));
      // The client may have gone between poll and accept; the loop simply waits for the next one.
      if (!call) continue;
      char peerText[INET_ADDRSTRLEN] = {};
      ::inet_ntop(AF_INET, &peer.sin_addr, peerText, sizeof peerText);
      // Must come before the lock below, since joinFinished takes the same non-recursive mutex.
      // Threads of past calls are collected here, as new ones arrive, so they do not pile up.
      joinFinished();
      std::lock_guard guard(lock);
      // The refused client gets its answer without its request being read. With a limit of 2 and
      // two calls active, a third connection is told the server is too busy.
      if (active >= callLimit) {
        const auto reply = encodeReply(RPC_S_SERVER_TOO_BUSY, 0);
        platform::sendAll(call.get(), reply.data(), reply.size());
        continue;
      }
      // Counted before the thread starts, so listen() cannot see zero active calls while one is
      // about to begin.
      ++active;
      // The worker takes over the descriptor and its own copy of the address, as peerText is gone
      // after this turn. The lock is still held, so even a very quick worker cannot report itself
      // finished before it is entered in workers.
      std::thread worker(
          [this, fd = call.release(), address = std::string(peerText)] { serve(ScopedFd(fd), address); });
      const std::thread::id id = worker.get_id();
      workers.emplace(id, std::move(worker));
    }
  }

  void joinFinished() {
    std::vector<std::thread> done;
    {
      std::lock_guard guard(lock);
      for (const std::thread::id& id : finished) {
        auto found = workers.find(id);
        // An id can be left without a thread when listen() has already taken the workers to join
        // them itself.
        if (found == workers.end()) continue;
        done.push_back(std::move(found->second));
        workers.erase(found);
      }
      finished.clear();
    }
    // Joined without the lock, so other calls can go on meanwhile.
    for (std::thread& thread : done) thread.join();
  }

  void serve(ScopedFd call, const std::string& peerAddress) {
    // Set before the first read: a client that connects and sends nothing would otherwise hold its
    // place among the active calls without end.
    setReceiveBound(call.get(), platform::rpc::kRequestBoundMs);
    std::array<BYTE, kRequestSize> request{};
    RPC_SYNTAX_IDENTIFIER id{};
    DWORD operation = 0;
    // The call's place is free before its answer goes: a caller that has
    // its answer may call again at once without being told the server is busy.
    auto endCall = [this] {
      // Must run once on each path below. A missed run would leave listen() waiting for a count
      // that never reaches zero; a second would free a place that was not taken.
      std::lock_guard guard(lock);
      --active;
      callEnded.notify_all();
    };
    // A request that is cut short, late or malformed gets no reply; its connection is just closed.
    if (platform::receiveAll(call.get(), request.data(), request.size()) &&
        decodeRequest(request.data(), id, operation)) {
      LONG result = 0;
      // Lives on this thread's stack for one call. An operation that needs a binding for longer
      // makes its own with RpcBindingServerFromClient.
      Binding caller;
      caller.address = peerAddress;
      // Done while the connection is open and before run(), because the security callback may ask
      // for the caller's user.
      identifyCaller(call.get(), caller);
      const RPC_STATUS status = run(id, operation, caller, result);
      const auto reply = encodeReply(status, result);
      endCall();
      platform::sendAll(call.get(), reply.data(), reply.size());
    } else {
      endCall();
    }
    call.close();
    // Listening ends only after joining every worker, so one still sending
    // its answer finishes first.
    std::lock_guard guard(lock);
    // A thread cannot join itself, so it leaves its id for joinFinished as its last step.
    finished.push_back(std::this_thread::get_id());
  }

  RPC_STATUS run(const RPC_SYNTAX_IDENTIFIER& id, DWORD operation, Binding& caller, LONG& result) {
    // A copy of the entry leaves the locked block, so the callback and the operation run without
    // the lock and may themselves call the server's functions.
    Registered entry{nullptr, nullptr};
    {
      std::lock_guard guard(lock);
      for (const Registered& registered : interfaces) {
        const RPC_SYNTAX_IDENTIFIER& served = registered.definition->InterfaceId;
        // The major version must be equal and the minor one at least what the client asks for: a
        // served 1.2 answers requests for 1.0 and 1.2, but not for 1.3 or 2.0.
        if (served.SyntaxGUID == id.SyntaxGUID && served.SyntaxVersion.MajorVersion == id.SyntaxVersion.MajorVersion &&
            served.SyntaxVersion.MinorVersion >= id.SyntaxVersion.MinorVersion)
          entry = registered;
      }
    }
    if (!entry.definition) return RPC_S_UNKNOWN_IF;
    // Operation numbers count from zero, so a count of 2 allows 0 and 1. The number comes from the
    // client and is checked before it is used as an index.
    if (!entry.definition->Operations || operation >= entry.definition->OperationCount)
      return RPC_S_PROCNUM_OUT_OF_RANGE;
    // The callback decides before the operation runs, and whatever status it refuses with reaches
    // the client as access denied. An interface without a callback admits each caller that gets
    // this far.
    if (entry.callback && entry.callback(entry.definition, &caller) != RPC_S_OK) return RPC_S_ACCESS_DENIED;
    result = entry.definition->Operations[operation](&caller);
    return RPC_S_OK;
  }

  std::mutex lock;
  std::condition_variable callEnded;
  std::string listenAddress = "127.0.0.1";
  // Kept apart from listenAddress, which may be changed after the listener was bound.
  std::string boundAddress;
  WORD boundPort = 0;
  ScopedFd listener;
  // Both ends are open only while listen() runs.
  ScopedFd wakeRead, wakeWrite;
  std::vector<Registered> interfaces;
  bool listening = false;
  unsigned callLimit = 1;
  // Calls that have not yet given up their place. A worker may still be sending its answer after
  // it has left this count, which is why threads are joined as well.
  unsigned active = 0;
  std::map<std::thread::id, std::thread> workers;
  // Ids of workers that have done their last step and wait to be joined.
  std::vector<std::thread::id> finished;
  std::map<std::string, ScopedHandle> endpointEvents;
};

Server& server() {
  // Never destroyed: a thread that listens (and the workers it started)
  // may still use it while the process exits.
  static auto* instance = new Server;
  return *instance;
}

// The protocol is checked before the server is touched, so an unsupported one binds nothing.
RPC_STATUS useProtseq(RPC_CSTR protseq, WORD port) {
  if (!isProtseq(text(protseq))) return RPC_S_PROTSEQ_NOT_SUPPORTED;
  return server().useEndpoint(port);
}

// ---------------------------------------------------------------- client

RPC_STATUS resolve(const std::string& name, in_addr& address) {
  // A binding without an address means this machine.
  const std::string host = name.empty() ? "127.0.0.1" : name;
  // A numeric address is taken as it is, without asking the name service.
  if (::inet_pton(AF_INET, host.c_str(), &address) == 1) return RPC_S_OK;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return RPC_S_SERVER_UNAVAILABLE;
  // The hints limit the results to IPv4, so the cast fits; the first address is used, and the
  // others are not tried.
  address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return RPC_S_OK;
}

// Connects within kConnectBoundMs.
ScopedFd connectTo(const in_addr& host, WORD port) {
  // Opened as non-blocking so that connect returns at once and poll can bound the wait.
  ScopedFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) return {};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr = host;
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) return {};
    pollfd wait{fd.get(), POLLOUT, 0};
    int ready = 0;
    do {
      ready = ::poll(&wait, 1, static_cast<int>(platform::rpc::kConnectBoundMs));
    } while (ready < 0 && errno == EINTR);
    int error = 0;
    socklen_t length = sizeof error;
    // A failed connect makes the socket writable too, so poll alone does not prove success; the
    // pending socket error tells the two apart.
    if (ready != 1 || ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return {};
  }
  // Back to blocking mode: the send and receive bounds set by the caller take effect on operations
  // that wait.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

DWORD callBound() {
  const long value = std::strtol(platform::rootSetting("RpcCallTimeoutMs", "120000").c_str(), nullptr, 10);
  // Text without leading digits reads as 0, so this one test gives the default for unreadable,
  // zero and negative settings.
  return value > 0 ? static_cast<DWORD>(value) : 120000;
}

}  // namespace

// ------------------------------------------------------------ server calls

RPC_STATUS RpcServerUseProtseqA(RPC_CSTR protseq, unsigned, void*) {
  WORD port = 0;
  const std::string setting = platform::rootSetting("RpcTcpPort");
  // An empty setting or "0" leaves port at 0 and lets the system choose; anything else must be a
  // valid port.
  if (!setting.empty() && setting != "0" && !parsePort(setting, port)) return RPC_S_INVALID_ENDPOINT_FORMAT;
  return useProtseq(protseq, port);
}

RPC_STATUS RpcServerUseProtseqEpA(RPC_CSTR protseq, unsigned, RPC_CSTR endpoint, void*) {
  WORD port = 0;
  // Here the caller names the port, so "0" is an error rather than a request for a free one.
  if (!parsePort(text(endpoint), port)) return RPC_S_INVALID_ENDPOINT_FORMAT;
  return useProtseq(protseq, port);
}

// Registers without a security callback, so run() goes straight to the operation.
RPC_STATUS RpcServerRegisterIf(RPC_IF_HANDLE interfaceSpec, UUID* managerType, void* managerEntryPoints) {
  return RpcServerRegisterIfEx(interfaceSpec, managerType, managerEntryPoints, 0, 0, nullptr);
}

RPC_STATUS RpcServerRegisterIfEx(RPC_IF_HANDLE interfaceSpec, UUID* managerType, void* managerEntryPoints, unsigned,
                                 unsigned, RPC_IF_CALLBACK_FN callback) {
  if (!interfaceSpec) return RPC_S_INVALID_ARG;
  // There is one set of operations for an interface, so a manager type or its own entry points are
  // refused rather than ignored.
  if (managerType || managerEntryPoints) return RPC_S_CANNOT_SUPPORT;
  return server().registerInterface(interfaceSpec, callback);
}

RPC_STATUS RpcServerInqBindings(RPC_BINDING_VECTOR** bindings) {
  if (!bindings) return RPC_S_INVALID_ARG;
  *bindings = nullptr;
  std::string address;
  WORD port = 0;
  if (!server().binding(address, port)) return RPC_S_NO_BINDINGS;
  // The vector comes from malloc and the binding from new, to match free in RpcBindingVectorFree
  // and delete in RpcBindingFree.
  auto* vector = static_cast<RPC_BINDING_VECTOR*>(std::malloc(sizeof(RPC_BINDING_VECTOR)));
  if (!vector) return RPC_S_OUT_OF_RESOURCES;
  auto* binding = new Binding;
  binding->address = address;
  binding->endpoint = std::to_string(port);
  vector->Count = 1;
  vector->BindingH[0] = binding;
  *bindings = vector;
  return RPC_S_OK;
}

RPC_STATUS RpcBindingVectorFree(RPC_BINDING_VECTOR** bindings) {
  if (!bindings || !*bindings) return RPC_S_INVALID_ARG;
  // The bindings go before the vector, which holds the last pointers to them.
  for (unsigned long i = 0; i < (*bindings)->Count; ++i) RpcBindingFree(&(*bindings)->BindingH[i]);
  std::free(*bindings);
  *bindings = nullptr;
  return RPC_S_OK;
}

RPC_STATUS RpcEpRegisterA(RPC_IF_HANDLE interfaceSpec, RPC_BINDING_VECTOR* bindings, void*, RPC_CSTR) {
  if (!interfaceSpec || !bindings || bindings->Count == 0) return RPC_S_INVALID_ARG;
  // The first binding stands for the server, and just its port is stored: the map serves lookups
  // on this machine's registry.
  const Binding* binding = bindingOf(bindings->BindingH[0]);
  if (!binding) return RPC_S_INVALID_BINDING;
  const GUID& id = interfaceSpec->InterfaceId.SyntaxGUID;
  HKEY key = nullptr;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, endpointKey(id).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // Registry errors are passed on unchanged, so a caller may get a status that is not an RPC code.
  if (result != ERROR_SUCCESS) return result;
  result = RegSetValueExA(key, kProtseq, 0, REG_SZ, reinterpret_cast<const BYTE*>(binding->endpoint.c_str()),
                          static_cast<DWORD>(binding->endpoint.size() + 1));
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return result;
  // Created after the port is stored, so a process woken by the event finds it. The event is
  // manual-reset, so it stays set for later waiters. Without it the registration still succeeds.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, platform::rpc::endpointEventName(id).c_str());
  if (event) {
    // Set in a separate step because an event that already exists under this name ignores the
    // initial state given at creation.
    SetEvent(event);
    server().holdEndpointEvent(id, event);
  }
  return RPC_S_OK;
}

RPC_STATUS RpcEpUnregister(RPC_IF_HANDLE interfaceSpec, RPC_BINDING_VECTOR*, void*) {
  if (!interfaceSpec) return RPC_S_INVALID_ARG;
  const GUID& id = interfaceSpec->InterfaceId.SyntaxGUID;
  // Another process may hold the same named event open. It would keep reading as set if this
  // handle were merely closed, so it is reset first.
  if (ScopedHandle event = server().takeEndpointEvent(id)) ResetEvent(event.get());
  const LONG result = RegDeleteKeyA(HKEY_LOCAL_MACHINE, endpointKey(id).c_str());
  // The map's own keys go with its last entry (they keep no values), so
  // that a server leaves the registry as it found it.
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kEndpointMapKey);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\RpcEptMapper");
  // Only the removal of the interface's own key decides the answer; the shared keys above may
  // rightly stay while others are registered.
  return result == ERROR_SUCCESS ? RPC_S_OK : EPT_S_NOT_REGISTERED;
}

RPC_STATUS RpcServerListen(unsigned, unsigned maxCalls, unsigned dontWait) {
  // Listening uses the calling thread until it is stopped, so a request to return at once is
  // refused.
  if (dontWait) return RPC_S_CANNOT_SUPPORT;
  return server().listen(maxCalls);
}

RPC_STATUS RpcMgmtStopServerListening(RPC_BINDING_HANDLE binding) {
  // A null binding means this process's own server; stopping another one is not supported.
  if (binding) return RPC_S_CANNOT_SUPPORT;
  return server().stopListening();
}

RPC_STATUS RpcBindingServerFromClient(RPC_BINDING_HANDLE clientBinding, RPC_BINDING_HANDLE* serverBinding) {
  const Binding* caller = bindingOf(clientBinding);
  if (!caller || !serverBinding) return RPC_S_INVALID_BINDING;
  auto* copy = new Binding;
  // The endpoint stays empty because the caller's own port belongs to its client socket; calls
  // through the copy look the port up instead. The caller's user is not carried over, so
  // callerUser fails on the copy. Free it with RpcBindingFree.
  copy->address = caller->address;
  *serverBinding = copy;
  return RPC_S_OK;
}

// ------------------------------------------------------------ client calls

RPC_STATUS RpcStringBindingComposeA(RPC_CSTR objectUuid, RPC_CSTR protseq, RPC_CSTR networkAddress, RPC_CSTR endpoint,
                                    RPC_CSTR options, RPC_CSTR* stringBinding) {
  if (!stringBinding) return RPC_S_INVALID_ARG;
  std::string value;
  if (objectUuid && *objectUuid) value += text(objectUuid) + "@";
  value += text(protseq) + ":" + text(networkAddress);
  // The brackets appear when either part has text. Options alone give "ncacn_ip_tcp:host[,opt]",
  // whose leading comma keeps them from being parsed as an endpoint.
  if ((endpoint && *endpoint) || (options && *options)) {
    value += "[" + text(endpoint);
    if (options && *options) value += "," + text(options);
    value += "]";
  }
  *stringBinding = copyText(value);
  return *stringBinding ? RPC_S_OK : RPC_S_OUT_OF_RESOURCES;
}

RPC_STATUS RpcStringBindingParseA(RPC_CSTR stringBinding, RPC_CSTR* objectUuid, RPC_CSTR* protseq,
                                  RPC_CSTR* networkAddress, RPC_CSTR* endpoint, RPC_CSTR* options) {
  // A null text becomes an empty one, which has no colon and is refused below.
  const std::string value = text(stringBinding);
  const std::size_t colon = value.find(':');
  if (colon == std::string::npos) return RPC_S_INVALID_STRING_BINDING;
  const std::size_t at = value.find('@');
  // An "@" ends the object id only when it stands before the first colon. In
  // "u@ncacn_ip_tcp:h[5000,x]" it is at 1, so the protocol starts at 2; without one the protocol
  // starts at 0.
  const std::size_t protseqStart = at != std::string::npos && at < colon ? at + 1 : 0;
  std::string uuidPart = protseqStart ? value.substr(0, protseqStart - 1) : std::string();
  std::string protseqPart = value.substr(protseqStart, colon - protseqStart);
  std::string rest = value.substr(colon + 1);
  std::string addressPart = rest, endpointPart, optionsPart;
  const std::size_t open = rest.find('[');
  if (open != std::string::npos) {
    if (rest.back() != ']') return RPC_S_INVALID_STRING_BINDING;
    addressPart = rest.substr(0, open);
    // The check above ensures a closing bracket after the opening one, so the length cannot go
    // below zero. For "h[5000,x]" it is 9 - 1 - 2 = 6, which gives "5000,x".
    const std::string inside = rest.substr(open + 1, rest.size() - open - 2);
    const std::size_t comma = inside.find(',');
    // Without a comma the whole inside is the endpoint, as substr stops at the end of the text.
    endpointPart = inside.substr(0, comma);
    if (comma != std::string::npos) optionsPart = inside.substr(comma + 1);
  }
  if (protseqPart.empty()) return RPC_S_INVALID_STRING_BINDING;
  // The outputs are written after the last check, so a refused text leaves them alone. A null
  // output is skipped; each of the others receives its own copy, to be freed with RpcStringFreeA.
  const std::pair<RPC_CSTR*, const std::string*> parts[] = {{objectUuid, &uuidPart},
                                                            {protseq, &protseqPart},
                                                            {networkAddress, &addressPart},
                                                            {endpoint, &endpointPart},
                                                            {options, &optionsPart}};
  for (const auto& [out, part] : parts)
    if (out) *out = copyText(*part);
  return RPC_S_OK;
}

RPC_STATUS RpcStringFreeA(RPC_CSTR* value) {
  if (!value) return RPC_S_INVALID_ARG;
  // Freeing null does nothing, and the pointer is cleared afterwards, so a second call on the same
  // variable is harmless.
  std::free(*value);
  *value = nullptr;
  return RPC_S_OK;
}

RPC_STATUS RpcBindingFromStringBindingA(RPC_CSTR stringBinding, RPC_BINDING_HANDLE* binding) {
  if (!binding) return RPC_S_INVALID_ARG;
  *binding = nullptr;
  RPC_CSTR protseq = nullptr, address = nullptr, endpoint = nullptr;
  // When parsing fails the three pointers stay null, and the frees at the end still hold.
  RPC_STATUS status = RpcStringBindingParseA(stringBinding, nullptr, &protseq, &address, &endpoint, nullptr);
  if (status == RPC_S_OK) {
    WORD port = 0;
    if (!isProtseq(text(protseq))) status = RPC_S_PROTSEQ_NOT_SUPPORTED;
    else if (!text(endpoint).empty() && !parsePort(text(endpoint), port)) status = RPC_S_INVALID_ENDPOINT_FORMAT;
  }
  if (status == RPC_S_OK) {
    // The address is kept as text and resolved at each call, so an unknown host is not reported
    // here. An empty endpoint is accepted and means a lookup in the map.
    auto* made = new Binding;
    made->address = text(address);
    made->endpoint = text(endpoint);
    *binding = made;
  }
  RpcStringFreeA(&protseq);
  RpcStringFreeA(&address);
  RpcStringFreeA(&endpoint);
  return status;
}

RPC_STATUS RpcBindingToStringBindingA(RPC_BINDING_HANDLE binding, RPC_CSTR* stringBinding) {
  const Binding* value = bindingOf(binding);
  if (!value) return RPC_S_INVALID_BINDING;
  // A local copy gives the non-const characters that the parameter type asks for.
  std::string protseq = kProtseq;
  return RpcStringBindingComposeA(nullptr, reinterpret_cast<RPC_CSTR>(protseq.data()),
                                  reinterpret_cast<RPC_CSTR>(const_cast<char*>(value->address.c_str())),
                                  reinterpret_cast<RPC_CSTR>(const_cast<char*>(value->endpoint.c_str())), nullptr,
                                  stringBinding);
}

RPC_STATUS RpcBindingFree(RPC_BINDING_HANDLE* binding) {
  if (!binding) return RPC_S_INVALID_ARG;
  Binding* value = bindingOf(*binding);
  // A variable freed before holds null and ends here, so freeing it twice gives an error rather
  // than a second delete.
  if (!value) return RPC_S_INVALID_BINDING;
  value->magic = 0;
  delete value;
  *binding = nullptr;
  return RPC_S_OK;
}

namespace platform::rpc {

RPC_STATUS setTcpListenAddress(const std::string& address) { return server().setListenAddress(address); }

// Makes one connection for one request and one reply. The result is written only when the server
// answers with success.
RPC_STATUS callOperation(RPC_BINDING_HANDLE binding, RPC_IF_HANDLE interfaceSpec, unsigned operation, LONG* result) {
  const Binding* target = bindingOf(binding);
  if (!target) return RPC_S_INVALID_BINDING;
  if (!interfaceSpec || !result) return RPC_S_INVALID_ARG;
  const RPC_SYNTAX_IDENTIFIER& id = interfaceSpec->InterfaceId;
  WORD port = 0;
  // An endpoint in the binding wins; the map is asked only when there is none. Either way port is
  // valid past this line.
  if (target->endpoint.empty() ? !lookUpEndpoint(id.SyntaxGUID, port) : !parsePort(target->endpoint, port))
    return EPT_S_NOT_REGISTERED;
  in_addr host{};
  if (const RPC_STATUS status = resolve(target->address, host); status != RPC_S_OK) return status;
  ScopedFd call = connectTo(host, port);
  if (!call) return RPC_S_SERVER_UNAVAILABLE;
  setReceiveBound(call.get(), callBound());
  const auto request = encodeRequest(id, operation);
  std::array<BYTE, kReplySize> reply{};
  // A failure here does not tell whether the operation ran: the request may have arrived and the
  // reply been lost or late.
  if (!platform::sendAll(call.get(), request.data(), request.size()) ||
      !platform::receiveAll(call.get(), reply.data(), reply.size()))
    return RPC_S_CALL_FAILED;
  if (std::memcmp(reply.data(), "PRP1", 4) != 0) return RPC_S_PROTOCOL_ERROR;
  const auto status = static_cast<RPC_STATUS>(get32(&reply[4]));
  // The server's refusals, such as an unknown interface or a busy server, reach the caller as if
  // this side had found them.
  if (status != RPC_S_OK) return status;
  *result = static_cast<LONG>(get32(&reply[8]));
  return RPC_S_OK;
}

// The "Global\\" prefix makes the event visible across sessions. RpcEpRegisterA uses this name, so
// a process waiting for a server must build it the same way.
std::string endpointEventName(const GUID& interfaceId) { return "Global\\RpcEndpoint" + guidText(interfaceId); }

}  // namespace platform::rpc

bool platform::rpc::callerUser(void* context, unsigned& uid) {
  const Binding* caller = bindingOf(context);
  // Bindings made by a client or by RpcBindingServerFromClient never have a known user, so for
  // them too this fails and leaves uid unchanged.
  if (!caller || !caller->userKnown) return false;
  uid = caller->uid;
  return true;
}

bool platform::rpc::callerIsLocal(void* context) {
  const Binding* caller = bindingOf(context);
  // A context that is no binding counts as local, just as identifyCaller treats a caller whose
  // ends it cannot read.
  return !caller || caller->local;
}
