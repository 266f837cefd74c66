// A legacy client's window for tests: made on a thread of its own with a
// message loop, it records every message in the legacy range (1524 to
// 1600) that reaches it, and lets a test wait, bounded, for them.
#pragma once

#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace legacy::testing {

struct PostedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const PostedMessage&) const = default;
};

class MessageWindow {
 public:
  MessageWindow();
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND window() const { return window_; }
  // Destroys the window on its own thread; its handle stays invalid.
  void destroy();
  // Waits until `condition` holds for the messages received, at most
  // `bound`; true when it did.
  bool waitFor(const std::function<bool(const std::vector<PostedMessage>&)>& condition,
               std::chrono::milliseconds bound = std::chrono::seconds(30));
  std::vector<PostedMessage> received();
  // Waits until every message posted before this call was handled.
  void drain();

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<PostedMessage> received_;
  HWND window_ = nullptr;
  std::unique_ptr<platform::user::testing::WindowThread> thread_;
};

}  // namespace legacy::testing
