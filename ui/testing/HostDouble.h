// The host-double frame of the user-interface libraries' tests: a host
// program's part played in the test process. It loads a library by name on
// a thread of its own, runs that thread's message loop through the
// library's "...FilterDllMsg" export (a message the filter takes is neither
// translated nor dispatched), runs the library's exports on that thread,
// records every callback the library makes and answers status queries from
// a script. One host at a time: the callbacks a library is given are plain
// functions that reach the current host.
#pragma once

#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "ui/util/HostRecords.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ui::testing {

// One callback as the library made it.
struct HostCall {
  std::int32_t code = 0;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
};

// A status the host answers: copied into the library's STATUSINFO (and the
// ink and alignment records it points to) when the library asks.
struct ScriptedStatus {
  std::int32_t status = 0;
  std::int32_t media = 0;
  std::int32_t media2 = 0;
  INKINFO ink{};
  ALIGNINFO align{};
};

class HostDouble {
 public:
  // `filterExport` names the library's message filter ("XKUFilterDllMsg").
  HostDouble(const std::string& library, const std::string& filterExport, DWORD boundMilliseconds = 20000);
  ~HostDouble();
  HostDouble(const HostDouble&) = delete;
  HostDouble& operator=(const HostDouble&) = delete;

  bool loaded() const { return library_ != nullptr; }
  HMODULE library() const { return library_; }
  DWORD threadId() const { return threadId_; }
  // The library's export; null, and the test failed, when the library is
  // not loaded.
  template <class Function>
  Function entry(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address(name)));
  }
  // Runs `call` on the host's thread and answers its result (-1 when the
  // host did not run it within the bound). The call reaches a window of the
  // host's, so that it also runs inside a modal loop of the library (the
  // host calling the library again while one of its windows runs). A
  // library not loaded fails the test and nothing runs (-1).
  int onHostThread(const std::function<int()>& call);

  // The script. Status queries (callbacks of `statusCode`, default 1) are
  // answered with the next scripted status, the last one again once the
  // script is used up; other codes answer `answer` (default 1).
  void setStatusCode(std::int32_t code);
  void pushStatus(const ScriptedStatus& status);
  void setAnswer(std::int32_t code, std::int32_t answer);
  // Carries out callbacks of `code`, as a host driving a device does: the
  // action's answer is the callback's. It runs on the thread the library
  // called from, outside the double's lock.
  using Action = std::function<std::int32_t(void* data, std::int32_t value1, std::int32_t value2)>;
  void setAction(std::int32_t code, Action action);
  // Error bytes the host writes when the alert library asks for the
  // current ones (code 5 of the alert callback), the last ones again once
  // the script is used up; none scripted leaves the buffer as it came. An
  // action for code 5 gets the buffer (its size the first value) after them.
  void pushErrorBytes(const std::vector<BYTE>& bytes);

  // What the library called back, oldest first; waits (bounded) until a
  // callback of `code` has come.
  std::vector<HostCall> calls();
  bool waitForCall(std::int32_t code);
  // Waits (bounded) until at least `count` callbacks have come.
  bool waitForCalls(std::size_t count);

  // Callbacks of the shapes the libraries take, to hand to them.
  static std::int32_t callback(std::int32_t code, void* data, std::int32_t value1, std::int32_t value2);
  static std::int32_t callbackWithValue(std::int32_t code, void* data, std::int32_t value);
  static void callbackWithCode(std::int32_t code);
  // The alert library's shape: a code and two values, the second wide
  // enough for the address of a buffer.
  static INT alertCallback(INT code, INT value1, LONG_PTR value2);

 private:
  void run(const std::string& library, const std::string& filterExport);
  FARPROC address(const char* name) const;
  // False, the test failed with the library's name (once a double), when
  // the library is not loaded.
  bool requireLoaded() const;
  std::int32_t answer(std::int32_t code, void* data, std::int32_t value1, std::int32_t value2);

  DWORD bound_;
  std::string libraryName_;
  DWORD loadError_ = 0;
  mutable std::atomic<bool> reported_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  DWORD threadId_ = 0;
  bool started_ = false;
  HMODULE library_ = nullptr;
  std::vector<HostCall> calls_;
  struct Job {
    std::function<int()> call;
    bool done = false;
    int result = -1;
  };
  static LRESULT jobWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND jobWindow_ = nullptr;
  std::int32_t statusCode_ = 1;
  std::deque<ScriptedStatus> statuses_;
  ScriptedStatus lastStatus_;
  std::vector<std::pair<std::int32_t, std::int32_t>> answers_;
  std::vector<std::pair<std::int32_t, Action>> actions_;
  std::deque<std::vector<BYTE>> errorBytes_;
  std::vector<BYTE> lastErrorBytes_;
};

}  // namespace ui::testing
