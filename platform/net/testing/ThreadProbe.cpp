#include "platform/net/testing/ThreadProbe.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace platform::net::testing {
namespace {

// "S" (sleeping) from the thread's stat line; the state follows the name in
// parentheses.
bool sleeping(const std::string& task) {
  std::ifstream stat(task + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

// The first field of the syscall file is the call's number while the
// thread is in one, "running" or -1 otherwise.
bool inCall(const std::string& task) {
  std::ifstream syscall(task + "/syscall");
  std::string first;
  syscall >> first;
  return !first.empty() && first[0] >= '0' && first[0] <= '9';
}

}  // namespace

bool awaitBlockedInCall(unsigned long threadId, int timeoutMs) {
  const std::string task = "/proc/self/task/" + std::to_string(threadId);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (sleeping(task) && inCall(task)) return true;
    std::this_thread::yield();
  }
  return false;
}

}  // namespace platform::net::testing
