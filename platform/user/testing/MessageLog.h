// A record of the messages that windows of a test class receive, in order,
// for tests that assert on message order. Thread-safe: procedures of
// several threads may write to one log.
#pragma once

#include "platform/user/user.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform::user::testing {

struct LoggedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD threadId;
};

class MessageLog {
 public:
  void add(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void clear();
  std::vector<LoggedMessage> all() const;
  // The messages (of one window, or of every window when hwnd is NULL) among
  // `wanted`, in order.
  std::vector<UINT> of(HWND hwnd, const std::vector<UINT>& wanted) const;
  // The windows that got `message`, in order.
  std::vector<HWND> windowsThatGot(UINT message) const;
  bool contains(HWND hwnd, UINT message) const;

 private:
  mutable std::mutex mutex_;
  std::vector<LoggedMessage> messages_;
};

// A window class whose procedure logs every message into `log` and passes
// it to DefWindowProcA. The procedure answers from `answers` where it has an
// entry (message -> result) instead.
class LoggingClass {
 public:
  explicit LoggingClass(const char* name);
  ~LoggingClass();
  const char* name() const { return name_.c_str(); }
  MessageLog log;
  // Results for messages, consulted before DefWindowProcA (not for the
  // window's lifetime messages unless set).
  void answer(UINT message, LRESULT result);
  void clearAnswers();

 private:
  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  std::string name_;
};

// A readable name of a message number ("WM_CREATE"), or its number.
std::string messageName(UINT message);
std::string describe(const std::vector<UINT>& messages);

}  // namespace platform::user::testing
