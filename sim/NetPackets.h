// The datagrams and frames of the simulated network devices, built and read
// from the device's side of each exchange: DOV3 channel-open and stream
// frames and messages, host-configuration (a DNS-style query answered with a
// TXT record, and the HCP1 set-address datagram), and DAZ1 frames. Written
// on their own: neither the simulator's tests nor the system's transports
// use them, so that each side checks the other.
#pragma once

#include "sim/Packets.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

using Mac = std::array<std::uint8_t, 6>;

// "10.1.0.20" to a host-order value; false for anything else.
bool parseIpv4(const std::string& text, std::uint32_t& address);
std::string ipv4Text(std::uint32_t address);
// "02:00:00:00:00:01", "020000000001" or "02-00-..."; false unless 6 bytes.
bool parseMac(const std::string& text, Mac& mac);

namespace npa {
// The device cache as the network devices send it after the 8-byte NPA
// head (A5, length, 50 E0 81 00 FF): seven bytes, then records (16-bit id,
// 8-bit length, data): status fields 17 and 18 and record 19, the USB ids.
Bytes networkCache(std::uint16_t vendorId, std::uint16_t productId);
}  // namespace npa

// ------------------------------------------------------------------ DOV3

namespace dov3 {

constexpr std::uint32_t kCacheRequest = 1;
constexpr std::uint32_t kCacheReply = 0x80000001;
constexpr std::uint32_t kRegister = 4;
constexpr std::uint32_t kRegisterReply = 0x80000004;
constexpr std::uint32_t kScanRequest = 5;
constexpr std::uint32_t kScanReply = 0x80000005;

// The first 9 bytes of a channel: "DOV3", 0, the big-endian channel id.
bool parseOpenFrame(const Bytes& bytes, std::uint32_t& channel);
// "DOV3", a byte, the 32-bit payload length, the payload; an empty payload
// is the tickle frame.
Bytes streamFrame(const Bytes& payload);

// The 24-byte head of a message (big-endian words after the magic).
struct Message {
  std::uint32_t portId = 0;
  std::uint32_t channel = 0;
  std::uint32_t request = 0;
  std::uint32_t type = 0;
  std::uint32_t length = 0;
  Bytes bytes;  // the whole message
};
// False unless at least 24 bytes beginning with the magic.
bool parseMessage(const Bytes& bytes, Message& message);
// A head and what follows it; the length word counts what follows the 24
// bytes.
Bytes message(std::uint32_t portId, std::uint32_t channel, std::uint32_t request, std::uint32_t type,
              const Bytes& rest);
// The device information and cache reply: a 40-byte head (MAC, IPv4), five
// leading bytes and the cache.
Bytes cacheReply(std::uint32_t portId, std::uint32_t request, const Mac& mac, std::uint32_t address,
                 const Bytes& cache);
Bytes registerReply(std::uint32_t portId, std::uint32_t request, std::uint32_t result);

// A scan-host registration (type 4).
struct Registration {
  bool registering = false;
  std::string pin;  // the four bytes as sent
  Bytes uniqueId;   // 6 bytes
  std::uint16_t codePage = 0;
  std::string pcName;
};
// False when the message is too short for its fields or its name.
bool parseRegistration(const Message& message, Registration& registration);

}  // namespace dov3

// ------------------------------------------------------ host configuration

namespace hcp {

// A DNS query whose first question asks for "_host-config._udp.local".
bool isQuery(const Bytes& bytes);
// A response with no question and one TXT answer for "<instance>._host-config._udp.local".
Bytes answer(const std::string& instance, const std::vector<std::string>& strings);

// What the device tells about itself.
struct Description {
  std::uint32_t address = 0, mask = 0, gateway = 0;
  std::string hostName;
  Mac mac{};
  int addressSource = 0;  // 1: DHCP
  std::string deviceId;   // IEEE 1284
  std::uint16_t vendorId = 0, productId = 0;
  int printServerPort = 1;
  bool passwordSet = false;
  std::string adapterName = "SIMNET";
};
// The TXT strings ("KEY value"); the MAC goes through `permute`.
std::vector<std::string> txtStrings(const Description& description, bool reverseMacBits);
// The byte mapping between the MAC as the host keeps it and the MAC bytes of
// the datagrams: the bits of each byte reversed (its own inverse), or none.
std::uint8_t permute(std::uint8_t byte, bool reverseBits);

// An HCP1 set-address datagram.
struct SetAddress {
  Mac wireMac{};  // as sent, still permuted
  std::uint32_t currentAddress = 0;
  std::string text;  // "IPDHCPENABLE 1\n" or the three "KEY value\n" lines
};
bool parseSetAddress(const Bytes& bytes, SetAddress& request);
// The reply: the request's first 30 bytes with the status at 26-27 and no text.
Bytes setAddressReply(const Bytes& request, std::uint16_t status);

}  // namespace hcp

// ------------------------------------------------------------------ DAZ1

namespace daz1 {

enum Command : std::uint8_t {
  kReply = 0x00,
  kDiscover = 0x01,
  kGetCache = 0x02,
  kOpen = 0x03,
  kClose = 0x04,
  kConfigure = 0x0F,
  kForwardData = 0x20,
  kForwardDataAck = 0x30,
  kForwardDataNack = 0x31,
  kDeviceData = 0x40,
  kDeviceDataAck = 0x50,
};

struct Frame {
  std::uint8_t reserved = 0;  // byte 4
  std::uint8_t command = 0;
  std::uint8_t sequence = 0;
  Bytes payload;
};
// False for fewer than 14 bytes, another magic, or a length beyond the datagram.
bool parseFrame(const Bytes& bytes, Frame& frame);
Bytes frame(std::uint8_t command, std::uint8_t sequence, const Bytes& payload = {});

struct Owner {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};
// A Reply: the information block to offset 50, five bytes, the cache.
Bytes reply(const Mac& mac, std::uint32_t address, const Owner& owner, const std::string& nickname,
            const Bytes& cache);

struct Configure {
  Mac mac{};
  std::uint32_t address = 0;
  std::string nickname;
};
bool parseConfigure(const Frame& frame, Configure& configure);

}  // namespace daz1

}  // namespace sim
