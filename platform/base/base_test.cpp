/*
 * Checks the platform layer's calls against fixed expected values, from message texts and time to
 * the sandbox root, local sockets, UTF-8 conversion and MulDiv. The tests work on process-wide
 * state: the current root with its settings file and debug log, the environment, and the last
 * error of the calling thread. Several assert a default before they set anything, so they need a
 * root in which nothing has been set or logged yet. Tests that move the root do so into subfolders
 * of the one they started in. Roots that must end the process are tried in a child through
 * EXPECT_EXIT, and one test forks to play a second program that writes a setting.
 */
#include "platform/base/base.h"
#include "platform/base/localsocket.h"
#include "platform/base/scoped.h"
#include "platform/base/utf8.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string systemText(DWORD code) {
  char buffer[512] = {};
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                 MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), buffer, sizeof buffer, nullptr);
  // The length comes from the call's answer, not from a search for the NUL, so a failed call (0)
  // gives an empty string and the tests below see a missing text as a mismatch.
  return std::string(buffer, n);
}

TEST(FormatMessage, KnownNumbersGiveTheSystemTextWithLineEnd) {
  const struct {
    DWORD code;
    const char* text;
  } cases[] = {
      {0, "The operation completed successfully.\r\n"},
      {2, "The system cannot find the file specified.\r\n"},
      {5, "Access is denied.\r\n"},
      {6, "The handle is invalid.\r\n"},
      {87, "The parameter is incorrect.\r\n"},
      {122, "The data area passed to a system call is too small.\r\n"},
      {170, "The requested resource is in use.\r\n"},
      {234, "More data is available.\r\n"},
      {259, "No more data is available.\r\n"},
      {1168, "Element not found.\r\n"},
      {1460, "This operation returned because the timeout period expired.\r\n"},
      {1629, "The data supplied is of the wrong type.\r\n"},
      {1796, "The specified port is unknown.\r\n"},
      {3006, "The specified print monitor has already been installed.\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(systemText(c.code), c.text) << c.code;
}

// Asks only that a text exists; the exact wording is compared for the numbers in the test above.
TEST(FormatMessage, EveryNumberTheSystemUsesHasAText) {
  for (DWORD code : {0u, 1u, 2u, 3u, 5u, 6u, 21u, 22u, 31u, 52u, 87u, 122u, 170u, 183u, 234u, 258u, 259u, 995u,
                     997u, 1168u, 1223u, 1359u, 1460u, 1629u, 1796u, 3006u})
    EXPECT_FALSE(systemText(code).empty()) << code;
}

TEST(FormatMessage, FailuresSetTheLastError) {
  char buffer[8];
  // Clears the error so that an older value cannot satisfy the first check. The errors expected
  // afterwards alternate, so each check also shows that its own call set the value.
  SetLastError(0);
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x12345, 0, buffer, sizeof buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
  // A known text that does not fit.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 2, 0, buffer, sizeof buffer, nullptr), 0u);
  // The text of number 2 is 44 characters with its CR LF, far more than the 8 bytes of the buffer.
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // A language other than English has no texts here.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 2, MAKELANGID(0x07, 1), buffer, sizeof buffer,
                           nullptr),
            0u);
  // MAKELANGID(0x07, 1) is (1 << 10) | 7 = 1031, where English is 1033. Number 2 has a text and
  // the buffer is too small for it, so this result also fixes the order: the language is judged
  // before the size.
  EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

TEST(FormatMessage, AllocatedBufferIsFreedWithLocalFree) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the buffer argument carries the address of `text`, cast to fit the
  // parameter, and the call stores the new pointer there. The size of 0 therefore does not make it
  // fail.
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, 6, 0,
                                 reinterpret_cast<LPSTR>(&text), 0, nullptr);
  // Must stop the test on null, since the next line builds a string from the pointer.
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, n), "The handle is invalid.\r\n");
  // LocalFree answers null on success and the handle itself on failure.
  EXPECT_EQ(LocalFree(text), nullptr);
}

TEST(DebugOutput, TextsAreAppendedToTheRootsDebugOutputAsTheyStand) {
  OutputDebugStringA("first line\n");
  OutputDebugStringA("no line end, ");
  // A null text must add nothing and must not disturb the text around it: "second" follows
  // directly after "no line end, " in the expected log.
  OutputDebugStringA(nullptr);
  OutputDebugStringA("second\n");
  std::ifstream in(platform::rootPath() + "/debug-output.log");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Compares the whole file, so the log must not exist or must be empty when the test starts.
  EXPECT_EQ(text, "first line\nno line end, second\n");
}

TEST(LastError, IsKeptPerThread) {
  SetLastError(5);
  // Starts at a value neither thread sets, so that the 0 expected below can only have come from
  // the new thread's own GetLastError.
  DWORD seenByOther = 99;
  std::thread other([&] {
    seenByOther = GetLastError();
    SetLastError(87);
  });
  other.join();
  EXPECT_EQ(seenByOther, 0u);
  // The other thread set 87 before it was joined; 5 here shows that its call did not reach this
  // thread's value.
  EXPECT_EQ(GetLastError(), 5u);
}

TEST(Time, TickCountAdvancesWithSleep) {
  const DWORD before = GetTickCount();
  Sleep(20);
  // Unsigned difference: correct across the 32-bit wrap too. The tick is a
  // few milliseconds coarse, as the system's is.
  EXPECT_GE(static_cast<DWORD>(GetTickCount() - before), 10u);
}

TEST(Time, FileTimeAndSystemTimeRoundTrip) {
  // The order is year, month, day of week, day: Monday, 14 December 2026. FILETIME holds no
  // weekday, so the 1 in `out` has to be worked out again from the date.
  SYSTEMTIME in{2026, 12, 1, 14, 4, 50, 7, 123};
  FILETIME file{};
  ASSERT_TRUE(SystemTimeToFileTime(&in, &file));
  SYSTEMTIME out{};
  ASSERT_TRUE(FileTimeToSystemTime(&file, &out));
  // Comparing bytes is valid because SYSTEMTIME is eight WORDs with no padding, 16 bytes in all.
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);

  // FILETIME counts 100-nanosecond steps from 1 January 1601 UTC, so this date must give zero in
  // both halves.
  SYSTEMTIME epoch{1601, 1, 1, 1, 0, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToFileTime(&epoch, &file));
  EXPECT_EQ(file.dwLowDateTime, 0u);
  EXPECT_EQ(file.dwHighDateTime, 0u);

  // Only the month is out of range; the 0 after it is the day of the week and the 1 is the day.
  SYSTEMTIME bad{2026, 13, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Time, LocalAndSystemTimeAreCurrent) {
  SYSTEMTIME local{}, utc{};
  GetLocalTime(&local);
  GetSystemTime(&utc);
  // The bounds are loose because the clock moves between the two calls and local time may differ
  // from UTC even in the year.
  EXPECT_GE(utc.wYear, 2024);
  EXPECT_LE(local.wMonth, 12);
  EXPECT_LE(utc.wMilliseconds, 999);
}

TEST(Interlocked, ReturnsTheDocumentedValues) {
  volatile LONG value = 5;
  // Increment and decrement answer the new value, while the exchange calls answer the old one.
  // Traced: 5 to 6, back to 5, exchanged for 9 (answers 5), plus 3 is 12 (answers 9).
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 7), 12);  // no match: unchanged
  EXPECT_EQ(value, 12);
  // The comparand now matches, so 1 is stored; the answer is still the old 12, which is how a
  // caller learns that the exchange took place.
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
  EXPECT_EQ(value, 1);
}

TEST(Interlocked, CountsFromManyThreads) {
  volatile LONG value = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      // `volatile` does not make an update atomic; if increments could overlap, some would be lost
      // and the total would fall short of 4 * 10000.
      for (int i = 0; i < 10000; ++i) InterlockedIncrement(&value);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(value, 40000);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_EQ(section.RecursionCount, 2);
  EXPECT_EQ(section.OwningThread, GetCurrentThreadId());
  BOOL otherGotIt = TRUE;
  // The attempt needs a thread of its own: the owner would succeed here, because the lock is
  // recursive. Joining at once makes `otherGotIt` ready to read.
  std::thread([&] { otherGotIt = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherGotIt);
  // Each enter needs its own leave; after only one, this thread would still own the section and
  // the next attempt would fail.
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  std::thread([&] {
    otherGotIt = TryEnterCriticalSection(&section);
    // The thread that entered has to leave, as ownership belongs to a thread, and the section must
    // be free before it is deleted.
    if (otherGotIt) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(otherGotIt);
  DeleteCriticalSection(&section);
}

TEST(Version, IsWindowsXpUnlessTheRootChoosesAnother) {
  OSVERSIONINFOA info{};
  // The size field tells the call which structure it was given, so it must be set before each
  // call.
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);

  const struct {
    const char* setting;
    DWORD platform, major, minor;
  } cases[] = {{"98", VER_PLATFORM_WIN32_WINDOWS, 4, 10},
               {"nt4", VER_PLATFORM_WIN32_NT, 4, 0},
               {"2000", VER_PLATFORM_WIN32_NT, 5, 0},
               {"ME", VER_PLATFORM_WIN32_WINDOWS, 4, 90}};
  // The setting changes within one process, so every pass also shows that the version is not kept
  // from an earlier answer. "ME" in capitals shows that the value is matched without regard to
  // case.
  for (const auto& c : cases) {
    platform::setRootSetting("os", c.setting);
    OSVERSIONINFOEXA ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    // The extended structure begins with the same members as OSVERSIONINFOA, which is what the
    // cast relies on; its larger size field tells them apart.
    ASSERT_TRUE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&ex)));
    EXPECT_EQ(ex.dwPlatformId, c.platform) << c.setting;
    EXPECT_EQ(ex.dwMajorVersion, c.major) << c.setting;
    EXPECT_EQ(ex.dwMinorVersion, c.minor) << c.setting;
  }
  // The NT line keeps the version out of the high bit of GetVersion.
  platform::setRootSetting("os", "xp");
  EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
  platform::setRootSetting("os", "95");
  EXPECT_NE(GetVersion() & 0x80000000u, 0u);
}

TEST(Version, RejectsAWrongSizeField) {
  OSVERSIONINFOA info{};
  // Neither valid size: OSVERSIONINFOA takes 5 * 4 + 128 = 148 bytes and OSVERSIONINFOEXA takes
  // 156.
  info.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionExA(&info));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_FALSE(GetVersionExA(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(ComputerName, IsUpperCaseAndReportsTheSizeItNeeds) {
  platform::setRootSetting("computername", "officepc-with-a-long-name");
  char name[MAX_COMPUTERNAME_LENGTH + 1];
  // Deliberately smaller than the real buffer. The failing call replaces it with 16, the 15
  // characters plus the NUL, and the second call passes that value back unchanged, as a caller
  // would.
  DWORD size = 4;
  EXPECT_FALSE(GetComputerNameA(name, &size));
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, 16u);
  ASSERT_TRUE(GetComputerNameA(name, &size));
  // The 25 characters of the setting are cut to the first 15 and raised to upper case.
  EXPECT_STREQ(name, "OFFICEPC-WITH-A");
  EXPECT_EQ(size, 15u);
}

TEST(ComputerName, CodePageIsTheRootSettingOr1252) {
  EXPECT_EQ(GetACP(), 1252u);
  platform::setRootSetting("codepage", "932");
  EXPECT_EQ(GetACP(), 932u);
  // Below the range, above it, a number with trailing text, and a negative one. Each falls back to
  // 1252 and not to the 932 set just before.
  for (const char* bad : {"0", "70000", "12x", "-5"}) {
    platform::setRootSetting("codepage", bad);
    EXPECT_EQ(GetACP(), 1252u) << bad;
  }
}

TEST(Environment, FollowsTheSystemSizeRules) {
  ASSERT_TRUE(SetEnvironmentVariableA("PNQT_TEST_VALUE", "abc"));
  char buffer[8];
  // The two answers count differently: too small a buffer gives the size with the NUL (4), success
  // gives the length without it (3).
  EXPECT_EQ(GetEnvironmentVariableA("PNQT_TEST_VALUE", buffer, 2), 4u);  // needed size with NUL
  EXPECT_EQ(GetEnvironmentVariableA("PNQT_TEST_VALUE", buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "abc");
  // A null value removes the variable, after which a read gives 0 and ERROR_ENVVAR_NOT_FOUND.
  ASSERT_TRUE(SetEnvironmentVariableA("PNQT_TEST_VALUE", nullptr));
  EXPECT_EQ(GetEnvironmentVariableA("PNQT_TEST_VALUE", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
}

TEST(Environment, ExpandsDefinedVariablesAndLeavesTheRest) {
  ASSERT_TRUE(SetEnvironmentVariableA("PNQT_EXPAND_DIR", "C:\\Tools"));
  // An empty value still counts as defined, so "[%PNQT_EXPAND_EMPTY%]" becomes "[]", while the
  // undefined name keeps its percent signs.
  ASSERT_TRUE(SetEnvironmentVariableA("PNQT_EXPAND_EMPTY", ""));
  ASSERT_TRUE(SetEnvironmentVariableA("PNQT_EXPAND_UNDEFINED", nullptr));
  struct Case {
    const char* source;
    const char* expanded;
  };
  // In "100%%PNQT_EXPAND_DIR%" the first two percent signs enclose no name, so the first stays as
  // text and the second opens the variable, giving "100%C:\Tools".
  const Case cases[] = {
      {"%PNQT_EXPAND_DIR%\\a.exe", "C:\\Tools\\a.exe"},
      {"\"%pnqt_expand_dir%\\b c.exe\" /x", "\"C:\\Tools\\b c.exe\" /x"},
      {"%PNQT_EXPAND_UNDEFINED%\\x", "%PNQT_EXPAND_UNDEFINED%\\x"},
      {"100%%PNQT_EXPAND_DIR%", "100%C:\\Tools"},
      {"[%PNQT_EXPAND_EMPTY%]", "[]"},
      {"50% off", "50% off"},
      {"%%", "%%"},
      {"", ""},
  };
  for (const auto& each : cases) {
    char buffer[64] = {};
    const DWORD needed = static_cast<DWORD>(std::strlen(each.expanded) + 1);
    // A null buffer of size 0 asks for the size only, and the answer must equal that of the real
    // call below.
    EXPECT_EQ(ExpandEnvironmentStringsA(each.source, nullptr, 0), needed) << each.source;
    EXPECT_EQ(ExpandEnvironmentStringsA(each.source, buffer, sizeof buffer), needed) << each.source;
    EXPECT_STREQ(buffer, each.expanded);
  }
  char small[4] = {'k', 'e', 'p', 't'};
  // "C:\Tools" needs 8 characters and a NUL, so 9 is answered for a buffer of 4, whose old content
  // must stay.
  EXPECT_EQ(ExpandEnvironmentStringsA("%PNQT_EXPAND_DIR%", small, sizeof small), 9u);
  EXPECT_EQ(small[0], 'k');
  EXPECT_EQ(ExpandEnvironmentStringsA(nullptr, small, sizeof small), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The environment belongs to the whole process, so the variables are removed again for later
  // tests.
  SetEnvironmentVariableA("PNQT_EXPAND_DIR", nullptr);
  SetEnvironmentVariableA("PNQT_EXPAND_EMPTY", nullptr);
}

TEST(Root, SettingsAreCaseInsensitiveAndReplaced) {
  EXPECT_EQ(platform::rootSetting("Colour", "none"), "none");
  platform::setRootSetting("Colour", "red");
  // The same name in another case must replace the first line, not add a second one beside it.
  platform::setRootSetting("COLOUR", "blue");
  EXPECT_EQ(platform::rootSetting("colour"), "blue");
}

// Writes the settings file as another program would, behind the back of this
// process's parsed copy.
enum class Write { InPlace, Replace, Remove };

// InPlace truncates and rewrites the same file, Replace renames a new file over it, so the path
// then leads to another inode, and Remove deletes it. A cache of the settings has to notice all
// three.
void writeSettingsFile(const std::string& text, Write how) {
  const std::string path = platform::rootPath() + "/platform.conf";
  if (how == Write::Remove) {
    std::remove(path.c_str());
    return;
  }
  const std::string target = how == Write::Replace ? path + ".new" : path;
  {
    // The inner scope closes the stream, so the text is fully written before the rename below or
    // the caller's next read.
    std::ofstream out(target, std::ios::trunc);
    out << text;
  }
  if (how == Write::Replace) std::rename(target.c_str(), path.c_str());
}

TEST(Root, EveryChangeOfTheSettingsFileIsSeenByTheNextRead) {
  // Each step lands within the same time-stamp granule as the read before
  // it, most with the same size, so only a careful cache sees them all.
  struct Step {
    const char* text;
    Write how;
    const char* expected;  // the value of "mode", "-" when absent
  } const steps[] = {
      {"mode=1\n", Write::InPlace, "1"},   {"mode=2\n", Write::InPlace, "2"},
      {"mode=3\n", Write::Replace, "3"},   {"mode=4\n", Write::Replace, "4"},
      {"mode=5\n", Write::InPlace, "5"},   {"", Write::Remove, "-"},
      {"mode=6\n", Write::InPlace, "6"},   {"Mode = 7\r\nmode=8\n", Write::InPlace, "7"},
      {"other=1\n", Write::InPlace, "-"},  {"", Write::InPlace, "-"},
      {"mode=9", Write::Replace, "9"},
  };
  // The last step of a round is followed by the first of the next, so that change is tested too.
  // "Mode = 7\r\nmode=8\n" must give "7": the first matching line wins, the name ignores case, and
  // the blanks and the CR are not part of the value.
  for (int round = 0; round < 20; ++round) {
    for (const Step& step : steps) {
      writeSettingsFile(step.text, step.how);
      // The read also leaves this process with a parsed copy of the current text, which the next
      // write makes stale.
      EXPECT_EQ(platform::rootSetting("MODE", "-"), step.expected) << "round " << round << " text " << step.text;
    }
  }
}

TEST(Root, ASettingWrittenByAnotherProcessIsSeenAtOnce) {
  for (int round = 0; round < 10; ++round) {
    const std::string value = "v" + std::to_string(round % 2);
    // Expects the value of the round before: round 1 writes "v1" and must first find "v0". It also
    // loads the settings here, so the child's write has an older copy to overtake.
    EXPECT_EQ(platform::rootSetting("shared", "-"), round == 0 ? "-" : "v" + std::to_string((round + 1) % 2));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child changes the file and its own memory only; the parent can learn of the value
      // through the file alone. _exit then ends it without running the test program's exit
      // handlers or flushing its copied output buffers.
      platform::setRootSetting("shared", value);
      ::_exit(0);
    }
    int status = 0;
    // Waiting for the child guarantees that the write is finished before the parent reads.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(platform::rootSetting("shared", "-"), value);
  }
}

TEST(Root, SwitchingTheRootReadsTheNewRootsSettings) {
  const std::string old = platform::rootPath();
  platform::setRootSetting("where", "old");
  EXPECT_EQ(platform::rootSetting("where"), "old");
  platform::setRootPath(old + "/other");
  // A settings copy kept from the old root would answer "old" here.
  EXPECT_EQ(platform::rootSetting("where", "none"), "none");
  platform::setRootPath(old);
  EXPECT_EQ(platform::rootSetting("where"), "old");
}

TEST(Root, SwitchingTheRootStartsAFreshGeneration) {
  const unsigned before = platform::rootGeneration();
  const std::string old = platform::rootPath();
  platform::setRootPath(old + "/nested");
  EXPECT_EQ(platform::rootPath(), old + "/nested");
  EXPECT_NE(platform::rootGeneration(), before);
  char buffer[1024];
  // The switch also shows in PNQT_ROOT, which is how programs started later find the same root.
  ASSERT_GT(GetEnvironmentVariableA("PNQT_ROOT", buffer, sizeof buffer), 0u);
  EXPECT_EQ(std::string(buffer), old + "/nested");
}

TEST(Root, AFolderTheSystemMakesIsPrivateAndOneThatExistedKeepsItsMode) {
  const std::string old = platform::rootPath();
  const std::string made = old + "/made", shared = old + "/shared";
  ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
  // The umask may take bits from the mode given to mkdir, so chmod sets it exactly. `made` is left
  // for the layer to create.
  ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
  struct Case {
    std::string root;
    mode_t mode;
  };
  for (const Case& c : {Case{made, 0700}, Case{shared, 0755}}) {
    platform::setRootPath(c.root);
    // This call must come before the stat, since a missing root is created on first use.
    EXPECT_EQ(platform::rootPath(), c.root);
    struct stat info{};
    ASSERT_EQ(::stat(c.root.c_str(), &info), 0);
    // The mask keeps the permission, set-id and sticky bits and drops the file type.
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.root;
  }
  platform::setRootPath(old);
}

TEST(Root, ARootOwnedByAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  const std::string old = platform::rootPath();
  const std::string foreign = old + "/foreign";
  ASSERT_EQ(::mkdir(foreign.c_str(), 0777), 0);
  ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
  // The statement runs in a child process, so this process keeps its root. If the folder were
  // accepted, the child would reach _exit(0) and fail the check for EXIT_FAILURE; the last
  // argument is matched against its stderr.
  EXPECT_EXIT(
      {
        platform::setRootPath(foreign);
        platform::rootPath();
        ::_exit(0);
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "belongs to another user");
}

// A root another user could write into, with one entry of the system's
// planted in it.
struct Planted {
  const char* entry;
  bool folder;
  uid_t owner;  // 0: this process's user
  gid_t group;  // 0: this process's group
  mode_t mode;
  const char* refusal;  // nullptr: the root is taken
};

// Returns void because the ASSERT macros leave a function with a plain return.
void plant(const std::string& root, const Planted& p) {
  const std::string path = root + "/" + p.entry;
  if (p.folder)
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
  else
    ASSERT_TRUE(std::ofstream(path) << "planted") << path;
  ASSERT_EQ(::chown(path.c_str(), p.owner ? p.owner : ::geteuid(), p.group ? p.group : ::getegid()), 0) << path;
  // The mode comes last: creation is subject to the umask, and a change of owner can clear mode
  // bits.
  ASSERT_EQ(::chmod(path.c_str(), p.mode), 0) << path;
}

TEST(Root, ARootWhoseSystemFilesAnotherUserCanChangeIsRefusedAndOneOfItsOwnUserIsTaken) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  constexpr uid_t kNobody = 65534;
  const std::string old = platform::rootPath();
  // Ownership is judged before the mode: entries that are both foreign and writable expect the
  // owner message. Group write is refused only for a foreign group, so platform.conf with 0664 is
  // refused under kNobody and taken under the process's own group. The sticky bit excuses the root
  // but not a folder inside it, as "kernel" with 01777 shows.
  const Planted cases[] = {
      {"registry.db", false, kNobody, kNobody, 0644, "registry.db belongs to another user"},
      {"registry.db-wal", false, kNobody, kNobody, 0666, "registry.db-wal belongs to another user"},
      {"registry.db-shm", false, 0, 0, 0666, "registry.db-shm is writable by other users"},
      {"platform.conf", false, kNobody, kNobody, 0644, "platform.conf belongs to another user"},
      {"platform.conf", false, 0, 0, 0646, "platform.conf is writable by other users"},
      {"platform.conf", false, 0, kNobody, 0664, "platform.conf is writable by other users"},
      {"com", true, kNobody, kNobody, 0777, "com belongs to another user"},
      {"com", true, 0, 0, 0777, "com is writable by other users"},
      {"services", true, kNobody, kNobody, 0700, "services belongs to another user"},
      {"kernel", true, 0, 0, 01777, "kernel is writable by other users"},
      {"drive_c", true, kNobody, kNobody, 0755, "drive_c belongs to another user"},
      // What the system and a user with a usual umask make.
      {"registry.db", false, 0, 0, 0644, nullptr},
      {"platform.conf", false, 0, 0, 0664, nullptr},
      {"com", true, 0, 0, 0700, nullptr},
      {"drive_c", true, 0, 0, 0775, nullptr},
      // Not the system's.
      {"notes.txt", false, kNobody, kNobody, 0666, nullptr},
  };
  int index = 0;
  for (const Planted& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(index));
    // A new folder for each case, so that an entry planted earlier cannot cause the refusal.
    const std::string shared = old + "/shared" + std::to_string(index++);
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    // Others may write into this root, but the sticky bit makes that acceptable, so a refusal can
    // come only from the planted entry.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    plant(shared, c);
    if (c.refusal) {
      EXPECT_EXIT(
          {
            platform::setRootPath(shared);
            platform::rootPath();
            ::_exit(0);
          },
          ::testing::ExitedWithCode(EXIT_FAILURE), c.refusal);
    } else {
      // An accepted root can be tried in this process, which must then go back to the old one.
      platform::setRootPath(shared);
      EXPECT_EQ(platform::rootPath(), shared);
      platform::setRootPath(old);
    }
  }
}

TEST(Root, ARootOthersCanWriteIntoIsRefusedWithoutTheStickyBit) {
  const std::string old = platform::rootPath();
  struct Case {
    mode_t mode;
    bool taken;
  };
  int index = 0;
  // What decides is the write bit for others (0002) without the sticky bit (01000): 0777 and 0757
  // are refused, 01777 passes, and 0775 gives write access only to the group. With the sticky bit,
  // users cannot remove or rename entries they do not own.
  for (const Case& c : {Case{0777, false}, Case{0757, false}, Case{01777, true}, Case{0755, true}, Case{0775, true}}) {
    const std::string root = old + "/root" + std::to_string(index++);
    SCOPED_TRACE(root);
    ASSERT_EQ(::mkdir(root.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(root.c_str(), c.mode), 0);
    if (c.taken) {
      platform::setRootPath(root);
      EXPECT_EQ(platform::rootPath(), root);
      platform::setRootPath(old);
    } else {
      EXPECT_EXIT(
          {
            platform::setRootPath(root);
            platform::rootPath();
            ::_exit(0);
          },
          ::testing::ExitedWithCode(EXIT_FAILURE), "is writable by other users and has no sticky bit");
    }
  }
}

}  // namespace

namespace {

// The listening half of the root's local channels: open to this user only,
// a second listener at the same path refused, an address too long refused.
TEST(LocalSocket, AListenerIsThisUsersOnlyAndTakesConnectsUntilClosed) {
  const std::string folder = platform::rootPath() + "/sockets";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string path = folder + "/channel";
  platform::ScopedFd listener(platform::listenLocalSocket(path, 4));
  ASSERT_TRUE(listener);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // On Linux, connecting to a Unix socket needs write permission on its file, so 0600 keeps other
  // ordinary users out.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  platform::ScopedFd client(platform::connectLocalSocket(path));
  EXPECT_TRUE(client);
  // The first listener is still open, so its path is taken; errno has to be read before another
  // call can change it.
  EXPECT_EQ(platform::listenLocalSocket(path, 4), -1);
  EXPECT_EQ(errno, EADDRINUSE);
  // A Unix socket address holds a path of 108 bytes on Linux, so 200 characters for the name alone
  // cannot fit.
  EXPECT_EQ(platform::listenLocalSocket(folder + "/" + std::string(200, 'n'), 4), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
  listener.reset();
  client.reset();
  ::unlink(path.c_str());
  // Closing a Unix socket leaves its file behind. Only after the unlink is the answer ENOENT; a
  // leftover file without a listener would refuse the connection instead.
  EXPECT_EQ(platform::connectLocalSocket(path), -1);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace

TEST(Utf8FromUtf16, EachLengthOfSequenceAndSurrogatesPairedOrAlone) {
  const struct {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"", ""},
      {u"Scan", "Scan"},
      {u"\u00e9", "\xc3\xa9"},
      {u"\u20ac", "\xe2\x82\xac"},
      {u"\U0001F4F7", "\xf0\x9f\x93\xb7"},  // a pair makes one code point
      {std::u16string(1, char16_t{0xD83D}) + u"x", "\xed\xa0\xbdx"},  // a lone high surrogate stands as itself
  };
  // The pair D83D DCF7 gives 0x10000 + (0x3D << 10) + 0xF7 = 0x1F4F7, four bytes. Alone, D83D is
  // encoded like any three-byte value, ED A0 BD, and the "x" after it is kept.
  for (const auto& each : cases) EXPECT_EQ(platform::utf8FromUtf16(each.in), each.out);
}

namespace {

TEST(MulDiv, ScalesThroughSixtyFourBitsAndRoundsHalfAwayFromZero) {
  const struct {
    int number, numerator, denominator, result;
  } cases[] = {
      {9, 96, 72, 12},
      {7, 3, 2, 11},
      {-7, 3, 2, -11},
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {5, 1, -2, -3},
      {1, 1, 3, 0},
      {2, 1, 3, 1},
      {1, 1, 0, -1},
      {0x40000000, 4, 2, -1},
      {0x40000000, 0x40, 0x40, 0x40000000},
  };
  // Ties move away from zero: 7 * 3 / 2 = 10.5 gives 11, and 5 / -2 = -2.5 gives -3. 0x40000000 *
  // 4 / 2 is 2^31, one more than int holds, hence -1; with 0x40 over 0x40 the product of 2^36
  // overflows 32 bits but the result fits.
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << " " << c.numerator << " " << c.denominator;
}

}  // namespace
