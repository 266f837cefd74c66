/*
 * Builds the byte frames a host sends to the simulator, takes apart the ones that come back, and
 * carries both over plain IPv4 sockets. Frame builders append to a Bytes vector through put16 and
 * put32, most significant byte first, and the readers use get16 and get32 for the same order.
 * Addresses and ports stay in host byte order for callers and are converted where a socket address
 * is filled or read. Udp and Tcp each hold one descriptor and wait through waitReadable. A Udp is
 * bound by its constructor, while a Tcp needs connect before its other socket calls.
 */
#include "sim/testing/NetPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim::testing {
namespace {

sockaddr_in endpoint(std::uint32_t address, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  return a;
}

// A wait broken by a signal is started again instead of being reported as a failure. A positive
// result can also mean a closed or failed connection, so the read that follows must still check
// its own result.
int waitReadable(int fd, std::chrono::milliseconds timeout) {
  pollfd item{fd, POLLIN, 0};
  for (;;) {
    const int rc = ::poll(&item, 1, static_cast<int>(timeout.count()));
    if (rc < 0 && errno == EINTR) continue;
    return rc;
  }
}

}  // namespace

void put32(Bytes& bytes, std::uint32_t value) {
  // The shifts run 24, 16, 8, 0, so 0x01020304 is appended as 01 02 03 04 whatever the machine's
  // own byte order.
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes.push_back(static_cast<std::uint8_t>(value));
}

// Bytes are widened before the shift, as a byte of 0x80 or more moved up by 24 would not fit an
// int. at() throws std::out_of_range when the four bytes are not all there.
std::uint32_t get32(const Bytes& b, std::size_t at) {
  return std::uint32_t(b.at(at)) << 24 | std::uint32_t(b.at(at + 1)) << 16 | std::uint32_t(b.at(at + 2)) << 8 |
         b.at(at + 3);
}

std::uint16_t get16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b.at(at) << 8 | b.at(at + 1)); }

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes openFrame(std::uint32_t channel) {
  Bytes bytes = text("DOV3");
  bytes.push_back(0);
  put32(bytes, channel);
  return bytes;
}

// The header is 24 bytes, the tag and five 32-bit words, and the length word counts `rest` alone.
Bytes dov3Message(std::uint32_t portId, std::uint32_t channel, std::uint32_t request, std::uint32_t type,
                  const Bytes& rest) {
  Bytes bytes = text("DOV3");
  put32(bytes, portId);
  put32(bytes, channel);
  put32(bytes, request);
  put32(bytes, type);
  put32(bytes, static_cast<std::uint32_t>(rest.size()));
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

// GCC 12's optimiser takes the vector built here from empty for one of
// size 0 and reports its own inlined copies as overflows (a false report:
// every insert and resize grows the vector first; GCC 13 is quiet).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
Bytes registration(bool registering, const std::string& pin, const Bytes& uniqueId, std::uint16_t codePage,
                   const std::string& pcName) {
  Bytes rest;
  put32(rest, registering ? 1 : 0);
  Bytes pin4 = text(pin);
  // The field is four bytes whatever the caller passes: "12" becomes 31 32 00 00, and a fifth
  // character is cut off.
  pin4.resize(4, 0);
  rest.insert(rest.end(), pin4.begin(), pin4.end());
  rest.insert(rest.end(), uniqueId.begin(), uniqueId.end());
  put16(rest, codePage);
  put16(rest, static_cast<std::uint16_t>(pcName.size()));
  const Bytes name = text(pcName);
  rest.insert(rest.end(), name.begin(), name.end());
  return dov3Message(1, 2, 0, 4, rest);
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic pop
#endif

Bytes hostConfigQuery() {
  // A DNS header of twelve bytes in which only the question count is set, to 1.
  Bytes bytes = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  for (const char* label : {"_host-config", "_udp", "local"}) {
    // Each label follows its own length byte. The total is 12 for the header, 13 + 5 + 6 for the
    // labels, 1 for the closing zero and 4 for type and class, which makes 41.
    bytes.push_back(static_cast<std::uint8_t>(std::strlen(label)));
    const Bytes t = text(label);
    bytes.insert(bytes.end(), t.begin(), t.end());
  }
  bytes.push_back(0);
  put16(bytes, 33);
  put16(bytes, 1);
  return bytes;
}

// The MAC goes in without a length check, so its size moves every later field. With six bytes the
// text starts at offset 34.
Bytes setAddress(const Bytes& wireMac, std::uint32_t current, const std::string& body) {
  Bytes bytes = text("HCP1");
  put16(bytes, 1);
  bytes.insert(bytes.end(), wireMac.begin(), wireMac.end());
  bytes.insert(bytes.end(), 10, 0);
  put32(bytes, current);
  put16(bytes, 1);
  put16(bytes, 0);
  put32(bytes, static_cast<std::uint32_t>(body.size()));
  const Bytes t = text(body);
  bytes.insert(bytes.end(), t.begin(), t.end());
  return bytes;
}

Bytes daz1(std::uint8_t command, std::uint8_t sequence, const Bytes& payload) {
  Bytes bytes = text("DAZ1");
  // These eight bytes and the 16-bit length put the payload at offset 14. The length matches only
  // for payloads of up to 65535 bytes.
  bytes.insert(bytes.end(), {0, command, sequence, 0, 0, 0, 0, 0});
  put16(bytes, static_cast<std::uint16_t>(payload.size()));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

// Reads as the host's parser does: skip the questions, find the first
// answer whose second label is "_host-config", take its TXT data.
std::vector<std::string> txtStrings(const Bytes& b) {
  std::vector<std::string> strings;
  // The top bit of byte 2 marks a DNS response, so a query gives an empty list, as does anything
  // without a byte after the header.
  if (b.size() < 13 || !(b[2] & 0x80)) return strings;
  std::size_t at = 12;
  // Steps over length-prefixed labels and the closing zero: 05 "local" 00 moves `at` by 7. Names
  // have to be written out in full.
  const auto skipName = [&] {
    while (at < b.size() && b[at] != 0) at += 1 + b[at];
    ++at;
  };
  for (unsigned q = 0; q < get16(b, 4); ++q) {
    skipName();
    at += 4;
  }
  for (unsigned a = 0; a < get16(b, 6) && at < b.size(); ++a) {
    const std::size_t nameStart = at;
    skipName();
    // Type, class, time to live and data length take 2 + 2 + 4 + 2 bytes, which is why the length
    // is read at offset 8.
    if (at + 10 > b.size()) return strings;
    const std::size_t firstLength = b[nameStart];
    const std::size_t second = nameStart + 1 + firstLength;
    const bool ours = second < b.size() && b[second] == 12 &&
                      std::string(b.begin() + static_cast<std::ptrdiff_t>(second) + 1,
                                  b.begin() + static_cast<std::ptrdiff_t>(second) + 13) == "_host-config";
    const std::size_t type = get16(b, at), length = get16(b, at + 8);
    at += 10;
    if (ours && type == 16) {
      // TXT data is a run of strings, each behind its length byte. One that would pass the end of
      // the message is dropped, and those before it are still returned.
      for (std::size_t p = at; p < at + length && p < b.size();) {
        const std::size_t n = b[p];
        if (p + 1 + n > b.size()) break;
        strings.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(p) + 1,
                             b.begin() + static_cast<std::ptrdiff_t>(p + 1 + n));
        p += 1 + n;
      }
      return strings;
    }
    at += length;
  }
  return strings;
}

Bytes cacheRecord(const Bytes& cache, std::uint16_t id) {
  // Records start at offset 15, each a 16-bit id, a length byte and the data, so one with four
  // data bytes takes seven. A record of length zero gives the same empty result as an absent one.
  for (std::size_t at = 15; at + 3 <= cache.size();) {
    const std::size_t n = cache[at + 2];
    if (get16(cache, at) == id && at + 3 + n <= cache.size())
      return Bytes(cache.begin() + static_cast<std::ptrdiff_t>(at) + 3,
                   cache.begin() + static_cast<std::ptrdiff_t>(at + 3 + n));
    at += 3 + n;
  }
  return {};
}

// ------------------------------------------------------------------- UDP

Udp::Udp(std::uint32_t address, std::uint16_t port) : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  // Without this option the system refuses a send to a broadcast address.
  const int one = 1;
  ::setsockopt(fd_.get(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
  const sockaddr_in a = endpoint(address, port);
  // A failed bind gives the descriptor up, so valid() covers both the socket and the bind.
  if (fd_ && ::bind(fd_.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) fd_.reset();
}

std::uint16_t Udp::port() const {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&a), &length);
  return ntohs(a.sin_port);
}

bool Udp::send(std::uint32_t address, std::uint16_t port, const Bytes& bytes) {
  const sockaddr_in a = endpoint(address, port);
  return ::sendto(fd_.get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
         static_cast<ssize_t>(bytes.size());
}

bool Udp::receive(Bytes& bytes, std::chrono::milliseconds timeout, std::uint32_t* from, std::uint16_t* fromPort) {
  if (waitReadable(fd_.get(), timeout) <= 0) return false;
  // Larger than any UDP payload over IPv4, so no datagram is cut short.
  std::uint8_t buffer[65536];
  sockaddr_in a{};
  socklen_t length = sizeof a;
  const ssize_t n = ::recvfrom(fd_.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&a), &length);
  // Zero is not an error here: an empty datagram returns true with `bytes` empty.
  if (n < 0) return false;
  bytes.assign(buffer, buffer + n);
  if (from) *from = ntohl(a.sin_addr.s_addr);
  if (fromPort) *fromPort = ntohs(a.sin_port);
  return true;
}

bool Udp::pending() { return waitReadable(fd_.get(), std::chrono::milliseconds(0)) > 0; }

// ------------------------------------------------------------------- TCP

int Tcp::connect(std::uint32_t address, std::uint16_t port) {
  fd_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // Small frames go out at once instead of waiting for earlier data to be acknowledged.
  const int one = 1;
  ::setsockopt(fd_.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  const sockaddr_in a = endpoint(address, port);
  return ::connect(fd_.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : errno;
}

bool Tcp::send(const Bytes& bytes) {
  // MSG_NOSIGNAL turns a write to a closed connection into a false result; otherwise SIGPIPE could
  // end the test process.
  return ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool Tcp::read(std::size_t n, Bytes& bytes, std::chrono::milliseconds timeout) {
  bytes.clear();
  // One deadline covers all pieces: with 1000 ms allowed and a first piece after 400, the next
  // wait gets at most 600.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (bytes.size() < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || waitReadable(fd_.get(), left) <= 0) return false;
    std::uint8_t buffer[65536];
    // Asks for no more than is still missing, so the start of a following frame stays in the
    // socket for the next read.
    const ssize_t got = ::recv(fd_.get(), buffer, std::min(sizeof buffer, n - bytes.size()), 0);
    if (got <= 0) {
      error_ = got == 0 ? 0 : errno;
      return false;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  return true;
}

bool Tcp::readFrame(Bytes& payload, std::chrono::milliseconds timeout) {
  Bytes head;
  // Nine header bytes: the tag, one byte that is not checked, and the length at offset 5. The
  // payload then gets the full timeout afresh, so a call may take up to twice `timeout`.
  if (!read(9, head, timeout) || std::string(head.begin(), head.begin() + 4) != "DOV3") return false;
  return read(get32(head, 5), payload, timeout);
}

bool Tcp::pending() { return waitReadable(fd_.get(), std::chrono::milliseconds(0)) > 0; }

std::uint16_t Tcp::localPort() const {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&a), &length);
  return ntohs(a.sin_port);
}

}  // namespace sim::testing
