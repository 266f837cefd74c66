// The demo driver as a person and its script meet it: what it says, and
// that no process it started outlives it when its script is killed.
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/ProgramRun.h"
#include "platform/testing/TempRoot.h"
#include "sim/Script.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using platform::testing::CommandCase;

TEST(DemoProgram, AnswersHelpAndRefusesWhatItDoesNotKnowWithItsUsage) {
  const CommandCase cases[] = {
      {"pnqtdemo", {"--help"}, 0, CommandCase::kOut, "usage: pnqtdemo"},
      {"pnqtdemo",
       {"--no-such-option"},
       2,
       CommandCase::kErr,
       "unknown option \"--no-such-option\"\nusage: pnqtdemo"},
      {"pnqtdemo", {"--control"}, 2, CommandCase::kErr, "no value for \"--control\""},
      {"pnqtdemo", {"--install", "--scan"}, 2, CommandCase::kErr, "one step only, not \"--scan\""},
  };
  for (const CommandCase& item : cases) platform::testing::expectCommand(item);
}

// The process group of a process (0 when it is gone).
pid_t groupOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // After the command's closing parenthesis: state, parent, group.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  char state = 0;
  pid_t parent = 0, group = 0;
  rest >> state >> parent >> group;
  return group;
}

std::set<pid_t> membersOfGroup(pid_t group) {
  std::set<pid_t> members;
  DIR* proc = opendir("/proc");
  if (!proc) return members;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid > 0 && groupOf(pid) == group) members.insert(pid);
  }
  closedir(proc);
  return members;
}

std::set<pid_t> childrenOf(pid_t pid) {
  std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::set<pid_t> children;
  for (pid_t child; list >> child;) children.insert(child);
  return children;
}

// Whether the process ends within the bound, watched through a pidfd.
bool endsWithin(pid_t pid, int milliseconds) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  pollfd ended{fd, POLLIN, 0};
  const bool done = poll(&ended, 1, milliseconds) == 1;
  close(fd);
  return done;
}

// scripts/demo's shape: a shell that starts the simulator and the driver
// and waits. Killed mid-print, as a person's kill or a closed terminal
// would, it leaves none of them, nor a process the driver started (the
// spooler and the server's service among them).
TEST(DemoProgram, AKilledDemoLeavesNoProcessBehind) {
  const std::string bin = platform::testing::programFolder();
  platform::ScopedHandle ready(CreateEventA(nullptr, TRUE, FALSE, "kill-ready"));
  ASSERT_TRUE(ready);
  const std::string script = "\"" + bin +
                             "/pnqtsim\" --control kill --ready kill-ready -c 'config serial KILL00001' & \"" + bin +
                             "/pnqtdemo\" --control kill --ready kill-ready & wait";
  const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t shell = -1;
  ASSERT_EQ(posix_spawn(&shell, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  ASSERT_EQ(WaitForSingleObject(ready.get(), 30000), WAIT_OBJECT_0);
  sim::ControlClient simulator;
  ASSERT_TRUE(simulator.connect("kill"));
  // The print step has begun: the spooler and the service run.
  EXPECT_EQ(simulator.command("wait print-size 1 90000", 100000), "ok");
  const DWORD spooler = platform::spooler::spoolerProcessId();
  EXPECT_NE(spooler, 0u);

  const std::set<pid_t> started = childrenOf(shell);
  ASSERT_EQ(started.size(), 2u);
  std::set<pid_t> watched = started;
  for (pid_t child : started) {
    if (groupOf(child) != child) continue;  // the simulator stays in the shell's group
    const std::set<pid_t> group = membersOfGroup(child);
    watched.insert(group.begin(), group.end());
  }
  EXPECT_GT(watched.size(), 3u) << "the driver's group holds the processes it started";
  EXPECT_EQ(watched.count(static_cast<pid_t>(spooler)), 1u) << "the spooler is in the driver's group";

  ASSERT_EQ(kill(shell, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(shell, &status, 0), shell);
  for (pid_t pid : watched) EXPECT_TRUE(endsWithin(pid, 30000)) << "process " << pid << " outlived the demo";
}

}  // namespace
