// Reads any bytes as a shortcut file. Nothing may crash or read past the
// input, and a file read whole must write out as a file that reads back
// the same.
#include "platform/shell/ShortcutFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

using platform::shell::ShortcutFile;

namespace {
bool same(const ShortcutFile& a, const ShortcutFile& b) {
  return a.target == b.target && a.arguments == b.arguments && a.directory == b.directory &&
         a.description == b.description && a.iconFile == b.iconFile && a.iconIndex == b.iconIndex;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ShortcutFile file;
  if (!file.read(std::string(reinterpret_cast<const char*>(data), size))) return 0;
  ShortcutFile again;
  if (!again.read(file.text()) || !same(file, again)) __builtin_trap();
  return 0;
}
