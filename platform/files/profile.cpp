// INI profile files with the system's semantics. A file is read whole for
// every query and written back whole through a fresh file renamed over it;
// writers of all processes of the root take one lock file in turn.
#include "platform/base/scoped.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>

namespace platform::files {
namespace {

// Text of nothing but blanks gives an empty string. Carriage returns count as blanks.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Expects a trimmed line, as blanks before the bracket would hide it.
bool isSectionLine(const std::string& trimmed) { return !trimmed.empty() && trimmed[0] == '['; }

// "[ Name ] rest" gives "Name". Without a closing bracket the remainder of the line is the name.
std::string sectionNameOf(const std::string& trimmed) {
  const auto close = trimmed.find(']');
  return trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// A line without "=" is a key line too; its value is empty.
bool isKeyLine(const std::string& trimmed) { return !trimmed.empty() && trimmed[0] != ';' && !isSectionLine(trimmed); }

std::string keyNameOf(const std::string& trimmed) { return trim(trimmed.substr(0, trimmed.find('='))); }

// The first "=" divides the line, so "a=b=c" has the value "b=c". One pair of matching quotes is
// removed after trimming, which lets quoted blanks survive: `" x "` gives " x ". A lone quote is
// kept.
std::string valueOf(const std::string& trimmed) {
  const auto equals = trimmed.find('=');
  if (equals == std::string::npos) return {};
  std::string value = trim(trimmed.substr(equals + 1));
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return value;
}

// The lines of a profile file, without line ends.
struct Profile {
  // Tells a missing file from an empty one; queries report ERROR_FILE_NOT_FOUND by it.
  bool exists = false;
  std::vector<std::string> lines;

  // [first, end) of the body of the first section of that name; first is
  // the header line. npos when absent.
  std::pair<std::size_t, std::size_t> section(const std::string& name) const {
    // The first section of that name wins, so a later one with the same name is not looked at.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string line = trim(lines[i]);
      if (!isSectionLine(line) || !platform::equalsIgnoreCase(sectionNameOf(line), name)) continue;
      std::size_t end = i + 1;
      while (end < lines.size() && !isSectionLine(trim(lines[end]))) ++end;
      return {i, end};
    }
    return {std::string::npos, std::string::npos};
  }

  // Blanks around a key's name are no part of it, in the file nor asked.
  std::size_t key(std::pair<std::size_t, std::size_t> range, const std::string& name) const {
    const std::string wanted = trim(name);
    // Starts behind the header and takes the first of several equal keys. The range must be one
    // that was found: callers test for npos beforehand.
    for (std::size_t i = range.first + 1; i < range.second; ++i) {
      const std::string line = trim(lines[i]);
      if (isKeyLine(line) && platform::equalsIgnoreCase(keyNameOf(line), wanted)) return i;
    }
    return std::string::npos;
  }

  // Where a new line of the section goes: after its last non-blank line, so
  // that the blank line before the next section stays there.
  std::size_t insertionPoint(std::pair<std::size_t, std::size_t> range) const {
    // With a header at 0, "a=1" at 1, a blank line at 2 and the next header at 3, the range is {0,
    // 3} and the answer 2. The loop stops right below the header, so an empty section gets its
    // line there.
    std::size_t at = range.second;
    while (at > range.first + 1 && trim(lines[at - 1]).empty()) --at;
    return at;
  }
};

DWORD profilePath(LPCSTR fileName, HostPath& mapped) {
  // Null stands for win.ini. A name with a separator or colon goes through the usual mapping
  // instead, so "sub\x.ini" follows the current directory.
  std::string name = fileName ? fileName : "win.ini";
  // A bare name lies in the Windows folder.
  if (name.find_first_of("\\/:") == std::string::npos) name = std::string(kWindowsDirectory) + "\\" + name;
  return mapPath(name, mapped);
}

Profile load(const std::string& host) {
  Profile profile;
  std::ifstream in(host, std::ios::binary);
  // A file that does not open gives no lines and `exists` false; a first write starts from this
  // and creates the file.
  if (!in) return profile;
  profile.exists = true;
  std::string line;
  while (std::getline(in, line)) {
    // Both "\n" and "\r\n" are accepted as line ends; save() writes "\r\n" after each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    profile.lines.push_back(line);
  }
  return profile;
}

DWORD save(const std::string& host, const Profile& profile) {
  std::string text;
  for (const auto& line : profile.lines) text += line + "\r\n";
  const auto slash = host.rfind('/');
  // Made in the target's own folder, because rename() works only within one file system. mkostemp
  // creates it with mode 0600, so the mode is then widened to 0666 less the umask: 0644 for a
  // umask of 022.
  std::string temporary = host.substr(0, slash + 1) + ".pnqt-ini-XXXXXX";
  platform::ScopedFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd) return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : platform::win32ErrorFromErrno(errno);
  ::fchmod(
      fd.get(), 0666 & ~[] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
      }());
  std::size_t done = 0;
  while (done < text.size()) {
    // write() may take only part of the text, so the loop goes on from `done` until everything is
    // out.
    const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept before closing and unlinking, either of which may change errno.
      const DWORD error = platform::win32ErrorFromErrno(errno);
      fd.close();
      ::unlink(temporary.c_str());
      return error;
    }
    done += static_cast<std::size_t>(n);
  }
  fd.close();
  // The rename swaps the whole file in one step: a reader opens either the old contents or the
  // new, not a half-written file.
  if (::rename(temporary.c_str(), host.c_str()) != 0) {
    const DWORD error = platform::win32ErrorFromErrno(errno);
    ::unlink(temporary.c_str());
    return error;
  }
  return ERROR_SUCCESS;
}

// Serialises the read-change-write of profile files among the threads and
// processes of the root.
class ProfileWriteLock {
 public:
  ProfileWriteLock() : guard_(threads()) {
    // The lock sits on a file of its own because each save replaces the profile file with a new
    // one, and a lock on the old one would no longer keep others out. One lock serves all profile
    // files of the root.
    fd_.reset(::open((platform::rootPath() + "/profiles.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (fd_) ::flock(fd_.get(), LOCK_EX);
  }
  ProfileWriteLock(const ProfileWriteLock&) = delete;
  ProfileWriteLock& operator=(const ProfileWriteLock&) = delete;

 private:
  static std::mutex& threads() {
    static std::mutex lock;
    return lock;
  }
  std::lock_guard<std::mutex> guard_;
  platform::ScopedFd fd_;  // closed first: the file lock goes before the threads' lock
};

// A NUL-separated list with its final NUL, cut as the system cuts it.
DWORD copyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
  // Even an empty list needs two NULs, so smaller buffers get at most one and the answer 0.
  if (size < 2) {
    if (size == 1) buffer[0] = '\0';
    return 0;
  }
  std::string text;
  for (const auto& item : items) text += item + '\0';
  // "a" and "bc" make 5 characters with their own NULs and need a size of 6 for the final one; the
  // answer is 5.
  if (text.size() + 1 <= size) {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    // Without items there is no item's NUL, so the second one is written here.
    if (text.empty()) buffer[1] = '\0';
    return static_cast<DWORD>(text.size());
  }
  // The cut may fall inside an item: for "a" and "bc" with a size of 5, "a", NUL and "b" are kept,
  // two NULs follow and the answer is 3.
  std::memcpy(buffer, text.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

DWORD copyValue(const std::string& value, LPSTR buffer, DWORD size) {
  // Needs a size of at least 1, or the subtraction would wrap; the caller has returned for 0
  // already. "hello" with a size of 4 gives "hel" and the answer 3.
  const std::size_t n = std::min<std::size_t>(value.size(), size - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// The value of a key, or nothing when file, section or key are missing.
std::optional<std::string> lookup(const Profile& profile, const std::string& section, const std::string& key) {
  const auto range = profile.section(section);
  if (range.first == std::string::npos) return std::nullopt;
  const auto line = profile.key(range, key);
  if (line == std::string::npos) return std::nullopt;
  // A key without a value yields an empty string, not nothing, so the caller's default does not
  // replace it.
  return valueOf(trim(profile.lines[line]));
}

// Runs one edit as read, change and write under the lock. `edit` answers whether it changed the
// lines; if not, the file is not rewritten and the call still succeeds.
DWORD change(LPCSTR fileName, const std::function<bool(Profile&)>& edit) {
  HostPath mapped;
  if (DWORD error = profilePath(fileName, mapped)) return error;
  if (mapped.inProgramFolder) return ERROR_ACCESS_DENIED;
  ProfileWriteLock lock;
  // Loaded only once the lock is held, so the edit builds on what the previous writer saved. An
  // earlier read could bring back old lines.
  Profile profile = load(mapped.host);
  if (!edit(profile)) return ERROR_SUCCESS;  // nothing to change
  return save(mapped.host, profile);
}

}  // namespace
}  // namespace platform::files

using namespace platform::files;

// A null section lists the section names, a null key the key names of the section; otherwise one
// value is answered. A path that cannot be mapped gives an empty string rather than the default.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName) {
  if (!returned || size == 0) return 0;
  HostPath mapped;
  if (DWORD error = profilePath(fileName, mapped)) {
    SetLastError(error);
    returned[0] = '\0';
    return 0;
  }
  const Profile profile = load(mapped.host);
  if (!section || !key) {
    std::vector<std::string> names;
    if (!section) {
      // Sections of the same name are listed once for each header.
      for (const auto& line : profile.lines)
        if (isSectionLine(trim(line))) names.push_back(sectionNameOf(trim(line)));
    } else if (const auto range = profile.section(section); range.first != std::string::npos) {
      for (std::size_t i = range.first + 1; i < range.second; ++i)
        if (isKeyLine(trim(profile.lines[i]))) names.push_back(keyNameOf(trim(profile.lines[i])));
    }
    if (!profile.exists) SetLastError(ERROR_FILE_NOT_FOUND);
    return copyList(names, returned, size);
  }
  if (auto value = lookup(profile, section, key)) {
    SetLastError(ERROR_SUCCESS);
    return copyValue(*value, returned, size);
  }
  std::string fallback = defaultValue ? defaultValue : "";
  // For a default of blanks alone the search answers npos, which wraps to 0 with the 1 added, so
  // the whole text is erased.
  fallback.erase(fallback.find_last_not_of(' ') + 1);
  SetLastError(profile.exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  return copyValue(fallback, returned, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  HostPath mapped;
  // The default is the only sign of failure here: this function sets no last error.
  if (profilePath(fileName, mapped)) return static_cast<UINT>(defaultValue);
  const auto value = lookup(load(mapped.host), section, key);
  if (!value) return static_cast<UINT>(defaultValue);
  // The leading number of the value: decimal with a sign, or "0x" hexadecimal.
  const char* text = value->c_str();
  bool negative = false;
  // Either sign is stepped over, but only "-" sets the flag.
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  long long number = 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // Setting bit 0x20 turns "A" to "F" into small letters, so one formula covers both cases: "1F"
    // gives 1, then 16 + 15 = 31. The mask keeps the low 32 bits at each digit, so a long number
    // wraps and `number` cannot overflow.
    for (text += 2; std::isxdigit(static_cast<unsigned char>(*text)); ++text)
      number =
          (number * 16 + (std::isdigit(static_cast<unsigned char>(*text)) ? *text - '0' : (*text | 0x20) - 'a' + 10)) &
          0xFFFFFFFFll;
  } else {
    // Stops at the first other character: "12abc" gives 12 and "abc" gives 0, not the default,
    // because the key exists.
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
      number = (number * 10 + (*text - '0')) & 0xFFFFFFFFll;
  }
  // "-5" comes back as 4294967291, which reads as -5 again when taken as an INT.
  return static_cast<UINT>(negative ? -number : number);
}

// Nulls choose the action: no key removes the section, no value removes the key, and with both
// given the line is replaced or added.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (!section) {
    // All null: the system's request to flush its cache; there is none.
    if (!key && !value) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD error = change(fileName, [&](Profile& profile) {
    auto range = profile.section(section);
    if (!key) {
      if (range.first == std::string::npos) return false;
      profile.lines.erase(profile.lines.begin() + static_cast<long>(range.first),
                          profile.lines.begin() + static_cast<long>(range.second));
      return true;
    }
    // A missing section is sorted out first, since key() must not be given an npos range.
    const auto line = range.first == std::string::npos ? std::string::npos : profile.key(range, key);
    if (!value) {
      if (line == std::string::npos) return false;
      profile.lines.erase(profile.lines.begin() + static_cast<long>(line));
      return true;
    }
    if (line != std::string::npos) {
      // The key keeps the spelling it has in the file.
      profile.lines[line] = keyNameOf(trim(profile.lines[line])) + "=" + value;
      return true;
    }
    // A new section goes to the end of the file. With three lines present its header lands at
    // index 3 and the range becomes {3, 4}, so the key is inserted at 4, right below it.
    if (range.first == std::string::npos) {
      profile.lines.push_back(std::string("[") + section + "]");
      range = {profile.lines.size() - 1, profile.lines.size()};
    }
    profile.lines.insert(profile.lines.begin() + static_cast<long>(profile.insertionPoint(range)),
                         std::string(key) + "=" + value);
    return true;
  });
  if (error) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR returned, DWORD size, LPCSTR fileName) {
  if (!returned || size == 0) return 0;
  if (!section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    // The two NULs of an empty list let a caller that walks the buffer stop at once.
    return copyList({}, returned, size);
  }
  HostPath mapped;
  if (DWORD error = profilePath(fileName, mapped)) {
    SetLastError(error);
    return copyList({}, returned, size);
  }
  const Profile profile = load(mapped.host);
  std::vector<std::string> lines;
  if (const auto range = profile.section(section); range.first != std::string::npos) {
    for (std::size_t i = range.first + 1; i < range.second; ++i)
      if (const std::string line = trim(profile.lines[i]); isKeyLine(line)) {
        // "key=value" with the blanks around both taken away.
        const auto equals = line.find('=');
        // Quotes around a value stay here, whereas a query for the single key removes them.
        lines.push_back(equals == std::string::npos ? line : keyNameOf(line) + "=" + trim(line.substr(equals + 1)));
      }
  }
  if (!profile.exists) SetLastError(ERROR_FILE_NOT_FOUND);
  return copyList(lines, returned, size);
}

// Replaces the body of a section as a whole. Null removes the section with its header, while an
// empty list keeps the header and clears the lines below it.
BOOL WritePrivateProfileSectionA(LPCSTR section, LPCSTR keysAndValues, LPCSTR fileName) {
  if (!section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD error = change(fileName, [&](Profile& profile) {
    auto range = profile.section(section);
    if (!keysAndValues) {
      if (range.first == std::string::npos) return false;
      profile.lines.erase(profile.lines.begin() + static_cast<long>(range.first),
                          profile.lines.begin() + static_cast<long>(range.second));
      return true;
    }
    std::vector<std::string> body;
    // Each step passes an item and its NUL; the empty item that ends the list stops the loop.
    // Items are taken as they are, without trimming.
    for (const char* item = keysAndValues; *item; item += std::strlen(item) + 1) body.emplace_back(item);
    if (range.first == std::string::npos) {
      profile.lines.push_back(std::string("[") + section + "]");
      profile.lines.insert(profile.lines.end(), body.begin(), body.end());
      return true;
    }
    // The blank lines before the next section stay.
    const auto end = profile.insertionPoint(range);
    // Comment lines among the replaced ones go as well. The end is never above the line after the
    // header, so the range is valid for an empty section too.
    profile.lines.erase(profile.lines.begin() + static_cast<long>(range.first + 1),
                        profile.lines.begin() + static_cast<long>(end));
    profile.lines.insert(profile.lines.begin() + static_cast<long>(range.first + 1), body.begin(), body.end());
    return true;
  });
  if (error) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

// The three calls below are the same operations on win.ini, a bare name that profilePath() places
// in the Windows folder.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size) {
  return GetPrivateProfileStringA(section, key, defaultValue, returned, size, "win.ini");
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue) {
  return GetPrivateProfileIntA(section, key, defaultValue, "win.ini");
}

BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileStringA(section, key, value, "win.ini");
}
