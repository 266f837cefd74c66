#include "platform/base/base.h"

#include "platform/base/commandline.h"
#include "platform/base/messages.h"
#include "platform/base/utf8.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <thread>
#include <vector>

// ------------------------------------------------------------ last error

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

// ------------------------------------------------------- message texts

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  void* memory = (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!memory) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return memory;
}

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     void*) {
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const WORD primaryLanguage = languageId & 0x3FF;
  const char* text = platform::systemMessageText(messageId);
  if (!text || (primaryLanguage != LANG_NEUTRAL && primaryLanguage != LANG_ENGLISH)) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  std::string message = std::string(text) + "\r\n";
  const DWORD length = static_cast<DWORD>(message.size());
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    auto* out = static_cast<char*>(LocalAlloc(LMEM_FIXED, std::max<DWORD>(length + 1, size)));
    if (!out) return 0;
    std::memcpy(out, message.c_str(), length + 1);
    *reinterpret_cast<char**>(buffer) = out;
    return length;
  }
  if (length + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, message.c_str(), length + 1);
  return length;
}

// ------------------------------------------------------------------ time

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  if (milliseconds == INFINITE) {
    for (;;) pause();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount() {
  // The coarse clock is a few milliseconds fine, finer than the system's own
  // tick, and costs a fraction of the precise one on every log call.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);
}

namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kEpochDifference = 116444736000000000ull;

void toSystemTime(const std::tm& parts, long nanoseconds, LPSYSTEMTIME time) {
  time->wYear = static_cast<WORD>(parts.tm_year + 1900);
  time->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  time->wDay = static_cast<WORD>(parts.tm_mday);
  time->wHour = static_cast<WORD>(parts.tm_hour);
  time->wMinute = static_cast<WORD>(parts.tm_min);
  time->wSecond = static_cast<WORD>(parts.tm_sec);
  time->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

}  // namespace

void GetLocalTime(LPSYSTEMTIME time) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm parts{};
  localtime_r(&now.tv_sec, &parts);
  toSystemTime(parts, now.tv_nsec, time);
}

void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  const int fd =
      ::open((platform::rootPath() + "/debug-output.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // One write: lines of concurrent writers do not interleave.
  [[maybe_unused]] const ssize_t written = ::write(fd, text, std::strlen(text));
  ::close(fd);
}

void GetSystemTime(LPSYSTEMTIME time) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm parts{};
  gmtime_r(&now.tv_sec, &parts);
  toSystemTime(parts, now.tv_nsec, time);
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::uint64_t ticks = static_cast<std::uint64_t>(now.tv_sec) * 10000000u +
                              static_cast<std::uint64_t>(now.tv_nsec) / 100u + kEpochDifference;
  time->dwLowDateTime = static_cast<DWORD>(ticks);
  time->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  if (!systemTime || !fileTime || systemTime->wMonth < 1 || systemTime->wMonth > 12 || systemTime->wDay < 1 ||
      systemTime->wDay > 31 || systemTime->wHour > 23 || systemTime->wMinute > 59 || systemTime->wSecond > 59 ||
      systemTime->wMilliseconds > 999 || systemTime->wYear < 1601) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::tm parts{};
  parts.tm_year = systemTime->wYear - 1900;
  parts.tm_mon = systemTime->wMonth - 1;
  parts.tm_mday = systemTime->wDay;
  parts.tm_hour = systemTime->wHour;
  parts.tm_min = systemTime->wMinute;
  parts.tm_sec = systemTime->wSecond;
  const std::int64_t seconds = timegm(&parts);
  const std::int64_t ticks = seconds * 10000000 + std::int64_t{systemTime->wMilliseconds} * 10000 +
                             static_cast<std::int64_t>(kEpochDifference);
  fileTime->dwLowDateTime = static_cast<DWORD>(ticks);
  fileTime->dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (!fileTime || !systemTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::uint64_t ticks = (std::uint64_t{fileTime->dwHighDateTime} << 32) | fileTime->dwLowDateTime;
  const std::int64_t sinceUnix = static_cast<std::int64_t>(ticks) - static_cast<std::int64_t>(kEpochDifference);
  std::int64_t seconds = sinceUnix / 10000000;
  std::int64_t rest = sinceUnix % 10000000;
  if (rest < 0) {
    rest += 10000000;
    --seconds;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  toSystemTime(parts, static_cast<long>(rest * 100), systemTime);
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  count->QuadPart = static_cast<LONGLONG>(now.tv_sec) * 1000000000 + now.tv_nsec;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = 1000000000;
  return TRUE;
}

// ----------------------------------------------------- identities

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetCurrentThreadId() {
  thread_local const DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

// ------------------------------------------------------- interlocked

// The volatile qualifier only says the value is shared; the atomic built-ins
// give the full barriers of the system's interlocked calls.
LONG InterlockedIncrement(volatile LONG* value) {
  return __atomic_add_fetch(const_cast<LONG*>(value), 1, __ATOMIC_SEQ_CST);
}
LONG InterlockedDecrement(volatile LONG* value) {
  return __atomic_sub_fetch(const_cast<LONG*>(value), 1, __ATOMIC_SEQ_CST);
}
LONG InterlockedExchange(volatile LONG* target, LONG value) {
  return __atomic_exchange_n(const_cast<LONG*>(target), value, __ATOMIC_SEQ_CST);
}
LONG InterlockedExchangeAdd(volatile LONG* addend, LONG value) {
  return __atomic_fetch_add(const_cast<LONG*>(addend), value, __ATOMIC_SEQ_CST);
}
LONG InterlockedCompareExchange(volatile LONG* destination, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(const_cast<LONG*>(destination), &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;
}
void* InterlockedExchangePointer(void* volatile* target, void* value) {
  return __atomic_exchange_n(const_cast<void**>(target), value, __ATOMIC_SEQ_CST);
}
void* InterlockedCompareExchangePointer(void* volatile* destination, void* exchange, void* comparand) {
  __atomic_compare_exchange_n(const_cast<void**>(destination), &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;
}

// --------------------------------------------------- critical sections

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::opaque));
static_assert(alignof(pthread_mutex_t) <= 8);

namespace {
pthread_mutex_t* nativeMutex(LPCRITICAL_SECTION section) {
  return std::launder(reinterpret_cast<pthread_mutex_t*>(section->opaque));
}
}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (section->opaque) pthread_mutex_t, &attributes);
  pthread_mutexattr_destroy(&attributes);
  section->RecursionCount = 0;
  section->OwningThread = 0;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  InitializeCriticalSection(section);
  return TRUE;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_destroy(nativeMutex(section)); }

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutex_lock(nativeMutex(section));
  section->OwningThread = GetCurrentThreadId();
  ++section->RecursionCount;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  if (pthread_mutex_trylock(nativeMutex(section)) != 0) return FALSE;
  section->OwningThread = GetCurrentThreadId();
  ++section->RecursionCount;
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  if (--section->RecursionCount == 0) section->OwningThread = 0;
  pthread_mutex_unlock(nativeMutex(section));
}

// ------------------------------------------------ version and machine

namespace {

struct VersionRow {
  const char* name;
  DWORD major;
  DWORD minor;
  DWORD build;
  DWORD platform;
  const char* servicePack;
};

constexpr VersionRow kVersions[] = {
    {"95", 4, 0, 950, VER_PLATFORM_WIN32_WINDOWS, ""},
    {"98", 4, 10, 2222, VER_PLATFORM_WIN32_WINDOWS, " A "},
    {"me", 4, 90, 3000, VER_PLATFORM_WIN32_WINDOWS, " "},
    {"nt4", 4, 0, 1381, VER_PLATFORM_WIN32_NT, "Service Pack 6"},
    {"2000", 5, 0, 2195, VER_PLATFORM_WIN32_NT, "Service Pack 4"},
    {"xp", 5, 1, 2600, VER_PLATFORM_WIN32_NT, "Service Pack 2"},
    {"2003", 5, 2, 3790, VER_PLATFORM_WIN32_NT, "Service Pack 1"},
    {"vista", 6, 0, 6002, VER_PLATFORM_WIN32_NT, "Service Pack 2"},
};

const VersionRow& currentVersion() {
  const std::string chosen = platform::toLowerAscii(platform::rootSetting("os", "xp"));
  for (const auto& row : kVersions)
    if (chosen == row.name) return row;
  return kVersions[5];
}

}  // namespace

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) && info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const VersionRow& row = currentVersion();
  info->dwMajorVersion = row.major;
  info->dwMinorVersion = row.minor;
  // The 9x line keeps the version in the high word of the build number.
  info->dwBuildNumber =
      row.platform == VER_PLATFORM_WIN32_WINDOWS ? ((row.major << 24) | (row.minor << 16) | row.build) : row.build;
  info->dwPlatformId = row.platform;
  std::snprintf(info->szCSDVersion, sizeof info->szCSDVersion, "%s", row.servicePack);
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA)) {
    auto* ex = reinterpret_cast<OSVERSIONINFOEXA*>(info);
    ex->wServicePackMajor = 0;
    ex->wServicePackMinor = 0;
    if (std::strncmp(row.servicePack, "Service Pack ", 13) == 0)
      ex->wServicePackMajor = static_cast<WORD>(std::atoi(row.servicePack + 13));
    ex->wSuiteMask = 0;
    ex->wProductType = 1;  // workstation
    ex->wReserved = 0;
  }
  return TRUE;
}

DWORD GetVersion() {
  const VersionRow& row = currentVersion();
  DWORD version = row.major | (row.minor << 8);
  if (row.platform == VER_PLATFORM_WIN32_NT)
    version |= (row.build & 0x7FFF) << 16;
  else
    version |= 0x80000000u;
  return version;
}

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string name = platform::rootSetting("computername");
  if (name.empty()) {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) std::snprintf(host, sizeof host, "localhost");
    name = host;
    name = name.substr(0, name.find('.'));
  }
  name = platform::toUpperAscii(name.substr(0, MAX_COMPUTERNAME_LENGTH));
  if (!buffer || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}

UINT GetACP() {
  const std::string setting = platform::rootSetting("codepage");
  char* end = nullptr;
  const unsigned long page = setting.empty() ? 0 : std::strtoul(setting.c_str(), &end, 10);
  if (page >= 1 && page <= 65535 && end && *end == '\0') return static_cast<UINT>(page);
  return 1252;
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  long long divisor = denominator;
  if (divisor < 0) product = -product, divisor = -divisor;
  const long long half = divisor / 2;
  const long long result = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
  if (result > INT_MAX || result < INT_MIN) return -1;
  return static_cast<int>(result);
}

// ---------------------------------------------------- environment

namespace {
std::mutex environmentLock;
}

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard guard(environmentLock);
  const char* value = std::getenv(name);
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  const DWORD length = static_cast<DWORD>(std::strlen(value));
  if (!buffer || size < length + 1) return length + 1;
  std::memcpy(buffer, value, length + 1);
  return length;
}

namespace {

// A variable by name as the system looks it up, without regard to case
// (the exact spelling first); false when there is none.
bool environmentValue(const std::string& name, std::string& value) {
  if (const char* exact = std::getenv(name.c_str())) {
    value = exact;
    return true;
  }
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (!equals || equals == *entry) continue;
    if (platform::equalsIgnoreCase(std::string(*entry, static_cast<std::size_t>(equals - *entry)), name)) {
      value = equals + 1;
      return true;
    }
  }
  return false;
}

}  // namespace

DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size) {
  if (!source) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string expanded;
  {
    std::lock_guard guard(environmentLock);
    for (const char* at = source; *at;) {
      const char* close = *at == '%' ? std::strchr(at + 1, '%') : nullptr;
      std::string value;
      if (close && close > at + 1 && environmentValue(std::string(at + 1, close), value)) {
        expanded += value;
        at = close + 1;
      } else if (close) {
        // Not a variable: the text stays, and the closing sign may open the next name.
        expanded.append(at, close);
        at = close;
      } else {
        expanded += *at++;
      }
    }
  }
  const DWORD needed = static_cast<DWORD>(expanded.size() + 1);
  if (!destination || size < needed) return needed;
  std::memcpy(destination, expanded.c_str(), needed);
  return needed;
}

BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
  if (!name || !*name || std::strchr(name, '=')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(environmentLock);
  const int rc = value ? setenv(name, value, 1) : unsetenv(name);
  if (rc != 0) {
    SetLastError(platform::win32ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// ------------------------------------------------------- the root

namespace platform {
namespace {

std::mutex rootLock;
// Never destroyed: a thread still ending (its thread-local destructors
// touch windows, which touch the root) may run while the process exits.
std::string& cachedRoot = *new std::string;
std::atomic<unsigned> generation{1};

std::string defaultRoot() {
  const char* configured = std::getenv("PNQT_ROOT");
  if (configured && *configured) return configured;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/pnqt";
}

std::string settingsFile() { return rootPath() + "/platform.conf"; }

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// What the system keeps directly in the root: the registry's database and
// its side files, the settings, the debug output, the folders of com,
// services, kernel, user, shell, spooler, firewall and devices, and the
// files' moves at restart and profile lock (the drives are added below).
// Their contents decide what this user's programs read and run.
constexpr const char* kSystemEntries[] = {
    "registry.db", "registry.db-wal", "registry.db-shm", "registry.db-journal", "platform.conf", "debug-output.log",
    "com", "services", "kernel", "user", "shell", "spooler", "firewall", "devices", "pending-file-moves",
    "profiles.lock"};

// Another user can change a file that the group (unless it is this user's own
// group) or everyone may write.
bool writableByOthers(const struct stat& info) {
  return (info.st_mode & S_IWOTH) || ((info.st_mode & S_IWGRP) && info.st_gid != ::getegid());
}

// Why `path` cannot hold what the system keeps, or null when it can. A link
// is this user's choice of where the entry lives, so only its owner counts.
const char* unsafeEntry(const std::string& path) {
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0) return nullptr;
  if (info.st_uid != ::geteuid()) return "belongs to another user";
  if (!S_ISLNK(info.st_mode) && writableByOthers(info)) return "is writable by other users";
  return nullptr;
}

// Ends the process when the root, or one of the system's entries in it, is in
// another user's hands. A root that others may write into must have the
// sticky bit, so that what this user made there cannot be swapped later.
void refuseRootOfOthers(const std::string& root) {
  struct stat info{};
  if (::stat(root.c_str(), &info) == 0) {
    const char* why = nullptr;
    if (info.st_uid != ::geteuid())
      why = "belongs to another user";
    else if (writableByOthers(info) && !(info.st_mode & S_ISVTX))
      why = "is writable by other users and has no sticky bit";
    if (why) {
      std::fprintf(stderr, "PNQT: the root folder %s %s; refused\n", root.c_str(), why);
      std::_Exit(EXIT_FAILURE);
    }
  }
  std::vector<std::string> entries(std::begin(kSystemEntries), std::end(kSystemEntries));
  for (char letter = 'a'; letter <= 'z'; ++letter) entries.push_back(std::string("drive_") + letter);  // files
  for (const std::string& entry : entries) {
    const std::string path = root + "/" + entry;
    if (const char* why = unsafeEntry(path)) {
      std::fprintf(stderr, "PNQT: the root's file %s %s; refused\n", path.c_str(), why);
      std::_Exit(EXIT_FAILURE);
    }
  }
}

}  // namespace

std::string rootPath() {
  std::lock_guard guard(rootLock);
  if (cachedRoot.empty()) {
    const std::string root = defaultRoot();
    // A folder made here is private to its user; one that existed keeps its
    // mode (a root set to a shared folder must not lock others out of it).
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(root).parent_path(), ignored);
    if (::mkdir(root.c_str(), 0700) == 0) ::chmod(root.c_str(), 0700);
    // Everything the system keeps and starts is read from the root: a root or
    // a file of it in another user's hands could name programs for this user
    // to run.
    refuseRootOfOthers(root);
    cachedRoot = root;
  }
  return cachedRoot;
}

std::string rootLocation() {
  {
    std::lock_guard guard(rootLock);
    if (!cachedRoot.empty()) return cachedRoot;
  }
  return defaultRoot();
}

void requireInstalledSystem(const char* program) {
  const std::string root = rootLocation();
  struct stat info{};
  const char* why = nullptr;
  if (::stat(root.c_str(), &info) != 0) why = "the folder does not exist";
  else if (!S_ISDIR(info.st_mode)) why = "it is not a folder";
  else if (::stat((root + "/registry.db").c_str(), &info) != 0) why = "it holds no registry";
  if (!why) return;
  const char* configured = std::getenv("PNQT_ROOT");
  const bool chosen = configured && *configured;
  std::fprintf(stderr,
               "%s: no system is installed in the root %s (%s; %s)\n"
               "Set PNQT_ROOT to the root of an installed system, such as the one scripts/demo --stay prints:\n"
               "  export PNQT_ROOT=/tmp/pnqt-demo-XXXXXX\n",
               program, root.c_str(), chosen ? "from PNQT_ROOT" : "the default, PNQT_ROOT is not set", why);
  std::exit(kNoSystemExitCode);
}

void setRootPath(const std::string& path) {
  {
    std::lock_guard guard(rootLock);
    std::lock_guard environmentGuard(environmentLock);
    cachedRoot.clear();
    setenv("PNQT_ROOT", path.c_str(), 1);
  }
  generation.fetch_add(1);
}

unsigned rootGeneration() { return generation.load(); }

namespace {

// The settings file as last parsed. The registry asks for a setting on every
// open of a machine key, so the file is parsed again only when a stat shows a
// change. A change is seen at once as long as it alters the recorded identity
// (device, inode, size, modification and change times); a write in the same
// time-stamp granule as the read could leave all of them equal, so a file
// whose times are younger than kSettledMargin at the read is parsed again on
// every call until it has settled.
struct SettingsCache {
  std::mutex lock;
  std::string path;
  bool settled = false;
  bool exists = false;
  struct stat identity {};
  // (name, value) in file order, both trimmed; the first name wins.
  std::vector<std::pair<std::string, std::string>> entries;
};

// Above the coarsest time stamps of the file systems a root may live on
// (two seconds on FAT).
constexpr std::time_t kSettledMargin = 2;

SettingsCache settingsCache;

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool sameIdentity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && sameTime(a.st_mtim, b.st_mtim) &&
         sameTime(a.st_ctim, b.st_ctim);
}

bool settledBefore(const timespec& time, const timespec& readStart) {
  return time.tv_sec + kSettledMargin < readStart.tv_sec;
}

void parseSettings(const std::string& text, std::vector<std::pair<std::string, std::string>>& entries) {
  entries.clear();
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    entries.emplace_back(trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
  }
}

// Reads the file anew into the cache (its lock held).
void reloadSettings(SettingsCache& cache, const std::string& path) {
  timespec readStart{};
  ::clock_gettime(CLOCK_REALTIME, &readStart);
  cache.path = path;
  cache.entries.clear();
  cache.identity = {};
  cache.exists = false;
  cache.settled = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is noticed by the next stat; another failure is tried
    // again on the next call.
    cache.settled = errno == ENOENT;
    return;
  }
  struct stat identity {};
  std::string text;
  bool complete = ::fstat(fd, &identity) == 0;
  char buffer[4096];
  for (ssize_t n; complete && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno != EINTR) complete = false;
      continue;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  parseSettings(text, cache.entries);
  if (!complete) return;
  cache.exists = true;
  cache.identity = identity;
  cache.settled = settledBefore(identity.st_mtim, readStart) && settledBefore(identity.st_ctim, readStart);
}

}  // namespace

std::string rootSetting(const std::string& name, const std::string& fallback) {
  const std::string path = settingsFile();
  struct stat now {};
  const bool exists = ::stat(path.c_str(), &now) == 0;
  std::lock_guard guard(settingsCache.lock);
  const bool unchanged = settingsCache.settled && settingsCache.path == path && settingsCache.exists == exists &&
                         (!exists || sameIdentity(settingsCache.identity, now));
  if (!unchanged) reloadSettings(settingsCache, path);
  for (const auto& [entryName, value] : settingsCache.entries)
    if (equalsIgnoreCase(entryName, name)) return value;
  return fallback;
}

bool rootAccountIsAdministrator() {
  const std::string setting = toLowerAscii(rootSetting("administrator"));
  return !(setting == "no" || setting == "0" || setting == "false");
}

void setRootSetting(const std::string& name, const std::string& value) {
  std::vector<std::string> lines;
  {
    std::ifstream in(settingsFile());
    std::string line;
    while (std::getline(in, line)) {
      const auto equals = line.find('=');
      if (equals != std::string::npos && equalsIgnoreCase(trim(line.substr(0, equals)), name)) continue;
      lines.push_back(line);
    }
  }
  lines.push_back(name + "=" + value);
  std::ofstream out(settingsFile(), std::ios::trunc);
  for (const auto& line : lines) out << line << '\n';
}

DWORD win32ErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_BUFFER_OVERFLOW;
    case EBUSY: return ERROR_BUSY;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case ECANCELED: return ERROR_OPERATION_ABORTED;
    case ENODEV:
    case ENXIO: return ERROR_DEVICE_NOT_CONNECTED;
    case ENOSYS:
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case EAGAIN: return ERROR_NO_SYSTEM_RESOURCES;
    default: return ERROR_GEN_FAILURE;
  }
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string toLowerAscii(std::string text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string toUpperAscii(std::string text) {
  for (auto& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace platform
