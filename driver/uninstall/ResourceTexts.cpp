/*
 * Reads strings from the resource library by number and fills in their "%s" places.
 */
#include "driver/uninstall/ResourceTexts.h"

#include "platform/resources/resources.h"

#include <vector>

namespace uninstall {

std::string ResourceTexts::text(UINT id) const {
  if (!library_) return {};
  // A string table entry holds at most 65535 characters; grow until the
  // text is not cut.
  for (int size = 1024; size <= 65536; size *= 4) {
    std::vector<char> buffer(static_cast<std::size_t>(size));
    const int length = LoadStringA(library_, id, buffer.data(), size);
    if (length <= 0) return {};
    // LoadStringA cuts a long text to size - 1 characters, so a length of 1023 in the first round
    // may be a cut text and is read again with 4096.
    if (length < size - 1) return std::string(buffer.data(), static_cast<std::size_t>(length));
  }
  return {};
}

bool ResourceTexts::has(UINT id) const {
  char probe[2];
  return library_ && LoadStringA(library_, id, probe, sizeof probe) > 0;
}

std::string ResourceTexts::substitute(const std::string& text, std::initializer_list<std::string> arguments) {
  std::string out;
  auto next = arguments.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      // A "%s" with no argument left disappears. Inserted text is not scanned again, so a "%s"
      // inside an argument stays.
      if (next != arguments.end()) out += *next++;
      ++i;
    } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace uninstall
