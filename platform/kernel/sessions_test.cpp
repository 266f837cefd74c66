// Terminal sessions: the console session and each process's session as the
// root's settings and the processes' environments give them, also through
// "kernel32" looked up by name as programs do.
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SessionsTest, TheConsoleSessionIsTheRootsSetting) {
  // The texts "-1", "12x" and "99999999999" (above the DWORD maximum of 4294967295) are not taken
  // as numbers and give session 0, while "none" gives 0xFFFFFFFF, the Win32 answer for no console
  // session.
  struct Case {
    const char* setting;
    DWORD session;
  };
  const Case cases[] = {{"", 0}, {"1", 1}, {"2", 2}, {"none", 0xFFFFFFFFu}, {"-1", 0}, {"12x", 0}, {"99999999999", 0}};
  for (const auto& each : cases) {
    // The setting changes before each call, so an answer kept from an earlier row would fail the
    // next one.
    platform::setRootSetting("consolesession", each.setting);
    EXPECT_EQ(WTSGetActiveConsoleSessionId(), each.session) << each.setting;
  }
}

// Owns a started peer and its stop event. The destructor also runs when a failed ASSERT leaves the
// test early, so the peer is told to stop before its handles go.
struct Peer {
  PROCESS_INFORMATION info{};
  HANDLE stop = nullptr;
  ~Peer() {
    if (stop) SetEvent(stop);
    if (info.hProcess) {
      WaitForSingleObject(info.hProcess, 10000);
      CloseHandle(info.hProcess);
      CloseHandle(info.hThread);
    }
    // Closed only after the wait: the peer opens the event by name, and a name lasts only while
    // some handle to it is open.
    if (stop) CloseHandle(stop);
  }
};

// A peer that waits for its stop event, in the session `session` names
// (nothing: the root's).
void startIn(const char* session, const std::string& stopName, Peer& peer) {
  // Created before the process starts, since the peer only opens the event. Manual reset keeps a
  // stop that is set before the peer waits.
  peer.stop = CreateEventA(nullptr, TRUE, FALSE, stopName.c_str());
  std::string block;
  if (session) block = std::string("PNQT_SESSION=") + session + '\0';
  // Each variable ends in a NUL and one more NUL ends the block: for session 2 it is
  // PNQT_SESSION=2, NUL, PNQT_TEST_VALUE=1, NUL, NUL.
  block += std::string("PNQT_TEST_VALUE=1") + '\0' + '\0';
  // The quotes keep a stop name with spaces as one argument.
  std::string line = "kernel_test_peer wait-event \"" + stopName + "\" 30000";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // A failed ASSERT_TRUE returns from this helper only; the calling test goes on.
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, block.data(), nullptr, &startup,
                             &peer.info));
}

using ConsoleSession = DWORD (*)();
using SessionOfProcess = BOOL (*)(DWORD, DWORD*);

TEST(SessionsTest, TwoUsersAtOneConsoleThroughKernel32ByName) {
  // A session in this process's own environment would override the root's setting that the checks
  // below rely on.
  ASSERT_EQ(std::getenv("PNQT_SESSION"), nullptr);
  HMODULE kernel32 = LoadLibraryA("kernel32.dll");
  ASSERT_NE(kernel32, nullptr) << GetLastError();
  auto console = reinterpret_cast<ConsoleSession>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel32, "WTSGetActiveConsoleSessionId")));
  auto sessionOf = reinterpret_cast<SessionOfProcess>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel32, "ProcessIdToSessionId")));
  ASSERT_NE(console, nullptr);
  ASSERT_NE(sessionOf, nullptr);
  EXPECT_EQ(GetProcAddress(kernel32, "GetProcessId"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

  platform::setRootSetting("session", "1");
  Peer first;
  Peer second;
  Peer unnamed;
  startIn("1", "first user stop", first);
  startIn("2", "second user stop", second);
  startIn(nullptr, "root session stop", unnamed);

  // No session here is 77, so a call that succeeds without writing its result is noticed.
  DWORD session = 77;
  ASSERT_TRUE(sessionOf(first.info.dwProcessId, &session));
  EXPECT_EQ(session, 1u);
  ASSERT_TRUE(sessionOf(second.info.dwProcessId, &session));
  EXPECT_EQ(session, 2u);
  ASSERT_TRUE(sessionOf(unnamed.info.dwProcessId, &session));
  EXPECT_EQ(session, 1u);
  ASSERT_TRUE(sessionOf(GetCurrentProcessId(), &session));
  EXPECT_EQ(session, 1u);

  // The console goes over to the second user and back.
  platform::setRootSetting("consolesession", "2");
  EXPECT_EQ(console(), 2u);
  platform::setRootSetting("consolesession", "1");
  EXPECT_EQ(console(), 1u);
  EXPECT_TRUE(FreeLibrary(kernel32));
}

TEST(SessionsTest, AProcessOutsideTheRootHasNoSessionHere) {
  DWORD session = 77;
  SetLastError(0);
  EXPECT_FALSE(ProcessIdToSessionId(1, &session));  // init: no process of the root
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(ProcessIdToSessionId(0, &session));
  EXPECT_FALSE(ProcessIdToSessionId(GetCurrentProcessId(), nullptr));
  // None of the three failed calls may touch the output.
  EXPECT_EQ(session, 77u);
}

}  // namespace
