/*
 * Turns raw INF text into sections of split lines and looks values up in them. Parsing has two
 * stages: physical lines are joined into a logical one, which then either selects a section or is
 * cut into fields and appended to the selected section. Lookups scan a section in file order, so
 * the first match wins, and %name% text is replaced at lookup, not while parsing.
 */
#include "platform/devices/InfFile.h"

#include "platform/base/base.h"

namespace platform::devices {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\x1a'; }

std::string trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// One logical line cut into an optional key and its fields. Quotes group
// (a doubled quote inside is one quote); ';' outside quotes ends the line.
InfFile::Line splitLine(const std::string& text) {
  InfFile::Line line;
  std::string field;
  bool quoted = false;
  bool wasQuoted = false;  // blanks inside quotes are kept
  // Runs at each comma and once more after the loop, so a,,b gives three fields with an empty one
  // in the middle. The cut leaves at most 4095 characters.
  auto finish = [&] {
    line.fields.push_back(wasQuoted ? field.substr(0, InfFile::kMaxText - 1)
                                    : trimmed(field).substr(0, InfFile::kMaxText - 1));
    field.clear();
    wasQuoted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      // Text before the first quote loses its blanks here, because finish() no longer trims once
      // wasQuoted is set.
      if (!wasQuoted) field = trimmed(field);
      quoted = wasQuoted = true;
    } else if (c == ';') {
      break;
    } else if (c == '=' && !line.hasKey && line.fields.empty()) {
      // Just the first '=' outside quotes and before any comma makes a key: a=b=c gives the key a
      // and the single field b=c.
      line.key = wasQuoted ? field : trimmed(field);
      line.hasKey = true;
      field.clear();
      wasQuoted = false;
    } else if (c == ',') {
      finish();
    } else {
      field += c;
    }
  }
  finish();
  // A line of one empty field is no field at all ("key =" has none).
  if (line.fields.size() == 1 && line.fields[0].empty()) line.fields.clear();
  return line;
}

}  // namespace

InfFile InfFile::parse(const std::string& text) {
  InfFile inf;
  int current = -1;
  std::string logical;
  std::size_t start = 0;
  // The bound includes text.size(), so text ending in a newline yields one last empty line; that
  // pass takes up a joined line still waiting in logical.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string physical = text.substr(start, end - start);
    start = end + 1;
    while (!physical.empty() && (physical.back() == '\r' || physical.back() == '\x1a')) physical.pop_back();
    // A '\' at the end joins the next line (outside comments only matters
    // little here: the setup library does the same on the raw text).
    const std::string rest = trimmed(physical);
    // On the last line start is already past the text: there is nothing to join, and the backslash
    // stays in the line.
    if (!rest.empty() && rest.back() == '\\' && start <= text.size()) {
      logical += rest.substr(0, rest.size() - 1);
      if (logical.size() < kMaxText * 4) continue;
    }
    logical += physical;
    const std::string line = trimmed(logical);
    logical.clear();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      // Without a ']' the rest of the line is the name; with one, whatever follows it is ignored.
      const std::string name = trimmed(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      const std::string lower = toLowerAscii(name);
      const auto found = inf.index_.find(lower);
      if (found != inf.index_.end()) {
        current = found->second;
      } else {
        current = static_cast<int>(inf.sections_.size());
        inf.sections_.push_back({name, {}});
        inf.index_[lower] = current;
      }
      continue;
    }
    if (current < 0) continue;
    Line parsed = splitLine(line);
    if (!parsed.hasKey && parsed.fields.empty()) continue;
    inf.sections_[current].lines.push_back(std::move(parsed));
  }
  return inf;
}

int InfFile::section(const std::string& name) const {
  const auto found = index_.find(toLowerAscii(name));
  return found == index_.end() ? -1 : found->second;
}

bool InfFile::stringOf(const std::string& name, std::string& text) const {
  const int strings = section("Strings");
  if (strings < 0) return false;
  for (const Line& line : sections_[strings].lines) {
    if (line.hasKey && equalsIgnoreCase(line.key, name)) {
      // A key without fields counts as found with empty text, so its %name% vanishes instead of
      // staying as written.
      text = line.fields.empty() ? std::string() : line.fields[0];
      return true;
    }
  }
  return false;
}

// The directory callback answers an empty string, which substitute() takes as not found: %10%
// stays as written unless [Strings] has an entry named 10.
std::string InfFile::value(const std::string& sectionName, const std::string& key) const {
  const int found = section(sectionName);
  if (found < 0) return {};
  // A matching key without fields is passed over, so a later line with the same key can still
  // answer.
  for (const Line& line : sections_[found].lines)
    if (line.hasKey && equalsIgnoreCase(line.key, key) && !line.fields.empty())
      return substitute(line.fields[0], [](unsigned) { return std::string(); });
  return {};
}

}  // namespace platform::devices
