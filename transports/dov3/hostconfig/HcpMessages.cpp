#include "transports/dov3/hostconfig/HcpMessages.h"

#include "transports/iplib/SocketAddress.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace hcp {

namespace {

USHORT read16(const unsigned char* at) { return static_cast<USHORT>(at[0] << 8 | at[1]); }

void put16(unsigned char* at, unsigned value) {
  at[0] = static_cast<unsigned char>(value >> 8);
  at[1] = static_cast<unsigned char>(value);
}

void put32(unsigned char* at, ULONG value) {
  put16(at, value >> 16);
  put16(at + 2, value & 0xFFFF);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Between the first and the last double quote, when there are two.
std::string unquote(const std::string& value) {
  const size_t first = value.find('"');
  const size_t last = value.rfind('"');
  if (first == std::string::npos || last == first) return value;
  return value.substr(first + 1, last - first - 1);
}

std::string bounded(const std::string& text) { return text.size() > kMaxText ? text.substr(0, kMaxText) : text; }

// A decimal number with optional sign, as far as it goes; 0 when none.
LONG decimal(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > 0x7FFFFFFF) return 0;  // no device sends such a number
  }
  return static_cast<LONG>(negative ? -value : value);
}

// Walks a name from `at`: labels up to the zero byte. False when it runs
// past the end or meets a compression pointer (the device never sends one).
bool skipName(const unsigned char* bytes, size_t size, size_t& at) {
  while (at < size) {
    const unsigned char length = bytes[at];
    if (length == 0) {
      ++at;
      return true;
    }
    if (length & 0xC0) return false;
    at += 1 + length;
  }
  return false;
}

// One label at `at` into `label`; false past the end.
bool readLabel(const unsigned char* bytes, size_t size, size_t& at, std::string& label) {
  if (at >= size || (bytes[at] & 0xC0)) return false;
  const size_t length = bytes[at];
  if (at + 1 + length > size) return false;
  label.assign(reinterpret_cast<const char*>(bytes + at + 1), length);
  at += 1 + length;
  return true;
}

void readAddress(const std::string& value, AddressReader toAddress, void (HcpDeviceRecord::*set)(ULONG),
                 HcpDeviceRecord& record) {
  const std::string text = unquote(value);
  const ULONG address = toAddress(text);
  // inet_addr's failure value is also 255.255.255.255; only that text may give it.
  if (address == 0xFFFFFFFF && text != "255.255.255.255") return;
  (record.*set)(address);
}

}  // namespace

std::unique_ptr<Data> makeQuery() {
  static const unsigned char query[kQuerySize] = {
      0,  0,   0,   0,   0,   1,   0,   0,   0,   0,   0,   0,         // header: one question
      12, '_', 'h', 'o', 's', 't', '-', 'c', 'o', 'n', 'f', 'i', 'g',  // service
      4,  '_', 'u', 'd', 'p', 5,   'l', 'o', 'c', 'a', 'l', 0,         // protocol, domain
      0,  33,  0,   1};                                                // SRV, IN
  return std::make_unique<Data>(query, static_cast<int>(kQuerySize));
}

unsigned char permuteMacByte(unsigned char byte) {
  unsigned char reversed = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (byte & (1u << bit)) reversed |= static_cast<unsigned char>(0x80u >> bit);
  return reversed;
}

bool macBytesFromText(const std::string& text, unsigned char mac[6]) {
  if (text.size() != 12) return false;
  for (int i = 0; i < 6; ++i) {
    const int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    mac[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return true;
}

void readKeyValue(const std::string& text, HcpDeviceRecord& record, AddressReader toAddress) {
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return;
  const std::string key = text.substr(0, blank);
  const std::string value = text.substr(blank + 1);
  if (key == "IPADDRESS") {
    readAddress(value, toAddress, &HcpDeviceRecord::setAddress, record);
  } else if (key == "IPNETMASK") {
    readAddress(value, toAddress, &HcpDeviceRecord::setNetMask, record);
  } else if (key == "IPGATEWAY") {
    readAddress(value, toAddress, &HcpDeviceRecord::setGateway, record);
  } else if (key == "IPNAME") {
    record.setHostName(bounded(unquote(value)));
  } else if (key == "MACLAA") {
    record.setLocalMacAddress(bounded(unquote(value)));
  } else if (key == "MACUAA") {
    // As the devices send it: each byte through the mapping; kept as 12
    // upper-case digits.
    unsigned char mac[6];
    if (!macBytesFromText(unquote(value), mac)) return;
    char digits[13];
    for (int i = 0; i < 6; ++i) std::snprintf(digits + 2 * i, 3, "%02X", permuteMacByte(mac[i]));
    record.setMacAddress(std::string(digits, 12));
  } else if (key == "IPADDRSOURCE") {
    record.setAddressSource(decimal(unquote(value)));
  } else if (key == "1284STRID") {
    const size_t quote = value.find('"');
    if (quote != std::string::npos) record.addDeviceId(bounded(unquote(value.substr(quote))));
  } else if (key == "PASSWORDSET") {
    record.setPasswordSet(unquote(value) == "TRUE");
  } else if (key == "ADAPTERNAME") {
    record.setAdapterName(bounded(unquote(value)));
  } else if (key == "CPDATTACHED") {
    const std::string unquoted = unquote(value);
    const size_t from = unquoted.find(' ');
    record.addAttached(from != std::string::npos && decimal(unquoted.substr(from)) == 1 ? 1 : 0);
  } else if (key == "PRINTERVIDPID") {
    // The print-server port digit, then the ids as hex digits, last lowest.
    if (value.empty() || value[0] < '0' || value[0] > '9') return;
    ULONG ids = 0;
    for (char c : unquote(value.substr(1))) ids = ids << 4 | static_cast<ULONG>(hexDigit(c) < 0 ? 0 : hexDigit(c));
    record.setVidPidKind(value[0] - '0');
    record.setVendorId(ids >> 16);
    record.setProductId(ids & 0xFFFF);
  }
}

bool readAnswer(const unsigned char* bytes, size_t size, HcpDeviceRecord& record, AddressReader toAddress) {
  if (size < 13 || !(bytes[2] & 0x80)) return false;
  const unsigned questions = read16(bytes + 4);
  const unsigned answers = read16(bytes + 6);
  size_t at = 12;
  for (unsigned i = 0; i < questions; ++i) {
    if (!skipName(bytes, size, at)) return false;
    at += 4;
  }
  for (unsigned i = 0; i < answers; ++i) {
    const size_t nameStart = at;
    std::string instance, service;
    const bool labels = readLabel(bytes, size, at, instance) && readLabel(bytes, size, at, service);
    at = nameStart;
    if (!skipName(bytes, size, at)) return false;
    // Type, class, time to live, data length: 10 bytes after the name.
    if (at + 10 > size) return false;
    const USHORT type = read16(bytes + at);
    const size_t dataLength = read16(bytes + at + 8);
    const size_t data = at + 10;
    if (data + dataLength > size) return false;  // a lying length
    if (labels && service == "_host-config" && type == 16) {
      HcpDeviceRecord read = record;
      for (size_t s = data; s < data + dataLength;) {
        const size_t length = bytes[s];
        if (s + 1 + length > data + dataLength) break;
        readKeyValue(std::string(reinterpret_cast<const char*>(bytes + s + 1), length), read, toAddress);
        s += 1 + length;
      }
      record = read;
      return true;
    }
    at = data + dataLength;
  }
  return false;
}

std::unique_ptr<Data> makeSetAddress(const HcpDeviceRecord& request) {
  unsigned char mac[6];
  if (!macBytesFromText(request.getMacAddress(), mac)) return nullptr;
  std::string text;
  if (request.getAddressSource() == 1) {
    text = "IPDHCPENABLE 1\n";
  } else {
    text = "IPADDRESS " + addressToString(request.getNewAddress()) + "\nIPNETMASK " +
           addressToString(request.getNewNetMask()) + "\nIPGATEWAY " + addressToString(request.getNewGateway()) + "\n";
  }
  std::vector<unsigned char> bytes(34 + text.size(), 0);
  std::memcpy(bytes.data(), "HCP1", 4);
  put16(&bytes[4], 1);
  for (int i = 0; i < 6; ++i) bytes[6 + i] = permuteMacByte(mac[i]);
  put32(&bytes[22], request.getAddress());
  put16(&bytes[26], 1);
  put32(&bytes[30], static_cast<ULONG>(text.size()));
  std::memcpy(&bytes[34], text.data(), text.size());
  return std::make_unique<Data>(bytes.data(), static_cast<int>(bytes.size()));
}

bool checkSetAddressReply(const unsigned char* bytes, size_t size, const HcpDeviceRecord& request, DWORD& result) {
  unsigned char mac[6];
  if (size < 28 || !macBytesFromText(request.getMacAddress(), mac)) return false;
  for (int i = 0; i < 6; ++i)
    if (bytes[6 + i] != permuteMacByte(mac[i])) return false;
  const USHORT status = read16(bytes + 26);
  result = status == 0 ? 0 : status == 1 ? ERROR_PASSWORD_RESTRICTION : ERROR_IO_DEVICE;
  return true;
}

}  // namespace hcp
