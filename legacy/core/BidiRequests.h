// The canned NPA requests of BceSendBidi: one fixed request per function
// number (0 to 181, some empty), to which a client may append its own
// bytes, and function 170, whose request the client builds itself.
#pragma once

#include "platform/base/base.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace legacy {

inline constexpr DWORD kPassThroughFunction = 170;
// A request with the client's bytes appended never grows beyond this.
inline constexpr std::size_t kMaxBidiRequest = 512;
inline constexpr std::size_t kNpaHeaderSize = 5;

// The table's request of a function (no extra bytes); empty for a function
// without one (also above 181).
std::vector<unsigned char> cannedRequest(DWORD function);

// The request BceSendBidi sends: for 170 the extra bytes unchanged; for
// another function its canned request with the extra bytes appended (and
// the length bytes 1 and 2 set), unless they would pass 512 bytes. No value
// for a function without a request.
std::optional<std::vector<unsigned char>> buildBidiRequest(DWORD function, const unsigned char* extra,
                                                           DWORD extraLength);

// The length of the reply body handed back: the whole reply for 170, else
// the reply without its NPA header, whose bytes the caller moves down. A
// reply shorter than the header has no body (0). A reply length beyond
// what the buffer holds is cut to the buffer.
std::size_t bidiReplyBody(DWORD function, unsigned char* reply, std::size_t capacity, std::size_t replyLength);

}  // namespace legacy
