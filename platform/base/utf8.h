#pragma once
// UTF-8 for what leaves the system in that form (a child's environment, mail
// headers).

#include <string>
#include <string_view>

namespace platform {

// UTF-16 to UTF-8; a lone surrogate is written as its own code point.
std::string utf8FromUtf16(std::u16string_view text);

}  // namespace platform
