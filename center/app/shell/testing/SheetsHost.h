// The side sheets in a window that stands where the center's main dialog
// stands: a modal dialog, the program's main window, that creates both
// sheets in its two places as the main dialog does, answers whether the
// file view is on (message 1537) and records the page messages it gets.
// SheetsHostRun runs it on a thread of its own, modally (so keys pass the
// windows' PreTranslateMessage, as in the center), with the center's
// resources, while a test drives it.
#pragma once

#include "center/app/shell/LeftSidePropSheet.h"
#include "center/app/shell/RightSidePropSheet.h"
#include "platform/classlib/classlib.h"
#include "platform/user/testing/UiDriver.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace center::testing {

class SheetsHost : public CDialog {
 public:
  struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    // Which page the right sheet showed when it came.
    int rightPage = -1;
  };

  SheetsHost();

  // From any thread.
  std::vector<Message> messages() const;
  // The numbers of the messages recorded, in order.
  std::vector<UINT> messageNumbers() const;
  void forget();

  LeftSidePropSheet m_leftSheet;
  RightSidePropSheet m_rightSheet;
  // The answer to 1537.
  std::atomic<BOOL> m_bFileView{FALSE};
  // Called at the end of OnInitDialog, with the sheets made.
  std::function<void(HWND)> m_ready;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
};

class SheetsHostRun {
 public:
  // Before the host's window exists, on its thread (a device record, say).
  explicit SheetsHostRun(const std::function<void()>& beforeCreate = {});
  ~SheetsHostRun();
  SheetsHostRun(const SheetsHostRun&) = delete;
  SheetsHostRun& operator=(const SheetsHostRun&) = delete;

  bool ready() const { return window_ != nullptr; }
  HWND window() const { return window_; }
  SheetsHost& host() { return host_; }
  // Runs `work` on the host's thread and waits for it.
  void onHost(const std::function<void()>& work) const;
  // The same, with its answer.
  template <class Result>
  Result ask(const std::function<Result()>& work) const {
    Result result{};
    onHost([&] { result = work(); });
    return result;
  }

 private:
  SheetsHost host_;
  HMODULE resources_ = nullptr;
  std::mutex mutex_;
  std::condition_variable shown_;
  bool started_ = false;
  HWND window_ = nullptr;
  std::thread thread_;
};

// Presses `key` on `target` with Ctrl held for the whole key, as a hand
// holds it (the sheets read the asynchronous state of Ctrl).
bool pressWithControlHeld(const platform::user::testing::UiDriver& ui, HWND target, UINT key);
// Whether the window of `page` lies over the whole client area of `sheet`.
bool coversSheet(CWnd& page, CWnd& sheet);

}  // namespace center::testing
