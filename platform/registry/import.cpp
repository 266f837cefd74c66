/*
 * Turns REGEDIT4 text into a list of steps and then writes them to the registry, in two separate
 * passes. Reader walks the text one logical line at a time, hands it to section() or value(), and
 * stops at the first line it cannot take, when nothing has been written yet. apply() carries the
 * finished list out inside one WriteTransaction and relies on its order: a key step comes before
 * the value steps that belong to it. Reading from disk is a layer in front of this.
 */
#include "platform/registry/import.h"

#include "platform/registry/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace platform::registry {

// A registry file larger than this is not one.
constexpr std::size_t kMaxFileSize = 64u << 20;

namespace {

// Names from the file are quoted in messages up to this many characters: a
// key of 100,000 characters is refused, not repeated.
constexpr std::size_t kMaxQuotedName = 160;

std::string shortened(std::string_view text) {
  if (text.size() <= kMaxQuotedName) return std::string(text);
  return std::string(text.substr(0, kMaxQuotedName)) + "...";
}

struct RootName {
  const char* name;
  HKEY key;
};

const RootName kRootNames[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}, {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimLeft(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The carriage return goes with the blanks, so files with CRLF and with LF line ends read the
// same.
std::string_view trimRight(std::string_view text) {
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && platform::equalsIgnoreCase(std::string(text.substr(0, prefix.size())),
                                                                      std::string(prefix));
}

// 1 to 8 hex digits, the whole of `text`.
std::optional<DWORD> parseHexNumber(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  DWORD value = 0;
  for (char c : text) {
    const int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    // Each digit shifts in four bits: "1f" gives 1, then 0x1f. With at most 8 digits no bit is
    // shifted out of the 32.
    value = (value << 4) | static_cast<DWORD>(digit);
  }
  return value;
}

// Holds the state of one pass and has no reset, so each text needs a Reader of its own.
class Reader {
 public:
  Reader(std::vector<ImportStep>* steps, std::string* message) : steps_(steps), message_(message) {}

  DWORD run(std::string_view text) {
    // A byte-order mark some editors put in front is not part of the text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.find('\0') != std::string_view::npos) {
      line_ = 1 + static_cast<unsigned>(std::count(text.begin(), text.begin() + text.find('\0'), '\n'));
      return fail("NUL character in the file");
    }
    bool header = false;
    std::size_t position = 0;
    while (position < text.size()) {
      std::string logical;
      const unsigned first = nextLine_;
      // A value line that ends with a backslash goes on in the next line.
      for (;;) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view physical = trimRight(text.substr(position, end - position));
        position = end < text.size() ? end + 1 : end;
        ++nextLine_;
        // Indentation is dropped from the second piece on: "01,02,\" followed by "  03" joins to
        // "01,02,03".
        if (!logical.empty()) physical = trimLeft(physical);
        const std::string_view start = trimLeft(physical);
        // A comment or key line that ends in a backslash does not swallow the next line. On the
        // last line of the text the backslash stays, as nothing is left to join.
        const bool continues = !physical.empty() && physical.back() == '\\' && !start.empty() && start[0] != ';' &&
                               start[0] != '[' && position < text.size();
        if (continues) {
          logical.append(physical.substr(0, physical.size() - 1));
          continue;
        }
        logical.append(physical);
        break;
      }
      line_ = first + 1;
      const std::string_view content = trimLeft(logical);
      if (content.empty()) continue;
      // The first line that is not blank has to be the header; even a comment before it is
      // refused.
      if (!header) {
        if (!platform::equalsIgnoreCase(std::string(content), "REGEDIT4"))
          return fail("the file does not begin with REGEDIT4");
        header = true;
        continue;
      }
      DWORD error = ERROR_SUCCESS;
      if (content[0] == ';')
        continue;
      else if (content[0] == '[')
        error = section(content);
      else if (content[0] == '"' || content[0] == '@')
        error = value(content);
      else
        error = fail("unexpected text (not a key, a value or a comment)");
      if (error != ERROR_SUCCESS) return error;
    }
    if (!header) return fail("the file does not begin with REGEDIT4");
    return ERROR_SUCCESS;
  }

 private:
  // Returns the code so that callers can report and leave in one statement. Steps already appended
  // stay in the list.
  DWORD fail(const std::string& reason) {
    if (message_) *message_ = "line " + std::to_string(line_) + ": " + reason;
    return ERROR_INVALID_DATA;
  }

  DWORD section(std::string_view content) {
    if (content.back() != ']') return fail("a key line must end with ']'");
    // A lone "[" has failed the test above, so content has at least two characters and the
    // subtraction cannot wrap.
    std::string_view path = content.substr(1, content.size() - 2);
    bool remove = false;
    if (!path.empty() && path.front() == '-') {
      remove = true;
      path.remove_prefix(1);
    }
    const std::size_t slash = path.find('\\');
    const std::string_view rootName = path.substr(0, slash);
    const RootName* root = nullptr;
    for (const auto& candidate : kRootNames)
      if (platform::equalsIgnoreCase(std::string(rootName), candidate.name)) root = &candidate;
    if (!root) return fail("unknown root key \"" + shortened(rootName) + "\"");
    // "HKEY_USERS" gives an empty path, the root itself; "HKEY_USERS\A\B" gives "A\B".
    std::string_view below = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // The registry calls refuse an empty key name anywhere in a path; so
    // does the file, before anything is written. Names too long or too deep
    // are the registry's to refuse.
    std::vector<std::string_view> names;
    if (splitKeyPath(below, &names) == ERROR_BAD_PATHNAME)
      return fail("empty key name in \"" + shortened(path) + "\"");
    // One closing backslash is dropped, but after the check: stripped earlier, a doubled one at
    // the end would reach the check as a single one.
    if (!below.empty() && below.back() == '\\') below.remove_suffix(1);

    ImportStep step;
    step.kind = remove ? ImportStep::Kind::DeleteKey : ImportStep::Kind::CreateKey;
    step.root = root->key;
    step.rootName = root->name;
    step.path = std::string(below);
    step.line = line_;
    // Stands before the push, so no DeleteKey step with an empty path, which would mean the root
    // itself, reaches apply().
    if (remove && step.path.empty()) return fail("a root key cannot be deleted");
    // Values after a deleted key belong to no key.
    current_ = remove ? std::nullopt : std::optional<ImportStep>(step);
    steps_->push_back(std::move(step));
    return ERROR_SUCCESS;
  }

  // A quoted text from content[*at] (the opening quote), with \\ and \"
  // escapes; *at ends after the closing quote.
  DWORD quoted(std::string_view content, std::size_t* at, std::string* out) {
    // On failure *at keeps its old value. The quoted text "a\"b" gives the three characters a"b.
    std::size_t i = *at + 1;
    for (;;) {
      if (i >= content.size()) return fail("missing closing quote");
      const char c = content[i];
      if (c == '"') break;
      if (c == '\\') {
        if (i + 1 >= content.size()) return fail("missing closing quote");
        const char next = content[i + 1];
        if (next != '\\' && next != '"') return fail(std::string("unknown escape \\") + next);
        out->push_back(next);
        i += 2;
        continue;
      }
      out->push_back(c);
      ++i;
    }
    *at = i + 1;
    return ERROR_SUCCESS;
  }

  DWORD value(std::string_view content) {
    if (!current_) return fail("a value outside of a key");
    // The copy brings root, rootName and path along. Each branch that succeeds replaces kind, and
    // for '@' the name stays empty, which stands for the default value.
    ImportStep step = *current_;
    step.line = line_;
    std::size_t at = 0;
    if (content[0] == '@') {
      at = 1;
    } else {
      const DWORD error = quoted(content, &at, &step.name);
      if (error != ERROR_SUCCESS) return error;
    }
    std::string_view rest = trimLeft(content.substr(at));
    if (rest.empty() || rest[0] != '=') return fail("'=' expected after the value name");
    rest = trimRight(trimLeft(rest.substr(1)));

    if (rest == "-") {
      step.kind = ImportStep::Kind::DeleteValue;
    } else if (!rest.empty() && rest[0] == '"') {
      std::string text;
      std::size_t end = 0;
      const DWORD error = quoted(rest, &end, &text);
      if (error != ERROR_SUCCESS) return error;
      if (!trimLeft(rest.substr(end)).empty()) return fail("text after the closing quote");
      step.kind = ImportStep::Kind::SetValue;
      step.type = REG_SZ;
      step.data.assign(text.begin(), text.end());
      step.data.push_back(0);  // strings are kept with their NUL
    } else if (startsWithIgnoreCase(rest, "dword:")) {
      const auto number = parseHexNumber(rest.substr(6));
      if (!number) return fail("dword: needs 1 to 8 hexadecimal digits");
      step.kind = ImportStep::Kind::SetValue;
      step.type = REG_DWORD;
      // Lowest byte first: 0x1f becomes 1f 00 00 00, however few digits were written.
      for (int shift = 0; shift < 32; shift += 8) step.data.push_back(static_cast<BYTE>(*number >> shift));
    } else if (startsWithIgnoreCase(rest, "hex")) {
      const DWORD error = hex(rest.substr(3), &step);
      if (error != ERROR_SUCCESS) return error;
    } else {
      return fail("unknown value \"" + std::string(rest.substr(0, 40)) + "\"");
    }
    steps_->push_back(std::move(step));
    return ERROR_SUCCESS;
  }

  // "hex:" or "hex(n):" followed by comma-separated bytes; the bytes of
  // hex(2) and hex(7) (expandable and multiple strings) are taken as given.
  DWORD hex(std::string_view rest, ImportStep* step) {
    step->kind = ImportStep::Kind::SetValue;
    step->type = REG_BINARY;
    if (!rest.empty() && rest[0] == '(') {
      const std::size_t close = rest.find(')');
      if (close == std::string_view::npos) return fail("hex( needs a closing ')'");
      // The type is itself hexadecimal, so hex(10) means type 16. It is not compared with the
      // known types; empty parentheses fail for want of a digit.
      const auto type = parseHexNumber(rest.substr(1, close - 1));
      if (!type) return fail("hex(n): the type must be 1 to 8 hexadecimal digits");
      step->type = *type;
      rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest[0] != ':') return fail("':' expected after hex");
    rest.remove_prefix(1);
    rest = trimLeft(rest);
    // Each round cuts one byte off the front. In "05," nothing is left behind the comma, so the
    // loop ends after one byte; "hex:" alone gives a value without data.
    while (!rest.empty()) {
      std::size_t comma = rest.find(',');
      const std::string_view token =
          trimRight(trimLeft(rest.substr(0, comma == std::string_view::npos ? rest.size() : comma)));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      if (token.empty()) {
        // Only a trailing comma may leave a byte out.
        if (!trimLeft(rest).empty() || comma == std::string_view::npos) return fail("empty byte in hex list");
        break;
      }
      if (token.size() > 2) return fail("a hex byte has one or two digits");
      const int high = hexDigit(token[0]);
      const int low = token.size() == 2 ? hexDigit(token[1]) : 0;
      if (high < 0 || low < 0) return fail("not a hexadecimal byte: \"" + std::string(token) + "\"");
      // A single digit is the whole byte, not its high half: "A" gives 0x0a.
      step->data.push_back(static_cast<BYTE>(token.size() == 2 ? (high << 4) | low : high));
    }
    return ERROR_SUCCESS;
  }

  std::vector<ImportStep>* steps_;
  std::string* message_;
  // The key that values now belong to; empty before the first key line and after a deleted key.
  std::optional<ImportStep> current_;
  unsigned line_ = 0;
  // Physical lines consumed so far, including joined ones, so it can run ahead of line_.
  unsigned nextLine_ = 0;
};

std::string describeKey(const ImportStep& step) {
  return step.path.empty() ? step.rootName : step.rootName + "\\" + shortened(step.path);
}

// Gives "error N" alone when the system has no text for the number.
std::string errorText(DWORD error) {
  char text[256] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                     nullptr);
  std::string result = "error " + std::to_string(error);
  if (length) {
    std::string_view message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.remove_suffix(1);
    result += " (" + std::string(message) + ")";
  }
  return result;
}

// Writes the steps in one transaction: all of them or, after any failure,
// none.
DWORD apply(const std::vector<ImportStep>& steps, std::string* message) {
  Session session;
  if (session.error() != ERROR_SUCCESS) {
    if (message) *message = "cannot open the registry: " + errorText(session.error());
    return session.error();
  }
  WriteTransaction transaction(session);
  if (transaction.error() != ERROR_SUCCESS) {
    if (message) *message = "cannot write the registry: " + errorText(transaction.error());
    return transaction.error();
  }
  // The key stays open from its CreateKey step until the next key step. Reader refuses values
  // outside of a key, so at a value step current is open and currentStep is set.
  HKEY current = nullptr;
  const ImportStep* currentStep = nullptr;
  auto closeCurrent = [&] {
    if (current) RegCloseKey(current);
    current = nullptr;
  };
  for (const auto& step : steps) {
    LONG error = ERROR_SUCCESS;
    switch (step.kind) {
      case ImportStep::Kind::CreateKey:
        closeCurrent();
        currentStep = &step;
        error = RegCreateKeyExA(step.root, step.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &current, nullptr);
        break;
      case ImportStep::Kind::DeleteKey:
        closeCurrent();
        error = SHDeleteKeyA(step.root, step.path.c_str());
        if (error == ERROR_FILE_NOT_FOUND) error = ERROR_SUCCESS;  // already gone
        break;
      case ImportStep::Kind::SetValue:
        error = RegSetValueExA(current, step.name.c_str(), 0, step.type, step.data.data(),
                               static_cast<DWORD>(step.data.size()));
        break;
      case ImportStep::Kind::DeleteValue:
        error = RegDeleteValueA(current, step.name.c_str());
        // A value already missing counts as deleted, so the same file can be imported again.
        if (error == ERROR_FILE_NOT_FOUND) error = ERROR_SUCCESS;
        break;
    }
    if (error != ERROR_SUCCESS) {
      closeCurrent();
      if (message) {
        const ImportStep& named = step.kind == ImportStep::Kind::SetValue || step.kind == ImportStep::Kind::DeleteValue
                                      ? *currentStep
                                      : step;
        *message = "line " + std::to_string(step.line) + ": cannot write " + describeKey(named) + ": " +
                   errorText(static_cast<DWORD>(error));
      }
      // Leaving without commit() is what undoes the steps already written.
      return static_cast<DWORD>(error);
    }
  }
  closeCurrent();
  // A failure here belongs to no single step, so the message has no line number.
  const DWORD error = transaction.commit();
  if (error != ERROR_SUCCESS && message) *message = "cannot write the registry: " + errorText(error);
  return error;
}

}  // namespace

// Appends to *steps without clearing it, and a failed parse leaves the steps read so far there: do
// not use them after an error. message may be null.
DWORD parseRegistryText(std::string_view text, std::vector<ImportStep>* steps, std::string* message) {
  Reader reader(steps, message);
  return reader.run(text);
}

}  // namespace platform::registry

namespace platform {

// The whole text has to parse before apply() sees a step, so a mistake in the last line keeps the
// first key from being written.
DWORD importRegistryText(std::string_view text, std::string* message) {
  std::vector<registry::ImportStep> steps;
  const DWORD error = registry::parseRegistryText(text, &steps, message);
  if (error != ERROR_SUCCESS) return error;
  return registry::apply(steps, message);
}

DWORD importRegistryFile(const std::string& hostPath, std::string* message) {
  // Without O_NONBLOCK opening a FIFO would wait for a writer for ever; the
  // flag means nothing to the regular file read below.
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const DWORD error = win32ErrorFromErrno(errno);
    if (message) *message = "cannot open " + hostPath + ": error " + std::to_string(error);
    return error;
  }
  struct stat status {};
  std::string content;
  DWORD error = ERROR_SUCCESS;
  std::string reason = "cannot be read as a registry file";
  // Examines the open descriptor, not the path, so type and size belong to the very file that is
  // read below.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // A folder, a FIFO or a device is not a registry file.
    error = ERROR_FILE_NOT_FOUND;
    reason = "is not a regular file";
  } else if (static_cast<std::size_t>(status.st_size) > registry::kMaxFileSize) {
    error = ERROR_INVALID_DATA;
  } else {
    char buffer[65536];
    // read() may return less than asked for, so the loop goes on until it returns 0; a call
    // interrupted by a signal is repeated.
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) error = ERROR_CANTREAD;
      if (got <= 0) break;
      content.append(buffer, static_cast<std::size_t>(got));
      // Checked again while reading, because a file can grow after fstat(). Exactly 64 MiB still
      // passes.
      if (content.size() > registry::kMaxFileSize) {
        error = ERROR_INVALID_DATA;
        break;
      }
    }
  }
  ::close(fd);
  if (error != ERROR_SUCCESS) {
    if (message) *message = hostPath + ": " + reason + " (error " + std::to_string(error) + ")";
    return error;
  }
  return importRegistryText(content, message);
}

}  // namespace platform
