// The "ping" program of the program folder: what the system starts to learn
// whether an address answers ("ping -w 8000 -n 1 a.b.c.d"). It sends ICMP
// echo requests, one a second, and ends with 0 when any was answered, 1
// otherwise, 2 for a usage error ("--help" prints the usage).
//
//   ping [-n count] [-w milliseconds] address
//
// count: requests to send (default 4); milliseconds: how long to wait for
// each answer (default 4000). The address is an IPv4 address text. It uses
// an ICMP datagram socket where the host allows one to this user, else a
// raw socket. When neither can be opened, or a request cannot be sent, the
// answer is "no reply" after the wait, as for an address that is silent: a
// caller that only watches how soon the program ends must not take a
// failure for an answer.
#include "platform/base/scoped.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPayloadSize = 32;

constexpr const char* kUsage =
    "Usage: ping [-n count] [-w timeout] target_address\n"
    "sends count ICMP echo requests (default 4), waiting timeout milliseconds (default 4000)\n"
    "for each answer; exit codes: 0 answered, 1 no reply, 2 usage\n";

int usage(const char* why, const std::string& argument) {
  std::fprintf(stderr, "ping: %s%s\n%s", why, argument.c_str(), kUsage);
  return 2;
}

bool readNumber(const char* text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value > 0;
}

std::uint16_t checksum(const unsigned char* data, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
  if (size & 1) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

struct EchoSocket {
  platform::ScopedFd fd;
  bool raw = false;
};

bool openEchoSocket(EchoSocket& echo) {
  echo.fd.reset(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
  if (echo.fd.isValid()) return true;
  echo.fd.reset(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
  echo.raw = echo.fd.isValid();
  return echo.raw;
}

bool sendEcho(const EchoSocket& echo, const sockaddr_in& target, std::uint16_t id, std::uint16_t sequence) {
  unsigned char packet[8 + kPayloadSize] = {};
  packet[0] = ICMP_ECHO;
  packet[4] = static_cast<unsigned char>(id >> 8);
  packet[5] = static_cast<unsigned char>(id);
  packet[6] = static_cast<unsigned char>(sequence >> 8);
  packet[7] = static_cast<unsigned char>(sequence);
  for (int i = 0; i < kPayloadSize; ++i) packet[8 + i] = static_cast<unsigned char>('a' + i % 23);
  const std::uint16_t sum = checksum(packet, sizeof packet);
  packet[2] = static_cast<unsigned char>(sum >> 8);
  packet[3] = static_cast<unsigned char>(sum);
  return ::sendto(echo.fd.get(), packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target) ==
         static_cast<ssize_t>(sizeof packet);
}

// Waits until the deadline for the answer to (id, sequence) from the
// target. A datagram socket sees only its own answers (the host matches
// the id); a raw one sees every ICMP message, our own request included.
bool awaitReply(const EchoSocket& echo, const sockaddr_in& target, std::uint16_t id, std::uint16_t sequence,
                Clock::time_point deadline, int& ttl) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd item{echo.fd.get(), POLLIN, 0};
    const int rc = ::poll(&item, 1, static_cast<int>(left));
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) return false;
    unsigned char buffer[1500];
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t size =
        ::recvfrom(echo.fd.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (size < 0) continue;  // an ICMP error queued for the socket: not an answer
    const unsigned char* icmp = buffer;
    std::size_t icmpSize = static_cast<std::size_t>(size);
    ttl = 64;
    if (echo.raw) {
      if (icmpSize < 20) continue;
      const std::size_t header = (buffer[0] & 0x0F) * 4u;
      if (header < 20 || icmpSize < header) continue;
      ttl = buffer[8];
      icmp += header;
      icmpSize -= header;
      if (from.sin_addr.s_addr != target.sin_addr.s_addr) continue;
    }
    if (icmpSize < 8 || icmp[0] != ICMP_ECHOREPLY || icmp[1] != 0) continue;
    const std::uint16_t answerId = static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]);
    const std::uint16_t answerSequence = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
    if ((echo.raw && answerId != id) || answerSequence != sequence) continue;
    return true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  long count = 4;
  long waitMs = 4000;
  const char* address = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool valued = argument == "-n" || argument == "/n" || argument == "-w" || argument == "/w";
    if (argument == "--help" || argument == "/?") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (valued && i + 1 >= argc) return usage("no value for ", argument);
    if (valued) {
      if (!readNumber(argv[++i], argument[1] == 'n' ? count : waitMs)) return usage("not a positive number: ", argv[i]);
    } else if (!address && argument[0] != '-' && argument[0] != '/') {
      address = argv[i];
    } else {
      const bool option = argument[0] == '-' || argument[0] == '/';
      return usage(option ? "unknown option " : "more than one address: ", argument);
    }
  }
  if (!address) return usage("no address", "");
  sockaddr_in target{};
  target.sin_family = AF_INET;
  if (::inet_aton(address, &target.sin_addr) == 0) {
    std::printf("Ping request could not find host %s.\n", address);
    return 1;
  }
  char dotted[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &target.sin_addr, dotted, sizeof dotted);

  EchoSocket echo;
  if (!openEchoSocket(echo)) {
    std::fprintf(stderr, "ping: no ICMP socket: %s\n", std::strerror(errno));
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs * count));
    return 1;
  }
  std::printf("Pinging %s with %d bytes of data:\n", dotted, kPayloadSize);
  const std::uint16_t id = static_cast<std::uint16_t>(::getpid());
  int received = 0;
  for (long n = 1; n <= count; ++n) {
    const auto start = Clock::now();
    const std::uint16_t sequence = static_cast<std::uint16_t>(n);
    int ttl = 0;
    if (!sendEcho(echo, target, id, sequence)) {
      // Waited out like silence, for the reason above.
      std::printf("PING: transmit failed: %s\n", std::strerror(errno));
      std::this_thread::sleep_until(start + std::chrono::milliseconds(waitMs));
    } else if (awaitReply(echo, target, id, sequence, start + std::chrono::milliseconds(waitMs), ttl)) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      std::printf("Reply from %s: bytes=%d time=%lldms TTL=%d\n", dotted, kPayloadSize, static_cast<long long>(ms),
                  ttl);
      ++received;
    } else {
      std::printf("Request timed out.\n");
    }
    std::fflush(stdout);
    // One request a second, as the system's program sends them.
    if (n < count) std::this_thread::sleep_until(start + std::chrono::seconds(1));
  }
  return received > 0 ? 0 : 1;
}
