// A virtual X display for the presenter's tests: starts Xvfb on a display
// number it picks itself (-displayfd), waits until the server says it is
// ready and a client reaches it, and stops it at the end.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

namespace platform::user::testing {

class Xvfb {
 public:
  // Starts the server; `width` x `height` at depth 24. failure() tells why
  // when it did not come up within `milliseconds`.
  Xvfb(int width, int height, int milliseconds = 30000);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ready() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  // One server, up to its first client: the failure, empty when it serves.
  std::string start(int width, int height, std::chrono::steady_clock::time_point deadline);
  void stop();

  pid_t pid_ = -1;
  std::string display_;
  std::string failure_;
};

}  // namespace platform::user::testing
