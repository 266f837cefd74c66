#include "platform/testing/ProgramRun.h"

#include "platform/testing/TempRoot.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace platform::testing {

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments, int boundMs) {
  ProgramRun run;
  const std::string path = program.front() == '/' ? program : programFolder() + "/" + program;
  std::vector<std::string> all{path};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (spawned) {
    // Both streams are read to their ends. A program that outlives the bound
    // is killed and its streams are left (a child of it may hold them).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) {
        run.timedOut = true;
        kill(pid, SIGKILL);
        break;
      }
      const int ready = poll(fds, 2, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) break;
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
        if (got > 0) {
          texts[i]->append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
          fds[i].fd = -1;
          --open;
        }
      }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  }
  close(out[0]);
  close(err[0]);
  return run;
}

void expectCommand(const CommandCase& item) {
  std::string line = item.program;
  for (const auto& argument : item.arguments) line += " " + argument;
  SCOPED_TRACE(line);
  const ProgramRun run = runProgram(item.program, item.arguments);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, item.exitCode);
  const std::string& said = item.stream == CommandCase::kOut ? run.out : run.err;
  const std::string& quiet = item.stream == CommandCase::kOut ? run.err : run.out;
  EXPECT_NE(said.find(item.says), std::string::npos) << said;
  EXPECT_EQ(quiet, "");
}

}  // namespace platform::testing
