// The text of a setup information (INF) file as the setup library reads
// it: sections by name, lines with an optional key and comma-separated
// fields. Outside input: any bytes give a result, never a crash; lines and
// fields are cut at the setup library's limits. Private to the devices
// module (the SetupOpenInfFileA family in setupinf.cpp).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace platform::devices {

class InfFile {
 public:
  // The setup library's limit on a line's text and on a field.
  static constexpr std::size_t kMaxText = 4096;

  struct Line {
    std::string key;  // empty when the line has no "key ="
    bool hasKey = false;
    std::vector<std::string> fields;  // unquoted, blanks around them trimmed
  };

  // Parses the whole text: ';' starts a comment outside quotes, a '\' that
  // ends a line joins the next, "[name]" starts a section (sections of the
  // same name, compared without case, are one), `"a""b"` is a quoted text
  // with a quote inside. Lines before the first section are dropped.
  static InfFile parse(const std::string& text);

  // The section's index, or -1 (names compared without case).
  int section(const std::string& name) const;
  const std::vector<Line>& lines(int section) const { return sections_[section].lines; }
  std::size_t sectionCount() const { return sections_.size(); }

  // The value of a key of a section ("Version", "Class"), with strings
  // substituted; empty when absent.
  std::string value(const std::string& section, const std::string& key) const;

  // A field with %name% replaced by the [Strings] entry of that name (or
  // by `directory(number)` for a number that names a directory), "%%" by
  // "%"; an unknown name is kept with its percent signs.
  template <class DirectoryOf>
  std::string substitute(const std::string& field, DirectoryOf directory) const {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
      const std::size_t close = field[i] == '%' ? field.find('%', i + 1) : std::string::npos;
      if (close == std::string::npos) {
        out += field[i];
        continue;
      }
      const std::string name = field.substr(i + 1, close - i - 1);
      std::string replacement;
      if (name.empty()) {
        out += '%';
      } else if (stringOf(name, replacement) || directoryName(name, directory, replacement)) {
        out += replacement;
      } else {
        out += field.substr(i, close - i + 1);
      }
      i = close;
    }
    return out.substr(0, kMaxText - 1);
  }

 private:
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  bool stringOf(const std::string& name, std::string& text) const;
  template <class DirectoryOf>
  static bool directoryName(const std::string& name, DirectoryOf directory, std::string& text) {
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return false;
    text = directory(static_cast<unsigned>(std::stoul(name)));
    return !text.empty();
  }

  std::vector<Section> sections_;
  std::map<std::string, int> index_;  // lower-case name -> section
};

}  // namespace platform::devices
