#include "sim/NetPackets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace sim {
namespace {

const Bytes kDov3 = {'D', 'O', 'V', '3'};
const Bytes kDaz1 = {'D', 'A', 'Z', '1'};

void put16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes.push_back(static_cast<std::uint8_t>(value));
}

void put32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putText(Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

std::uint16_t get16(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::uint32_t get32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
         bytes[at + 3];
}

bool startsWith(const Bytes& bytes, const Bytes& prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool parseIpv4(const std::string& text, std::uint32_t& address) {
  unsigned parts[4];
  char end;
  if (std::sscanf(text.c_str(), "%3u.%3u.%3u.%3u%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) != 4)
    return false;
  std::uint32_t value = 0;
  for (unsigned part : parts) {
    if (part > 255) return false;
    value = value << 8 | part;
  }
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
  address = value;
  return true;
}

std::string ipv4Text(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF,
                address & 0xFF);
  return text;
}

bool parseMac(const std::string& text, Mac& mac) {
  const auto bytes = parseHex(text);
  if (!bytes || bytes->size() != 6) return false;
  std::copy(bytes->begin(), bytes->end(), mac.begin());
  return true;
}

Bytes npa::networkCache(std::uint16_t vendorId, std::uint16_t productId) {
  const Bytes packet = cacheReply(0x00, 0x0000);
  Bytes cache(packet.begin() + 8, packet.end());
  cache.insert(cache.end(), {0x00, 0x13, 0x04});
  put16(cache, vendorId);
  put16(cache, productId);
  return cache;
}

// ------------------------------------------------------------------ DOV3

namespace dov3 {

bool parseOpenFrame(const Bytes& bytes, std::uint32_t& channel) {
  if (bytes.size() < 9 || !startsWith(bytes, kDov3) || bytes[4] != 0) return false;
  channel = get32(bytes, 5);
  return true;
}

Bytes streamFrame(const Bytes& payload) {
  Bytes frame = kDov3;
  frame.push_back(0);
  put32(frame, static_cast<std::uint32_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

bool parseMessage(const Bytes& bytes, Message& message) {
  if (bytes.size() < 24 || !startsWith(bytes, kDov3)) return false;
  message.portId = get32(bytes, 4);
  message.channel = get32(bytes, 8);
  message.request = get32(bytes, 12);
  message.type = get32(bytes, 16);
  message.length = get32(bytes, 20);
  message.bytes = bytes;
  return true;
}

Bytes message(std::uint32_t portId, std::uint32_t channel, std::uint32_t request, std::uint32_t type,
              const Bytes& rest) {
  Bytes bytes = kDov3;
  put32(bytes, portId);
  put32(bytes, channel);
  put32(bytes, request);
  put32(bytes, type);
  put32(bytes, static_cast<std::uint32_t>(rest.size()));
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

Bytes cacheReply(std::uint32_t portId, std::uint32_t request, const Mac& mac, std::uint32_t address,
                 const Bytes& cache) {
  Bytes rest(mac.begin(), mac.end());
  rest.insert(rest.end(), 2, 0);
  put32(rest, address);
  rest.insert(rest.end(), 4, 0);
  // Five bytes the host drops before it reads the cache.
  rest.insert(rest.end(), {0x00, 0x00, 0x00, 0x00, 0x00});
  rest.insert(rest.end(), cache.begin(), cache.end());
  return message(portId, 1, request, kCacheReply, rest);
}

Bytes registerReply(std::uint32_t portId, std::uint32_t request, std::uint32_t result) {
  Bytes rest;
  put32(rest, result);
  return message(portId, 2, request, kRegisterReply, rest);
}

bool parseRegistration(const Message& message, Registration& registration) {
  const Bytes& b = message.bytes;
  if (message.type != kRegister || b.size() < 42) return false;
  const std::size_t nameLength = get16(b, 40);
  if (b.size() < 42 + nameLength) return false;
  registration.registering = get32(b, 24) == 1;
  registration.pin.assign(b.begin() + 28, b.begin() + 32);
  registration.uniqueId.assign(b.begin() + 32, b.begin() + 38);
  registration.codePage = get16(b, 38);
  registration.pcName.assign(b.begin() + 42, b.begin() + 42 + static_cast<std::ptrdiff_t>(nameLength));
  return true;
}

}  // namespace dov3

// ------------------------------------------------------ host configuration

namespace hcp {

namespace {
const char* const kService[] = {"_host-config", "_udp", "local"};

bool sameLabel(const Bytes& bytes, std::size_t at, std::size_t length, const std::string& label) {
  if (length != label.size()) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (std::tolower(bytes[at + i]) != std::tolower(static_cast<unsigned char>(label[i]))) return false;
  return true;
}
}  // namespace

bool isQuery(const Bytes& bytes) {
  if (bytes.size() < 12 || (bytes[2] & 0x80) || get16(bytes, 4) == 0) return false;
  std::size_t at = 12;
  for (const char* label : kService) {
    if (at >= bytes.size()) return false;
    const std::size_t length = bytes[at];
    if (at + 1 + length > bytes.size() || !sameLabel(bytes, at + 1, length, label)) return false;
    at += 1 + length;
  }
  return at < bytes.size() && bytes[at] == 0;
}

Bytes answer(const std::string& instance, const std::vector<std::string>& strings) {
  Bytes bytes = {0x00, 0x00, 0x84, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  const std::string first = instance.substr(0, 63);
  bytes.push_back(static_cast<std::uint8_t>(first.size()));
  putText(bytes, first);
  for (const char* label : kService) {
    bytes.push_back(static_cast<std::uint8_t>(std::string(label).size()));
    putText(bytes, label);
  }
  bytes.push_back(0);
  put16(bytes, 16);  // TXT
  put16(bytes, 1);   // IN
  put32(bytes, 120);  // time to live
  Bytes data;
  for (const auto& text : strings) {
    const std::string piece = text.substr(0, 255);
    data.push_back(static_cast<std::uint8_t>(piece.size()));
    putText(data, piece);
  }
  put16(bytes, static_cast<std::uint16_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

std::uint8_t permute(std::uint8_t byte, bool reverseBits) {
  if (!reverseBits) return byte;
  std::uint8_t out = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (byte & (1 << bit)) out |= static_cast<std::uint8_t>(0x80 >> bit);
  return out;
}

std::vector<std::string> txtStrings(const Description& d, bool reverseMacBits) {
  std::string mac;
  char digits[3];
  for (std::uint8_t byte : d.mac) {
    std::snprintf(digits, sizeof digits, "%02X", permute(byte, reverseMacBits));
    mac += digits;
  }
  char vidPid[16];
  std::snprintf(vidPid, sizeof vidPid, "%04X%04X", d.vendorId, d.productId);
  return {
      "IPADDRESS " + quoted(ipv4Text(d.address)),
      "IPNETMASK " + quoted(ipv4Text(d.mask)),
      "IPGATEWAY " + quoted(ipv4Text(d.gateway)),
      "IPNAME " + quoted(d.hostName),
      "MACUAA " + quoted(mac),
      "MACLAA " + quoted("000000000000"),
      "IPADDRSOURCE " + quoted(std::to_string(d.addressSource)),
      "1284STRID " + quoted(d.deviceId),
      "PASSWORDSET " + quoted(d.passwordSet ? "TRUE" : "FALSE"),
      "ADAPTERNAME " + quoted(d.adapterName),
      "CPDATTACHED " + quoted(std::to_string(d.printServerPort) + " 1"),
      "PRINTERVIDPID " + std::to_string(d.printServerPort % 10) + quoted(vidPid),
  };
}

bool parseSetAddress(const Bytes& bytes, SetAddress& request) {
  if (bytes.size() < 34 || !startsWith(bytes, {'H', 'C', 'P', '1'})) return false;
  const std::uint32_t length = get32(bytes, 30);
  if (length > bytes.size() - 34) return false;
  std::copy(bytes.begin() + 6, bytes.begin() + 12, request.wireMac.begin());
  request.currentAddress = get32(bytes, 22);
  request.text.assign(bytes.begin() + 34, bytes.begin() + 34 + length);
  return true;
}

Bytes setAddressReply(const Bytes& request, std::uint16_t status) {
  Bytes reply(request.begin(), request.begin() + 30);
  reply[26] = static_cast<std::uint8_t>(status >> 8);
  reply[27] = static_cast<std::uint8_t>(status);
  put32(reply, 0);
  return reply;
}

}  // namespace hcp

// ------------------------------------------------------------------ DAZ1

namespace daz1 {

bool parseFrame(const Bytes& bytes, Frame& frame) {
  if (bytes.size() < 14 || !startsWith(bytes, kDaz1)) return false;
  const std::size_t length = get16(bytes, 12);
  if (length > bytes.size() - 14) return false;
  frame.reserved = bytes[4];
  frame.command = bytes[5];
  frame.sequence = bytes[6];
  frame.payload.assign(bytes.begin() + 14, bytes.begin() + 14 + static_cast<std::ptrdiff_t>(length));
  return true;
}

Bytes frame(std::uint8_t command, std::uint8_t sequence, const Bytes& payload) {
  Bytes bytes = kDaz1;
  bytes.insert(bytes.end(), {0x00, command, sequence, 0x00, 0x00, 0x00, 0x00, 0x00});
  put16(bytes, static_cast<std::uint16_t>(payload.size()));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

Bytes reply(const Mac& mac, std::uint32_t address, const Owner& owner, const std::string& nickname,
            const Bytes& cache) {
  Bytes payload(mac.begin(), mac.end());
  put32(payload, address);
  put16(payload, 0);
  put32(payload, owner.address);
  put16(payload, owner.port);
  put16(payload, 0);
  Bytes name(16, 0);
  std::copy_n(nickname.begin(), std::min<std::size_t>(nickname.size(), 15), name.begin());
  payload.insert(payload.end(), name.begin(), name.end());
  payload.insert(payload.end(), 5, 0);
  payload.insert(payload.end(), cache.begin(), cache.end());
  return frame(kReply, 0, payload);
}

bool parseConfigure(const Frame& frame, Configure& configure) {
  if (frame.command != kConfigure || frame.payload.size() < 26) return false;
  std::copy_n(frame.payload.begin(), 6, configure.mac.begin());
  configure.address = get32(frame.payload, 6);
  const auto name = frame.payload.begin() + 10;
  configure.nickname.assign(name, std::find(name, name + 16, 0));
  return true;
}

}  // namespace daz1

}  // namespace sim
