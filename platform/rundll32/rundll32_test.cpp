// rundll32 started as its own process: the entry called with the rest of
// the line, and every refusal (no library, no entry, a library named with
// a folder, one only in the current folder) recorded with its exit code.
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines(const std::string& name) {
  std::ifstream log(platform::rootPath() + "/rundll32/" + name);
  std::vector<std::string> result;
  for (std::string line; std::getline(log, line);) result.push_back(line);
  return result;
}

// Runs the command line to its end in `folder` (a Windows path, or null);
// answers the exit code.
DWORD run(std::string line, const char* folder = nullptr) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &info))
    return 0xDEADu;
  DWORD code = 0xBEEFu;
  if (WaitForSingleObject(info.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  return code;
}

TEST(Rundll32Test, CallsTheEntryWithItsWindowItsLibraryAndTheRestOfTheLine) {
  EXPECT_EQ(run("rundll32.exe PNQTrunt.dll,TestEntry 12  \"a b\""), 0u);
  EXPECT_EQ(lines("entry.log"), std::vector<std::string>{"1 1 10 12  \"a b\""});
  EXPECT_EQ(lines("calls.log"), std::vector<std::string>{"called\tPNQTrunt.dll\tTestEntry\t12  \"a b\""});
  // No rest: an empty text, not a missing one.
  EXPECT_EQ(run("rundll32 pnqtrunt,TestEntry"), 0u);
  EXPECT_EQ(lines("entry.log").back(), "1 1 10 ");
}

TEST(Rundll32Test, ARootThatAsksForRecordsOnlyRecordsTheCall) {
  platform::setRootSetting("rundll32", "record");
  EXPECT_EQ(run("rundll32.exe PNQTrunt.dll,TestEntry 12"), 0u);
  EXPECT_EQ(lines("calls.log"), std::vector<std::string>{"recorded\tPNQTrunt.dll\tTestEntry\t12"});
  EXPECT_TRUE(lines("entry.log").empty());
  platform::setRootSetting("rundll32", "");
  EXPECT_EQ(run("rundll32.exe PNQTrunt.dll,TestEntry 13"), 0u);
  EXPECT_EQ(lines("entry.log").size(), 1u);
}

TEST(Rundll32Test, WhatCannotBeRunIsRecordedAndEndsWithItsError) {
  struct Case {
    const char* line;
    DWORD code;
    const char* recorded;
  };
  const Case cases[] = {
      {"rundll32 Missing.dll,TestEntry 1", ERROR_MOD_NOT_FOUND, "no library\tMissing.dll\tTestEntry\t1"},
      {"rundll32 PNQTrunt.dll,NoSuchEntry 2", ERROR_PROC_NOT_FOUND, "no entry\tPNQTrunt.dll\tNoSuchEntry\t2"},
      {"rundll32 ..\\PNQTrunt.dll,TestEntry 3", ERROR_INVALID_NAME, "refused library\t..\\PNQTrunt.dll\tTestEntry\t3"},
      {"rundll32 C:\\Docs\\PNQTrunt.dll,TestEntry", ERROR_INVALID_NAME,
       "refused library\tC:\\Docs\\PNQTrunt.dll\tTestEntry\t"},
      {"rundll32 \"Program Files\\PNQTrunt.dll\",TestEntry", ERROR_INVALID_NAME,
       "refused library\tProgram Files\\PNQTrunt.dll\tTestEntry\t"},
      {"rundll32 ..dll,TestEntry", ERROR_INVALID_NAME, "refused library\t..dll\tTestEntry\t"},
      {"rundll32 PNQTrunt.dll TestEntry", ERROR_INVALID_PARAMETER, "bad command line\tPNQTrunt.dll\t\tTestEntry"},
      {"rundll32 PNQTrunt.dll,", ERROR_INVALID_PARAMETER, "bad command line\tPNQTrunt.dll\t\t"},
      {"rundll32", ERROR_INVALID_PARAMETER, "bad command line\t\t\t"},
  };
  std::size_t count = 0;
  for (const auto& each : cases) {
    EXPECT_EQ(run(each.line), each.code) << each.line;
    const auto recorded = lines("calls.log");
    ASSERT_EQ(recorded.size(), ++count) << each.line;
    EXPECT_EQ(recorded.back(), each.recorded);
  }
  EXPECT_TRUE(lines("entry.log").empty());
}

TEST(Rundll32Test, ALibraryOnlyInTheCurrentFolderIsNotLoaded) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Docs", nullptr));
  std::string library;
  ASSERT_EQ(platform::toWindowsPath(platform::programFolder() + "/PNQTrunt.so", library), 0u);
  ASSERT_TRUE(CopyFileA(library.c_str(), "C:\\Docs\\Beside.so", FALSE));
  EXPECT_EQ(run("rundll32 Beside.dll,TestEntry 4", "C:\\Docs"), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(lines("calls.log"), std::vector<std::string>{"no library\tBeside.dll\tTestEntry\t4"});
  EXPECT_TRUE(lines("entry.log").empty());
}

}  // namespace
