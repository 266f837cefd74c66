// The utility window's status poll held still for a test: on the host's
// thread each message of the poll's timer is taken as WM_NULL, so that no
// status query comes from the real clock (a loaded machine lets ten
// seconds pass inside one case). A test that wants a poll lets one fall
// due.
#pragma once

#include "platform/user/user.h"
#include "ui/testing/HostDouble.h"

namespace utility_testing {

class HeldStatusPoll {
 public:
  explicit HeldStatusPoll(ui::testing::HostDouble& host);
  ~HeldStatusPoll();
  HeldStatusPoll(const HeldStatusPoll&) = delete;
  HeldStatusPoll& operator=(const HeldStatusPoll&) = delete;

  bool holding() const { return hook_ != nullptr; }
  // The window's poll falls due once, now.
  void fallDue(HWND window);

  // The window's timer of the poll.
  static constexpr UINT_PTR kTimer = 20;

 private:
  ui::testing::HostDouble& host_;
  HHOOK hook_ = nullptr;
};

}  // namespace utility_testing
