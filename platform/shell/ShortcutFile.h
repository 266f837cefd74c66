// The shortcut file format of the shell link object (see shell.h): the line
// "[Shortcut]", then one "Key=Value" line per field. Files come from
// outside: reading is bounded and refuses what the object could not hold.
// Private to the module (and its fuzz target).
#pragma once

#include <string>

namespace platform::shell {

class ShortcutFile {
 public:
  // The largest file read.
  static constexpr std::size_t kLargestFile = 16 * 1024;

  std::string target, arguments, directory, description, iconFile;
  int iconIndex = 0;

  // Whether a field may hold the value: shorter than MAX_PATH and on one line.
  static bool fits(const std::string& value);
  // Reads a whole file: false (and nothing changed) for a file without the
  // header line, a value that does not fit, or an index that is no number.
  // Keys of later versions are passed over.
  bool read(const std::string& bytes);
  std::string text() const;

 private:
  bool take(const std::string& key, const std::string& value);
};

}  // namespace platform::shell
