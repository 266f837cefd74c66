// Registered window messages and clipboard formats: one number per name for
// every process of the root (the two share the numbers, as on the system),
// kept as the lines of "user/atoms" under the root (line n is number
// 0xC000 + n), appended under an exclusive lock of the file.
#include "platform/user/user.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Numbers run from 0xC000 to 0xFFFF, room for 16384 names; a name's number is kFirst plus its
// zero-based line, so lines must never be removed or reordered.
constexpr UINT kFirst = 0xC000;
constexpr UINT kLast = 0xFFFF;
constexpr std::size_t kMaxName = 255;

// Numbers this process has already looked up, valid for one root generation and guarded by the
// mutex.
struct AtomCache {
  std::mutex mutex;
  unsigned generation = 0;
  std::unordered_map<std::string, UINT> numbers;  // by lower-case name
};

AtomCache& cache() {
  // Never freed, so the cache can still be used while static objects are being destroyed at exit.
  static auto* atoms = new AtomCache;
  return *atoms;
}

// Reads from the start whatever the file offset is, under a lock the caller holds. An empty line
// still counts as a name, so later lines keep their numbers: "a\n\nb\n" gives three entries.
std::vector<std::string> readNames(int fd) {
  std::string text;
  char buffer[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // a line cut short by a crash is ignored
    names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Answers from the cache if it can, else reads the file and appends the name when it is absent.
// Returns 0 with the last error set on failure.
UINT registerAtom(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string wanted(name);
  // A line break inside a name would make two lines and shift the numbers of later names.
  if (wanted.size() > kMaxName || wanted.find('\n') != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string key = platform::toLowerAscii(wanted);
  AtomCache& atoms = cache();
  std::lock_guard guard(atoms.mutex);
  if (atoms.generation != platform::rootGeneration()) {
    atoms.numbers.clear();
    atoms.generation = platform::rootGeneration();
  }
  // A hit needs no look at the file, since lines are only appended and a number once given stays.
  if (auto found = atoms.numbers.find(key); found != atoms.numbers.end()) return found->second;

  const std::string folder = platform::rootPath() + "/user";
  ::mkdir(folder.c_str(), 0700);
  const std::string path = folder + "/atoms";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetLastError(platform::win32ErrorFromErrno(errno));
    return 0;
  }
  ::flock(fd, LOCK_EX);
  const std::vector<std::string> names = readNames(fd);
  UINT number = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const UINT each = kFirst + static_cast<UINT>(i);
    // emplace keeps the first number if two lines differ only in case, which agrees with the first
    // match taken below.
    atoms.numbers.emplace(platform::toLowerAscii(names[i]), each);
    if (!number && platform::equalsIgnoreCase(names[i], wanted)) number = each;
  }
  if (!number) {
    // With 16383 names the next one gets 0xFFFF; with 16384 the sum is 0x10000 and the name is
    // refused.
    if (kFirst + names.size() > kLast) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } else {
      const std::string line = wanted + "\n";
      if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
        // The count was read under the same exclusive lock, so no other process can have taken
        // this line: after three names the new one gets 0xC003.
        number = kFirst + static_cast<UINT>(names.size());
        atoms.numbers.emplace(key, number);
      } else {
        SetLastError(errno ? platform::win32ErrorFromErrno(errno) : ERROR_DISK_FULL);
      }
    }
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return number;
}

}  // namespace

UINT RegisterWindowMessageA(LPCSTR name) { return registerAtom(name); }

UINT RegisterClipboardFormatA(LPCSTR name) { return registerAtom(name); }

// Reads the file instead of the cache, whose keys are lower-case, so the caller gets the spelling
// first registered.
int GetClipboardFormatNameA(UINT format, LPSTR name, int size) {
  if (!name || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Standard formats such as CF_DIB lie below kFirst and have no name here.
  if (format < kFirst || format > kLast) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string path = platform::rootPath() + "/user/atoms";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ::flock(fd, LOCK_SH);
  const std::vector<std::string> names = readNames(fd);
  ::flock(fd, LOCK_UN);
  ::close(fd);
  const std::size_t index = format - kFirst;
  if (index >= names.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // One byte is kept for the terminator: "Preferred" with size 4 gives "Pre" and returns 3.
  const std::size_t length = std::min<std::size_t>(names[index].size(), static_cast<std::size_t>(size) - 1);
  names[index].copy(name, length);
  name[length] = '\0';
  return static_cast<int>(length);
}
