#include "legacy/core/BidiRequests.h"

#include <algorithm>
#include <cstring>

namespace legacy {

namespace {

using Bytes = std::vector<unsigned char>;

// Request bytes after the NPA sync byte and length: flags, command, data.
Bytes npa(std::initializer_list<unsigned char> body) {
  Bytes request(3 + body.size());
  request[0] = 0xA5;
  request[2] = static_cast<unsigned char>(body.size());
  std::copy(body.begin(), body.end(), request.begin() + 3);
  return request;
}

Bytes requestOf(DWORD f) {
  auto b = [](DWORD value) { return static_cast<unsigned char>(value); };
  if (f == 0 || f == kPassThroughFunction) return {0xA5, 0x00, 0x00};
  if (f >= 1 && f <= 13) return npa({0x50, 0x04, b(f - 1)});
  if (f == 16) return npa({0x50, 0x01, 0x00});
  if (f == 18 || f == 19) return npa({0x50, 0x01, b(f - 16), 0x00});
  if (f == 20 || f == 21) return npa({0x50, 0x01, b(f - 16)});
  if (f >= 32 && f <= 35) return npa({0x50, 0x02, b(f - 32)});
  if (f >= 48 && f <= 56) return npa({0x50, 0x03, b(f - 48)});
  if (f == 60) return npa({0x50, 0x03, 0x03, 0x00, 0x00, 0x00});
  if (f == 64) return npa({0x50, 0xE0, 0xE0});
  if (f >= 65 && f <= 67) return npa({0x50, 0xE0, 0xE1, b(f == 67 ? 4 : f - 65)});
  if (f == 68 || f == 69) return npa({0x50, 0xE0, 0xE1, 0x05, b(f - 68)});
  if (f == 70 || f == 71) return npa({0x50, 0xE0, b(f == 70 ? 0xE2 : 0xE3)});
  if (f == 72) return npa({0x50, 0xE0, 0xE4, 0x00});
  if (f == 73 || f == 82 || f == 106) return npa({0x50, 0x70, 0x72, 0x6F});
  if (f == 74) return npa({0x50, 0xE0, 0xE5, 0x01});
  if (f >= 75 && f <= 77) return npa({0x50, 0xE0, 0xE6, b(f - 75)});
  if (f >= 78 && f <= 81) return npa({0x50, 0xE0, 0xE7, b(f - 78)});
  if (f == 83 || f == 84) return npa({0x50, 0xE0, 0xE8, b(f - 83)});
  if (f == 85) return npa({0x50, 0xE0, 0xEA});
  if (f == 86 || f == 87) return npa({0x50, 0xE0, 0xEB, b(f - 86)});
  if (f == 88) return npa({0x50, 0xE0, 0xEC});
  if (f == 89 || f == 90 || f == 136)
    return npa({0x50, 0xE0, 0xEB, 0x01, 0x00, 0xC9, b(f == 89 ? 0x00 : f == 90 ? 0x02 : 0x08)});
  if (f == 91) return npa({0x50, 0xE0, 0x03});
  if (f >= 92 && f <= 96) return npa({0x50, 0xE0, b(0x10 + f - 92)});
  if (f == 97) return npa({0x50, 0xE0, 0x16});
  if (f >= 99 && f <= 101) return npa({0x40, 0xE0, b(0x09 + f - 99)});
  if (f == 102) return npa({0x40, 0x70, 0x72});
  if (f == 103) return npa({0x50, 0x70, 0x72, 0x6F, 0x63});
  if (f == 104) return npa({0x50, 0xE0, 0xE1, 0x03, 0x00});
  if (f == 105) return npa({0x50, 0xE0, 0x0E});
  if (f == 107 || f == 108 || f == 112) return npa({0x50, 0xE0, 0x0B, b(f == 107 ? 3 : f == 108 ? 2 : 4)});
  if (f == 109) return npa({0x50, 0xE0, 0xE7, 0x08, 0x00});
  if (f == 110) return npa({0x50, 0xE0, 0xEB, 0x00, 0x00, 0xC8});
  if (f == 111) return npa({0x40, 0xE0, 0x0B, 0x01});
  if (f >= 113 && f <= 115) return npa({0x50, 0xE1, b(f - 113)});
  if (f == 116) return npa({0x50, 0xE0, 0x40});
  if (f >= 117 && f <= 119) return npa({0x50, 0xE0, b(0x33 + f - 117)});
  if (f >= 120 && f <= 126) return npa({0x50, 0xE0, b(0x18 + f - 120)});
  if (f == 127 || f == 128) return npa({0x50, 0xE0, b(f == 127 ? 0x17 : 0x30)});
  if (f == 129) return npa({0x40, 0x05, 0x01});
  if (f == 130) return npa({0x40, 0xE0, 0x31});
  if (f == 131) return npa({0x50, 0xE0, 0x36});
  if (f >= 132 && f <= 135) return npa({0x50, 0xE0, b(0x50 + f - 132)});
  if (f == 137 || f == 138 || f == 158) return npa({0x50, 0x05, b(f == 137 ? 0 : f == 138 ? 1 : 2)});
  if (f == 139 || f == 140) return npa({0x50, 0xE0, b(0x54 + f - 139)});
  if (f >= 141 && f <= 146) {
    static constexpr unsigned char kCodes[] = {0x0C, 0x14, 0x16, 0x10, 0x11, 0x15};
    return npa({0x50, 0xE0, 0xE7, kCodes[f - 141]});
  }
  if (f == 147) return npa({0x50});
  if (f == 148) return npa({0x50, 0xE0, 0xE7, 0x20});
  if (f >= 149 && f <= 151) return npa({0x50, 0xE0, 0xE7, b(0x0D + f - 149)});
  if (f == 152) return npa({0x50, 0xE0, 0x56});
  if (f == 153 || f == 154) return npa({0x50, 0xE0, 0x07, b(f - 152)});
  if (f >= 155 && f <= 157) return npa({0x50, 0xE0, b(f == 155 ? 0x71 : f == 156 ? 0x70 : 0x5B)});
  if (f == 159) return npa({0x50, 0xE0, 0x0A, 0x01, 0x00});
  if (f == 160) return npa({0x50, 0xE0, 0x0A, 0x1D, 0x70});
  if (f == 161) return npa({0x50, 0xE0, 0x0D, 0x01});
  if (f == 162) return npa({0x50, 0xE0, 0x41});
  if (f == 163 || f == 164) return npa({0x50, 0xE0, 0x73, b(f - 162)});
  if (f == 165) return npa({0x50, 0xE0, 0x80});
  if (f == 166) return npa({0x50, 0xE0, 0xE7, 0x07, 0x00, 0x00});
  if (f == 167) return npa({0x50, 0xE0, 0xEB, 0x00, 0x00, 0x00, 0xB2});
  if (f == 168) return npa({0x40, 0x03, 0x01, 0x01});
  if (f == 169) return npa({0x50, 0x03, 0x01, 0x02});
  if (f == 171 || f == 172 || f == 178) return npa({0x50, 0xE0, 0x81, 0x00, b(f == 171 ? 0xFF : f == 172 ? 1 : 2)});
  if (f >= 173 && f <= 176) return npa({0x50, 0xE0, 0x73, b(f - 170)});
  if (f == 177) return npa({0x50, 0xE0, 0x81, 0x10, 0x00});
  if (f == 179 || f == 180) return npa({0x50, 0xE0, 0x73, b(f - 172)});
  return {};
}

}  // namespace

std::vector<unsigned char> cannedRequest(DWORD function) {
  if (function == kPassThroughFunction) return {0xA5, 0x00, 0x00};
  return requestOf(function);
}

std::optional<std::vector<unsigned char>> buildBidiRequest(DWORD function, const unsigned char* extra,
                                                           DWORD extraLength) {
  if (function == kPassThroughFunction) {
    if (!extra) return Bytes{};
    return Bytes(extra, extra + extraLength);
  }
  Bytes request = requestOf(function);
  if (request.empty()) return std::nullopt;
  if (extraLength != 0 && extra && request.size() + extraLength <= kMaxBidiRequest) {
    request.insert(request.end(), extra, extra + extraLength);
    const std::size_t following = request.size() - 3;
    request[1] = static_cast<unsigned char>(following >> 8);
    request[2] = static_cast<unsigned char>(following & 0xFF);
  }
  return request;
}

std::size_t bidiReplyBody(DWORD function, unsigned char* reply, std::size_t capacity, std::size_t replyLength) {
  const std::size_t length = replyLength < capacity ? replyLength : capacity;
  if (function == kPassThroughFunction || length == 0) return length;
  if (length < kNpaHeaderSize) return 0;
  std::memmove(reply, reply + kNpaHeaderSize, length - kNpaHeaderSize);
  return length - kNpaHeaderSize;
}

}  // namespace legacy
