// Reading and writing the shortcut file format.
#include "platform/shell/ShortcutFile.h"

#include "platform/base/base.h"

#include <climits>
#include <cstdlib>
#include <sstream>

namespace platform::shell {

namespace {
constexpr const char* kHeader = "[Shortcut]";
}  // namespace

// The limit is strict, so a value of MAX_PATH - 1 characters passes and leaves room for a closing
// zero in a MAX_PATH buffer. text() writes values as they stand, so a line break inside one would
// read back as a separate line.
bool ShortcutFile::fits(const std::string& value) {
  return value.size() < MAX_PATH && value.find_first_of("\r\n") == std::string::npos;
}

// A key is matched by exact case, and when it occurs twice the later line wins.
bool ShortcutFile::take(const std::string& key, const std::string& value) {
  if (value.size() >= MAX_PATH) return false;
  if (key == "Target") target = value;
  else if (key == "Arguments") arguments = value;
  else if (key == "WorkingDirectory") directory = value;
  else if (key == "Description") description = value;
  else if (key == "IconLocation") iconFile = value;
  else if (key == "IconIndex") {
    char* end = nullptr;
    const long index = std::strtol(value.c_str(), &end, 10);
    // "12x" is refused because strtol stops at the x. An empty value is tested apart, since there
    // strtol stops at the closing zero and would pass as 0.
    if (value.empty() || *end || index < INT_MIN || index > INT_MAX) return false;
    iconIndex = static_cast<int>(index);
  }
  return true;
}

bool ShortcutFile::read(const std::string& bytes) {
  if (bytes.size() > kLargestFile) return false;
  std::istringstream lines(bytes);
  std::string line;
  if (!std::getline(lines, line) || line.substr(0, line.find('\r')) != kHeader) return false;
  // Filling a fresh object gives keys absent from the file their defaults, not the values held
  // before.
  ShortcutFile loaded;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first equals sign splits the line, so "Arguments=a=b" gives the value "a=b".
    const std::size_t equals = line.find('=');
    if (line.empty() || equals == std::string::npos) continue;
    if (!loaded.take(line.substr(0, equals), line.substr(equals + 1))) return false;
  }
  // Only a whole file replaces what was held.
  *this = loaded;
  return true;
}

std::string ShortcutFile::text() const {
  std::ostringstream out;
  out << kHeader << "\r\nTarget=" << target << "\r\nArguments=" << arguments << "\r\nWorkingDirectory=" << directory
      << "\r\nDescription=" << description << "\r\nIconLocation=" << iconFile << "\r\nIconIndex=" << iconIndex
      << "\r\n";
  return out.str();
}

}  // namespace platform::shell
