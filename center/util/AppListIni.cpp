/*
 * Turns the INI text into program blocks and a list of names in one forward pass, all or nothing.
 * The parser finds each section, reads its count and then takes exactly that many entries, drawing
 * every line from one shared cursor. Because the cursor never goes back, "[Application]" must
 * stand before "[NoDup]". The position of a line within its block decides its meaning; apart from
 * the program's number and the ".Args" mark, keys are not looked at.
 */
#include "center/util/AppListIni.h"

#include <algorithm>
#include <optional>

namespace center::util {
namespace {

constexpr std::size_t kLineLimit = 255;
// The record's fields, each with room for its terminator.
constexpr std::size_t kNameField = 99;
constexpr std::size_t kPathField = 259;
constexpr std::size_t kTypesField = 999;

class Lines {
 public:
  // Only a reference is kept, so the text must outlive this object.
  explicit Lines(const std::string& text) : text_(text) {}

  // The next line without its line end, at most kLineLimit characters.
  std::optional<std::string> next() {
    // A line end at the very end of the text opens no further line: "a\n" gives "a" and then
    // nothing.
    if (at_ >= text_.size()) return std::nullopt;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string::npos) end = text_.size();
    std::string line = text_.substr(at_, end - at_);
    at_ = end + 1;
    // The carriage return goes before the cut, so it never takes up one of the 255 characters.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLineLimit) line.resize(kLineLimit);
    return line;
  }

 private:
  const std::string& text_;
  std::size_t at_ = 0;
};

// The text after the first "=" plus `skip` characters; nothing when the
// line has no "=" or is shorter than that.
std::optional<std::string> valueAfter(const std::string& line, std::size_t skip) {
  // With "App1.Exe=" the size is 9 and the "=" is at 8: a skip of 0 gives an empty value, a skip
  // of 1 gives nothing.
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos || equals + 1 + skip > line.size()) return std::nullopt;
  return line.substr(equals + 1 + skip);
}

// A quoted value: from after the opening quote up to the last quote.
std::optional<std::string> quotedValue(const std::string& line, std::size_t field) {
  // The skip of 1 drops the opening quote unseen. The closing quote is required, so a line that
  // loses it to the 255-character cut ends the whole read.
  std::optional<std::string> value = valueAfter(line, 1);
  if (!value) return std::nullopt;
  const std::size_t quote = value->rfind('"');
  if (quote == std::string::npos) return std::nullopt;
  value->resize(std::min(quote, field));
  return value;
}

std::optional<int> countOf(const std::string& line) {
  const std::optional<std::string> value = valueAfter(line, 0);
  if (!value) return std::nullopt;
  long count = 0;
  std::size_t at = 0;
  while (at < value->size() && (*value)[at] == ' ') ++at;
  const bool negative = at < value->size() && (*value)[at] == '-';
  if (negative) ++at;
  // The cap in every step keeps a long row of digits from overflowing. Text after the digits is
  // ignored, and no digits at all count as 0.
  for (; at < value->size() && (*value)[at] >= '0' && (*value)[at] <= '9'; ++at)
    count = std::min<long>(count * 10 + ((*value)[at] - '0'), 1000);
  if (negative) return 0;
  return static_cast<int>(std::clamp<long>(count, 0, kMaxIniApplications));
}

bool skipToSection(Lines& lines, const char* section) {
  // The comparison is exact, case and blanks included, and the header line itself is used up.
  for (std::optional<std::string> line = lines.next(); line; line = lines.next())
    if (*line == section) return true;
  return false;
}

std::optional<IniApplication> readApplication(Lines& lines) {
  IniApplication application;
  const std::optional<std::string> programLine = lines.next();
  if (!programLine) return std::nullopt;
  std::optional<std::string> program = valueAfter(*programLine, 1);
  if (!program) return std::nullopt;
  // The closing quote goes; so does anything up to the last backslash.
  if (!program->empty() && program->back() == '"') program->pop_back();
  const std::size_t slash = program->rfind('\\');
  if (slash != std::string::npos) program->erase(0, slash + 1);
  if (program->size() > kPathField) program->resize(kPathField);
  application.program = *program;
  // The number is looked for left of the "=" only. "App1.Exe" gives "1"; a key without "App"
  // leaves it empty.
  const std::string key = programLine->substr(0, programLine->find('='));
  const std::size_t app = key.find("App");
  if (app != std::string::npos) application.number = key.substr(app + 3, key.find('.', app + 3) - (app + 3));

  std::string* const quoted[] = {&application.displayName, &application.shortName, &application.fileTypes};
  const std::size_t fields[] = {kNameField, kNameField, kTypesField};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<std::string> line = lines.next();
    if (!line) return std::nullopt;
    std::optional<std::string> value = quotedValue(*line, fields[i]);
    if (!value) return std::nullopt;
    *quoted[i] = *value;
  }
  // A fifth line must follow, whatever it holds; if it is the ".Args" line, a sixth is used up
  // too.
  const std::optional<std::string> further = lines.next();
  if (!further) return std::nullopt;
  if (further->find(".Args") != std::string::npos && !lines.next()) return std::nullopt;
  return application;
}

bool parse(const std::string& text, AppListIni& list) {
  Lines lines(text);
  if (!skipToSection(lines, "[Application]")) return false;
  std::optional<std::string> line = lines.next();
  const std::optional<int> applications = line ? countOf(*line) : std::nullopt;
  if (!applications) return false;
  for (int i = 0; i < *applications; ++i) {
    std::optional<IniApplication> application = readApplication(lines);
    if (!application) return false;
    list.applications.push_back(std::move(*application));
  }
  // Blocks beyond the count are passed over here as ordinary lines.
  if (!skipToSection(lines, "[NoDup]")) return false;
  line = lines.next();
  const std::optional<int> entries = line ? countOf(*line) : std::nullopt;
  if (!entries) return false;
  for (int i = 0; i < *entries; ++i) {
    line = lines.next();
    // These names are taken without quotes, whole after the "=".
    std::optional<std::string> name = line ? valueAfter(*line, 0) : std::nullopt;
    if (!name) return false;
    if (name->size() > kPathField) name->resize(kPathField);
    list.noDuplicates.push_back(*name);
  }
  return true;
}

}  // namespace

bool parseAppListIni(const std::string& text, AppListIni& list) {
  list = AppListIni();
  if (parse(text, list)) return true;
  // The failed read may already have filled in some entries, so they are dropped.
  list = AppListIni();
  return false;
}

}  // namespace center::util
