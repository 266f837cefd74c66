#include "platform/kernel/kernel.h"
#include "platform/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kBound = 10000;

std::vector<PROCESSENTRY32> snapshot() {
  std::vector<PROCESSENTRY32> processes;
  HANDLE handle = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  EXPECT_NE(handle, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(handle, &entry); more; more = Process32Next(handle, &entry))
    processes.push_back(entry);
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  CloseHandle(handle);
  return processes;
}

const PROCESSENTRY32* findProcess(const std::vector<PROCESSENTRY32>& processes, DWORD pid) {
  for (const auto& process : processes)
    if (process.th32ProcessID == pid) return &process;
  return nullptr;
}

// A peer that waits for an event, started under the name given.
struct WaitingPeer {
  HANDLE quit = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  PROCESS_INFORMATION process{};
  std::string name;

  WaitingPeer(const char* application, std::string commandLine, std::string eventName) {
    HANDLE named = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    CloseHandle(quit);
    quit = named;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    commandLine += " wait-event " + eventName + " " + std::to_string(kBound);
    EXPECT_TRUE(CreateProcessA(application, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
  }
  ~WaitingPeer() {
    SetEvent(quit);
    WaitForSingleObject(process.hProcess, kBound);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(quit);
  }
};

TEST(KernelToolhelp, RunningProgramsOfTheRootAreListedByTheNameTheyWereStartedUnder) {
  ASSERT_TRUE(platform::registerProgram("pnqtwatch.exe", platform::programFolder() + "/kernel_test_peer"));
  WaitingPeer plain(nullptr, "kernel_test_peer", "toolhelp-plain");
  WaitingPeer double_(nullptr, R"(C:\WINDOWS\PNQTWATCH.EXE)", "toolhelp-double");
  WaitingPeer named("kernel_test_peer.exe", "anything", "toolhelp-named");
  const auto processes = snapshot();
  const struct {
    const WaitingPeer& peer;
    const char* image;
  } cases[] = {{plain, "kernel_test_peer.exe"}, {double_, "PNQTWATCH.EXE"}, {named, "kernel_test_peer.exe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    const PROCESSENTRY32* found = findProcess(processes, c.peer.process.dwProcessId);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->szExeFile, c.image);
    EXPECT_EQ(found->th32ParentProcessID, GetCurrentProcessId());
    EXPECT_GE(found->cntThreads, 1u);
  }
}

TEST(KernelToolhelp, AnEndedProgramIsNoLongerListed) {
  DWORD pid = 0;
  {
    WaitingPeer peer(nullptr, "kernel_test_peer", "toolhelp-ending");
    pid = peer.process.dwProcessId;
    ASSERT_NE(findProcess(snapshot(), pid), nullptr);
  }
  EXPECT_EQ(findProcess(snapshot(), pid), nullptr);
}

TEST(KernelToolhelp, AProgramOfATestsRootEndsWithTheRoot) {
  std::optional<WaitingPeer> peer;
  {
    platform::testing::TempRoot root;
    peer.emplace(nullptr, "kernel_test_peer", "toolhelp-root");
    ASSERT_NE(findProcess(snapshot(), peer->process.dwProcessId), nullptr);
  }
  // Killed as the root went, long before its own bound.
  ASSERT_EQ(WaitForSingleObject(peer->process.hProcess, kBound), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(peer->process.hProcess, &code));
  EXPECT_EQ(code, 128u + 9u);
}

TEST(KernelToolhelp, OnlyProcessSnapshotsAreSupportedAndEntriesMustBeSized) {
  EXPECT_EQ(CreateToolhelp32Snapshot(0x8, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  HANDLE handle = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry{};
  entry.dwSize = 12;
  EXPECT_FALSE(Process32First(handle, &entry));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  CloseHandle(handle);
}

}  // namespace
