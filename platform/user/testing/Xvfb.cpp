#include "platform/user/testing/Xvfb.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include <xcb/xcb.h>

extern char** environ;

namespace platform::user::testing {
namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

Xvfb::Xvfb(int width, int height, int milliseconds) {
  // A server that announced its display but that no client reaches is
  // stopped and another one started, while there is time.
  constexpr int kStarts = 3;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (int attempt = 0; attempt < kStarts; ++attempt) {
    failure_ = start(width, height, deadline);
    if (failure_.empty() || pid_ <= 0 || millisecondsLeft(deadline) == 0) return;
    stop();
    display_.clear();
  }
}

std::string Xvfb::start(int width, int height, Clock::time_point deadline) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
  // The server writes its display number to this descriptor once it
  // listens; only the child's copy stays open across exec.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> words = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(ready[0]);
    return std::string("Xvfb: ") + std::strerror(spawned);
  }
  std::string number;
  std::string failure;
  for (;;) {
    pollfd wait{ready[0], POLLIN, 0};
    const int left = millisecondsLeft(deadline);
    if (left == 0 || poll(&wait, 1, left) <= 0) {
      failure = "Xvfb did not say its display in time";
      break;
    }
    char buffer[32];
    const ssize_t got = read(ready[0], buffer, sizeof buffer);
    if (got <= 0) {
      failure = "Xvfb ended before it was ready";
      break;
    }
    number.append(buffer, static_cast<std::size_t>(got));
    if (number.find('\n') != std::string::npos) break;
  }
  close(ready[0]);
  if (!failure.empty()) return failure;
  number.erase(number.find('\n'));
  display_ = ":" + number;
  // The number comes once the server listens. What counts is that a client
  // reaches it as the tests' programs do (xcb: the abstract socket, then the
  // file in /tmp/.X11-unix), not that the file is there.
  xcb_connection_t* probe = xcb_connect(display_.c_str(), nullptr);
  const bool reached = xcb_connection_has_error(probe) == 0;
  xcb_disconnect(probe);
  return reached ? std::string() : "no connection to display " + display_;
}

Xvfb::~Xvfb() { stop(); }

void Xvfb::stop() {
  if (pid_ <= 0) return;
  // Bounded: a server that ignores the request to end is killed.
  const int process = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  kill(pid_, SIGTERM);
  if (process >= 0) {
    pollfd wait{process, POLLIN, 0};
    if (poll(&wait, 1, 10000) <= 0) kill(pid_, SIGKILL);
    close(process);
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace platform::user::testing
