// The ping program, started as the system starts it.
#include "platform/kernel/kernel.h"
#include "platform/net/testing/NetNamespace.h"
#include "platform/testing/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using platform::net::testing::NetNamespace;
using Clock = std::chrono::steady_clock;

// exitCode starts at 0, which is also ping's code for an answer, so it means something only once
// started and ended have both been checked.
struct PingRun {
  bool started = false;
  bool ended = false;
  DWORD exitCode = 0;
  long long milliseconds = 0;
};

// CreateProcessA as the system's pinger calls it: no application name,
// detached, a zeroed start-up record; then a bounded wait for the end.
PingRun ping(const std::string& commandLine, DWORD waitMs = 10000) {
  PingRun run;
  // CreateProcessA takes a writable command line, so the const argument is copied first.
  std::string line = commandLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const auto start = Clock::now();
  run.started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                               &startup, &process);
  if (!run.started) return run;
  // A timeout leaves ended false. The process is not stopped then: closing its handles below only
  // gives up this side's hold on it.
  run.ended = WaitForSingleObject(process.hProcess, waitMs) == WAIT_OBJECT_0;
  run.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

TEST(Ping, LoopbackAnswersAtOnce) {
  // Even without an answer ping would give up after 8000 ms, inside the helper's 10000 ms, so a
  // failure shows as exit code 1 rather than as a run that never ended.
  const PingRun run = ping("ping -w 8000 -n 1 127.0.0.1");
  ASSERT_TRUE(run.started) << GetLastError();
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
}

TEST(Ping, ASilentAddressEndsWithOneAfterTheWait) {
  NetNamespace network({{"t0", "10.1.0.1/24"}});
  PNQT_REQUIRE_NAMESPACE(network);
  const PingRun run = ping("ping -w 300 -n 1 10.1.0.77");
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 1u);
  // Only a lower bound is checked. The clock starts before the process is created, so start-up
  // time counts too.
  EXPECT_GE(run.milliseconds, 300);
  // The namespace's own address answers.
  const PingRun own = ping("ping -w 2000 -n 1 10.1.0.1");
  ASSERT_TRUE(own.ended);
  EXPECT_EQ(own.exitCode, 0u);
}

// The usage cases fail while arguments are parsed, before a socket is opened: "-n 0" is refused
// because a number must be above zero. The host name passes parsing but is no IPv4 text, so it
// ends with 1 without any wait.
TEST(Ping, CommandLinesItCannotReadEndWithTwoAndAnUnknownHostWithOne) {
  const struct {
    const char* line;
    DWORD exitCode;
  } cases[] = {
      {"ping", 2},
      {"ping -w", 2},
      {"ping -w abc 127.0.0.1", 2},
      {"ping -x 127.0.0.1", 2},
      {"ping -n 0 127.0.0.1", 2},
      {"ping 127.0.0.1 127.0.0.2", 2},
      {"ping -n 1 no.such.name", 1},
  };
  for (const auto& c : cases) {
    const PingRun run = ping(c.line);
    ASSERT_TRUE(run.started) << c.line;
    ASSERT_TRUE(run.ended) << c.line;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.line;
  }
}

// Usage errors go to the error stream, while the requested help and the unknown host message go to
// standard output.
TEST(Ping, SaysItsUsageOnHelpAndWhyItRefusesACommandLine) {
  using platform::testing::CommandCase;
  const CommandCase cases[] = {
      {"ping", {"--help"}, 0, CommandCase::kOut, "Usage: ping"},
      {"ping", {"-x", "127.0.0.1"}, 2, CommandCase::kErr, "ping: unknown option -x\nUsage: ping"},
      {"ping", {"-n", "0", "127.0.0.1"}, 2, CommandCase::kErr, "ping: not a positive number: 0\nUsage: ping"},
      {"ping", {"127.0.0.1", "127.0.0.2"}, 2, CommandCase::kErr, "more than one address: 127.0.0.2"},
      {"ping", {"-w"}, 2, CommandCase::kErr, "ping: no value for -w"},
      {"ping", {"-n", "1", "no.such.name"}, 1, CommandCase::kOut, "could not find host no.such.name"},
  };
  for (const CommandCase& item : cases) platform::testing::expectCommand(item);
}

}  // namespace
