#include "sim/Packets.h"

#include <cstdio>
#include <cstring>

namespace sim {

std::optional<Bytes> parseHex(const std::string& text) {
  Bytes bytes;
  int high = -1;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (c == ' ' || c == '-' || c == ':' || c == ',') {
      if (high >= 0) return std::nullopt;  // a lone digit
      continue;
    } else {
      return std::nullopt;
    }
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) return std::nullopt;
  return bytes;
}

std::string hexText(const Bytes& bytes) {
  std::string text;
  char digits[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(digits, sizeof digits, i ? " %02X" : "%02X", bytes[i]);
    text += digits;
  }
  return text;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

namespace {

// Appends without vector::insert, whose inlined copy some optimisers flag
// with false bounds warnings.
void append(Bytes& to, const Bytes& from) {
  if (from.empty()) return;
  const std::size_t old = to.size();
  to.resize(old + from.size());
  std::memcpy(to.data() + old, from.data(), from.size());
}

void putBigEndian16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(value);
}

}  // namespace

// ------------------------------------------------------------------- NPA

namespace npa {

Bytes packet(std::uint8_t flags, std::uint8_t command, const Bytes& payload) {
  Bytes bytes = {0xA5, 0, 0, flags, command};
  putBigEndian16(bytes, 1, static_cast<std::uint16_t>(payload.size() + 2));
  append(bytes, payload);
  return bytes;
}

bool splitPackets(const Bytes& bytes, std::vector<Bytes>& packets) {
  packets.clear();
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 5 || bytes[at] != 0xA5) return false;
    const std::size_t length = (static_cast<std::size_t>(bytes[at + 1]) << 8) | bytes[at + 2];
    if (length < 2 || at + 3 + length > bytes.size()) return false;
    packets.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 3 + length));
    at += 3 + length;
  }
  return !packets.empty();
}

const Bytes kReadBreak = {0xA5, 0x00, 0x0C, 0x50, 0x03, 0x04, 'R', 'e', 'a', 'd', 'B', 'r', 'e', 'a', 'k'};
const Bytes kKeepWaiting = {0xA5, 0x00, 0x05, 0x40, 0xFF, 0x80, 0x00, 0x00};
const Bytes kStartNpaModePrefix = {0xA5, 0x00, 0x10, 0x80, 0xA4};
const Bytes kEndOfJob = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

Bytes powerOnResetAlert() { return {0xA5, 0x00, 0x05, 0x50, 0xFF, 0x01, 0x00, 0x00}; }

Bytes statusAlert(std::uint8_t field17, std::uint16_t field18) {
  Bytes payload(19, 0);  // 24 bytes in all
  const std::uint8_t kind[] = {0x73, 0x01, 0x01, 0x10, 0x01, 0x10, 0x00};
  std::memcpy(payload.data(), kind, sizeof kind);
  payload[18 - 5] = field17;
  putBigEndian16(payload, 22 - 5, field18);
  return packet(0x50, 0xF0, payload);
}

Bytes cancelAcknowledgedAlert() { return packet(0x50, 0xF0, {0x73, 0x01, 0x01, 0x08, 0x01, 0x08, 0x00}); }
Bytes extensionAlert(std::uint8_t bit) { return packet(0x50, 0xF0, {0x03, bit, 0x00}); }

Bytes panelAlert(const Bytes& payload) {
  Bytes data = {0xE1};
  append(data, payload);
  while (data.size() < 3) data.push_back(0);
  return packet(0x50, 0xF0, data);
}

Bytes inkAlert(std::uint8_t kind) { return packet(0x50, 0xF0, {kind, 0x00, 0x00}); }

Bytes extendedAlert(std::uint8_t byte7, std::uint8_t byte9, std::uint8_t byte10) {
  return packet(0x50, 0xF0, {0x73, 0x00, byte7, 0x00, byte9, byte10});
}

Bytes jobStartReply(std::uint16_t jobId) {
  return packet(0x50, 0x05, {0x00, 0x00, static_cast<std::uint8_t>(jobId >> 8), static_cast<std::uint8_t>(jobId)});
}

Bytes jobEndReply(const Bytes& request) {
  Bytes payload = {0x01, 0x00, 0x00, 0x00};
  if (request.size() >= 9) {
    payload[2] = request[7];
    payload[3] = request[8];
  }
  return packet(0x50, 0x05, payload);
}

Bytes jobsCompletedReply(bool allDone, std::uint16_t jobsCompleted) {
  if (!allDone) return packet(0x50, 0x05, {0x02, 0x00, 0x00, 0x00, 0x00, 0x00});
  Bytes payload(21, 0);  // 26 bytes in all
  payload[0] = 0x02;
  putBigEndian16(payload, 3, jobsCompleted);
  return packet(0x50, 0x05, payload);
}

Bytes cacheReply(std::uint8_t field17, std::uint16_t field18) {
  Bytes payload(15 - 5, 0);  // fields start at offset 15
  payload[0] = 0x81;
  payload[2] = 0xFF;
  append(payload, {0x00, 0x11, 0x01, field17});
  append(payload, {0x00, 0x12, 0x02, static_cast<std::uint8_t>(field18 >> 8), static_cast<std::uint8_t>(field18)});
  return packet(0x50, 0xE0, payload);
}

Bytes inkLevelsReply(const std::array<std::uint8_t, 4>& percents) {
  Bytes payload = {0x00};
  payload.insert(payload.end(), percents.begin(), percents.end());
  return packet(0x50, kInkLevelsCommand, payload);
}

Bytes errorStatusReply(const std::array<std::uint8_t, 6>& bytes) {
  Bytes payload = {0x00};
  payload.insert(payload.end(), bytes.begin(), bytes.end());
  return packet(0x50, kErrorStatusCommand, payload);
}

Bytes serialNumberReply(const std::string& serial) {
  Bytes payload = {0x81, 0x00, 0x02, 0x00, 0x16, static_cast<std::uint8_t>(serial.size())};
  append(payload, bytesOf(serial));
  return packet(0x50, 0xE0, payload);
}

Bytes deviceSummaryReply(std::uint16_t maxPacketSize, const std::string& model, const std::string& serial) {
  Bytes reply = packet(0x50, 0x01, {0x00});
  reply.resize(39, 0);
  reply[6] = 0x01;  // NPA revision levels
  reply[7] = 0x02;
  reply[8] = 0x00;
  putBigEndian16(reply, 29, maxPacketSize);
  // Offset 39 holds the first field's length. It is 39 itself, so a reader
  // that takes that byte for the position of the fields finds them too.
  reply.push_back(39);
  for (int i = 0; i < 39; ++i) reply.push_back(static_cast<std::uint8_t>(i < static_cast<int>(model.size()) ? model[static_cast<std::size_t>(i)] : ' '));
  const std::string firmware = "SIM-FW-1.0";
  reply.push_back(static_cast<std::uint8_t>(firmware.size()));
  append(reply, bytesOf(firmware));
  reply.push_back(static_cast<std::uint8_t>(serial.size() + 1));
  append(reply, bytesOf(serial));
  reply.push_back(0);
  putBigEndian16(reply, 1, static_cast<std::uint16_t>(reply.size() - 3));
  return reply;
}

Bytes echoReply(const Bytes& request) {
  if (request.size() < 5) return packet(0x50, 0x00, {});
  return packet(0x50, request[4], Bytes(request.begin() + 5, request.end()));
}

Bytes wrappedDataAnswer(bool accepted) { return {0xA5, 0x00, 0x02, static_cast<std::uint8_t>(accepted ? 0x00 : 0x80), 0x00}; }

Bytes rejected(Bytes reply) {
  if (reply.size() > 3) reply[3] |= 0x80;
  return reply;
}

}  // namespace npa

// ------------------------------------------------------------------- ESC

namespace esc {

namespace {

bool startsWith(const Bytes& bytes, std::initializer_list<std::uint8_t> prefix) {
  if (bytes.size() < prefix.size()) return false;
  std::size_t i = 0;
  for (auto b : prefix)
    if (bytes[i++] != b) return false;
  return true;
}

std::size_t payloadLength(const Bytes& header) {
  if (startsWith(header, {0x1B, 0x44, 0x50, 0x53})) return header[6] | (header[7] << 8);  // parameter set
  if (startsWith(header, {0x1B, 0x46}) && header[3] == 0 && header[2] >= 1 && header[2] <= 4)
    return header[4] | (header[5] << 8);  // fax data
  return 0;
}

Bytes formA(std::uint8_t a, std::uint8_t b, const Bytes& payload) {
  Bytes bytes = {0x1B, a, b, static_cast<std::uint8_t>(payload.size()), static_cast<std::uint8_t>(payload.size() >> 8), 0, 0, 0};
  append(bytes, payload);
  return bytes;
}

}  // namespace

std::vector<Request> takeRequests(Bytes& stream) {
  std::vector<Request> requests;
  std::size_t at = 0;
  while (at < stream.size()) {
    if (stream[at] != 0x1B) {
      ++at;  // noise before a packet
      continue;
    }
    if (stream.size() - at < 8) break;
    const Bytes header(stream.begin() + static_cast<std::ptrdiff_t>(at), stream.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::size_t total = 8 + payloadLength(header);
    if (stream.size() - at < total) break;
    requests.push_back({Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                              stream.begin() + static_cast<std::ptrdiff_t>(at + total))});
    at += total;
  }
  stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(at));
  return requests;
}

Bytes status(std::uint8_t code) { return {0x1B, 0x53, 0x53, code, 0, 0, 0, 0}; }
Bytes scanData(const Bytes& data) { return formA(0x73, 0x64, data); }

Bytes scanData(const std::uint8_t* data, std::size_t size) {
  Bytes bytes;
  bytes.reserve(8 + size);
  bytes = {0x1B, 0x73, 0x64, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8), 0, 0, 0};
  bytes.insert(bytes.end(), data, data + size);
  return bytes;
}
Bytes version(const std::string& text) { return formA(0x73, 0x76, bytesOf(text)); }
Bytes copyData(const Bytes& payload) { return formA(0x63, 0x64, payload); }

Bytes deviceParameters(const Bytes& payload) {
  Bytes bytes = {0x1B, 0x64, 0x70, 0x67, 0, 0, static_cast<std::uint8_t>(payload.size()),
                 static_cast<std::uint8_t>(payload.size() >> 8)};
  append(bytes, payload);
  return bytes;
}

Bytes networkScanStatus() { return {0x1B, 0x46, 0x68, 0x72, 0, 0, 0, 0}; }

Kind classify(const Bytes& r) {
  if (r.size() < 8 || r[0] != 0x1B) return Kind::Unknown;
  if (r[1] == 0x53) {  // scan commands
    switch (r[2]) {
      case 0x47: return Kind::ScanGo;
      case 0x41: return Kind::ScanAbort;
      case 0x56: return Kind::Version;
      case 0x4B: return Kind::StatusGet;
      case 0x46: case 0x4D: case 0x43: case 0x44: case 0x49: case 0x4A: case 0x52: case 0x58: case 0x4F:
      case 0x5A: case 0x54:
        return Kind::Status;
      default: return Kind::Unknown;
    }
  }
  if (startsWith(r, {0x1B, 0x43, 0x53, 0x53})) return Kind::Status;
  if (startsWith(r, {0x1B, 0x43, 0x50, 0x47})) return Kind::CopyData;
  if (startsWith(r, {0x1B, 0x44, 0x43}) || startsWith(r, {0x1B, 0x44, 0x53})) return Kind::Status;  // locks
  if (startsWith(r, {0x1B, 0x44, 0x50, 0x53})) return Kind::Status;
  if (startsWith(r, {0x1B, 0x44, 0x50, 0x47})) return Kind::DeviceParameters;
  if (startsWith(r, {0x1B, 0x44, 0x48, 0x52})) return Kind::NetworkScan;
  if (startsWith(r, {0x1B, 0x44, 0x48, 0x4C})) return Kind::SameHeader;
  if (r[1] == 0x46 && r[3] == 0 && r[2] >= 1 && r[2] <= 5) return Kind::Fax;
  if (r[6] & 0x80) return Kind::SameHeader;  // a request that says it wants an answer
  return Kind::Unknown;
}

}  // namespace esc

// ---------------------------------------------------------- object store

namespace objectstore {

Bytes frame(PacketType type, const Bytes& payload) {
  Bytes bytes = {static_cast<std::uint8_t>(type), 0, 0, 0};
  const auto size = static_cast<std::uint32_t>(payload.size());
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(size >> shift));
  append(bytes, payload);
  return bytes;
}

bool takeMessages(Bytes& stream, std::vector<std::string>& messages) {
  std::size_t at = 0;
  bool ok = true;
  while (stream.size() - at >= 8) {
    if (stream[at] != static_cast<std::uint8_t>(PacketType::Message) || stream[at + 2] || stream[at + 3]) {
      ok = false;
      at = stream.size();
      break;
    }
    const std::uint32_t length = (static_cast<std::uint32_t>(stream[at + 4]) << 24) |
                                 (static_cast<std::uint32_t>(stream[at + 5]) << 16) |
                                 (static_cast<std::uint32_t>(stream[at + 6]) << 8) | stream[at + 7];
    if (length > 0x17FFF) {
      ok = false;
      at = stream.size();
      break;
    }
    if (stream.size() - at - 8 < length) break;
    messages.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          stream.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    at += 8 + length;
  }
  stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(at));
  return ok;
}

namespace {

std::string attribute(const std::string& xml, std::size_t from, const std::string& name) {
  const std::string key = name + "=\"";
  const auto start = xml.find(key, from);
  const auto tagEnd = xml.find('>', from);
  if (start == std::string::npos || start > tagEnd) return {};
  const auto end = xml.find('"', start + key.size());
  return end == std::string::npos ? std::string() : xml.substr(start + key.size(), end - start - key.size());
}

constexpr const char* kHead = "<?xml version=\"1.0\"?>\r\n";

}  // namespace

bool parseRequest(const std::string& xml, Request& request) {
  const auto method = xml.find("<method ");
  if (method == std::string::npos) return false;
  request.verb = attribute(xml, method, "name");
  const std::string id = attribute(xml, method, "requestID");
  request.requestId = id.empty() ? 0 : std::strtol(id.c_str(), nullptr, 10);
  request.args.clear();
  for (auto at = xml.find("<arg ", method); at != std::string::npos; at = xml.find("<arg ", at + 1)) {
    const std::string name = attribute(xml, at, "name");
    const auto open = xml.find('>', at);
    if (open == std::string::npos) break;
    const auto close = xml.find('<', open + 1);
    if (close == std::string::npos) break;
    // Plain text up to the next tag; a structured argument reads as empty.
    if (xml.compare(close, 6, "</arg>") == 0) request.args[name] = xml.substr(open + 1, close - open - 1);
    else request.args[name] = {};
  }
  return !request.verb.empty();
}

std::string response(long requestId, int result) {
  return std::string(kHead) + "<response requestID=\"" + std::to_string(requestId) + "\"><IntegerElem>" +
         std::to_string(result) + "</IntegerElem></response>\r\n";
}

std::string responseText(long requestId, const std::string& text) {
  return std::string(kHead) + "<response requestID=\"" + std::to_string(requestId) + "\"><StringElem>" + text +
         "</StringElem></response>\r\n";
}

std::string exception(long requestId, const std::string& text) {
  return std::string(kHead) + "<exception requestID=\"" + std::to_string(requestId) + "\"><StringElem>" + text +
         "</StringElem></exception>\r\n";
}

std::string systemEvent(const std::string& observer, const std::string& value) {
  return std::string(kHead) + "<method name=\"event\">\r\n  <arg name=\"observer\">" + observer +
         "</arg>\r\n  <arg name=\"objName\">system</arg>\r\n  <arg name=\"event\">systemUpdate</arg>\r\n"
         "  <arg name=\"data\">\r\n    <StringElem>" + value + "</StringElem>\r\n  </arg>\r\n</method>\r\n";
}

std::string jobEvent(const std::string& observer, const std::string& job, const std::string& event,
                     const std::string& value, const std::string& jobType) {
  const std::string member = event == "pageScanned" ? "source" : "state";
  // Members in name order, as the device's writer puts them.
  return std::string(kHead) + "<method name=\"event\">\r\n  <arg name=\"observer\">" + observer +
         "</arg>\r\n  <arg name=\"objName\">" + job + "</arg>\r\n  <arg name=\"event\">" + event +
         "</arg>\r\n  <arg name=\"data\">\r\n    <MapElem>\r\n      <child name=\"job type\">\r\n"
         "        <StringElem>" + jobType + "</StringElem>\r\n      </child>\r\n      <child name=\"" + member +
         "\">\r\n        <StringElem>" + value + "</StringElem>\r\n      </child>\r\n    </MapElem>\r\n"
         "  </arg>\r\n</method>\r\n";
}

}  // namespace objectstore

// ------------------------------------------------------------------- USB

namespace usb {

Bytes deviceDescriptor(std::uint16_t vendorId, std::uint16_t productId) {
  return {18, 1, 0x00, 0x02, 0, 0, 0, 64,
          static_cast<std::uint8_t>(vendorId), static_cast<std::uint8_t>(vendorId >> 8),
          static_cast<std::uint8_t>(productId), static_cast<std::uint8_t>(productId >> 8),
          0x00, 0x01, 1, 2, 3, 1};
}

Bytes configurationDescriptor() { return {9, 2, 32, 0, 1, 1, 4, 0xC0, 50}; }

Bytes stringDescriptor(std::uint8_t index, const std::string& text) {
  if (index == 0) return {4, 3, 0x09, 0x04};
  Bytes bytes = {0, 3};
  for (char c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(0);
  }
  if (bytes.size() > 254) bytes.resize(254);
  bytes[0] = static_cast<std::uint8_t>(bytes.size());
  return bytes;
}

Bytes pipeConfiguration(const std::vector<Pipe>& pipes) {
  Bytes bytes(68, 0);
  const auto count = static_cast<std::uint32_t>(pipes.size() > 8 ? 8 : pipes.size());
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = 4 + 8 * i;
    bytes[at] = static_cast<std::uint8_t>(pipes[i].maxPacketSize);
    bytes[at + 1] = static_cast<std::uint8_t>(pipes[i].maxPacketSize >> 8);
    bytes[at + 2] = pipes[i].address;
    bytes[at + 3] = 0;
    for (int k = 0; k < 4; ++k) bytes[at + 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(pipes[i].type >> (8 * k));
  }
  return bytes;
}

}  // namespace usb

}  // namespace sim
