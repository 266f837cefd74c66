// What the center's page and panel test hosts share: a window of the test's
// own made on a thread of its own with a message loop, a child of a window
// that is the program's main window, with the controls' resource library
// linked in as the center's start links it. A test drives the window with
// the test driver and reads or calls it on its thread. The main window
// records what it is sent in a SentLog where a host needs it. Header only.
#pragma once

#include "center/controls/ControlsModule.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace center::panels::testing {

struct Sent {
  UINT message;
  WPARAM wParam;
  bool operator==(const Sent&) const = default;
};

// The messages a main window of a test was sent, in order, as records with
// a `message` (Sent, or one that keeps more of each).
template <class Record>
struct MessageLog {
  std::vector<Record> sent;

  std::vector<Record> of(UINT message) const {
    std::vector<Record> found;
    for (const Record& each : sent)
      if (each.message == message) found.push_back(each);
    return found;
  }
};
using SentLog = MessageLog<Sent>;

// The user's locale ("00000409" English, "00000411" Japanese ...); false
// when the user's settings could not be written.
inline bool setUserLocale(const char* locale) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const LONG written = RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                                      static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
  return written == ERROR_SUCCESS;
}

// The thread, the program and its main window of type `Main`. A host starts
// the thread in its constructor (once its own members are made) and stops it
// in its destructor (before they go).
template <class Main>
class WindowOnThread {
 public:
  WindowOnThread(const WindowOnThread&) = delete;
  WindowOnThread& operator=(const WindowOnThread&) = delete;

  HWND window() const { return window_; }
  HWND mainWindow() const { return main_.m_hWnd; }
  HWND control(int id) const { return ::GetDlgItem(window_, id); }
  Main& main() { return main_; }
  // Runs `work` on the window's thread and waits for it.
  void onThread(const std::function<void()>& work) const {
    if (!platform::user::runOnWindowThread(window_, work, 120000))
      throw std::runtime_error("the " + what_ + " did not answer");
  }
  template <class Result>
  Result read(const std::function<Result()>& work) const {
    Result result{};
    onThread([&] { result = work(); });
    return result;
  }
  std::vector<Sent> sentOf(UINT message) const {
    return read<std::vector<Sent>>([&] { return main_.of(message); });
  }

 protected:
  explicit WindowOnThread(std::string what) : what_(std::move(what)) {}
  ~WindowOnThread() { thread_.reset(); }

  // Makes the main window (`rect`) on the thread and then the host's window
  // with `make`, which gives it or nullptr; throws when there is none.
  void start(const CRect& rect, const std::function<HWND()>& make) {
    InitControlsDLL();
    thread_ = std::make_unique<platform::user::testing::WindowThread>([this, rect, make] {
      program_ = std::make_unique<CWinThread>();
      if (!main_.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, rect, nullptr, 0)) return;
      program_->m_pMainWnd = &main_;
      window_ = make();
    });
    if (!window_) throw std::runtime_error("the " + what_ + " could not be made");
  }
  // Destroys the host's windows with `destroy` and the main window on the
  // thread, then ends the thread.
  void stop(const std::function<void()>& destroy) {
    platform::user::runOnWindowThread(
        window_,
        [this, &destroy] {
          destroy();
          main_.DestroyWindow();
          program_.reset();
        },
        120000);
    thread_.reset();
  }

 private:
  Main main_;
  std::unique_ptr<CWinThread> program_;
  std::unique_ptr<platform::user::testing::WindowThread> thread_;
  HWND window_ = nullptr;
  std::string what_;
};

}  // namespace center::panels::testing
