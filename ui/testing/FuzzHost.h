// The host's part in the libFuzzer targets of the user-interface libraries:
// the library loaded by name on the fuzzer's own thread, the thread's
// waiting messages dispatched through the library's filter export, and
// every modal window (a dialog's or a message box's own loop) answered at
// once, as a person who clicks at random would: the window is sent the
// command the input chose when it is activated; one that is still there
// after a few of its loop's messages is closed, and after a few more its
// loop is ended with IDCANCEL, so that no input can hold the fuzzer (a
// timer of the thread keeps every loop supplied with messages).
#pragma once

#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <cstdint>
#include <initializer_list>

namespace ui::testing {

class FuzzHost {
 public:
  using Filter = int (*)(MSG*);

  FuzzHost(const char* library, const char* filter) {
    module_ = LoadLibraryA(library);
    if (module_) filter_ = reinterpret_cast<Filter>(GetProcAddress(module_, filter));
    current() = this;
    cbt_ = SetWindowsHookExA(WH_CBT, &FuzzHost::cbt, nullptr, GetCurrentThreadId());
    msgFilter_ = SetWindowsHookExA(WH_MSGFILTER, &FuzzHost::msgFilter, nullptr, GetCurrentThreadId());
    SetTimer(nullptr, 0, 10, nullptr);
  }
  FuzzHost(const FuzzHost&) = delete;
  FuzzHost& operator=(const FuzzHost&) = delete;

  bool loaded() const { return module_ && filter_; }
  template <class Function>
  Function entry(const char* name) const {
    return reinterpret_cast<Function>(GetProcAddress(module_, name));
  }

  // The answers to the next modal windows, taken in turn (IDOK when none is
  // left).
  void answers(const std::uint8_t* bytes, std::size_t count) {
    answers_ = bytes;
    answerCount_ = count;
    answerAt_ = 0;
  }

  // Dispatches what waits, through the library's filter as the host's loop
  // does; at most `limit` messages, so that a window that keeps posting to
  // itself cannot hold the fuzzer.
  void pump(int limit = 500) {
    MSG message{};
    for (int i = 0; i < limit && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
      if (filter_ && filter_(&message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

 private:
  static FuzzHost*& current() {
    static FuzzHost* host = nullptr;
    return host;
  }

  int nextAnswer() {
    static constexpr int kButtons[] = {IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE};
    if (answerAt_ >= answerCount_) return IDOK;
    return kButtons[answers_[answerAt_++] % (sizeof kButtons / sizeof kButtons[0])];
  }

  static LRESULT CALLBACK cbt(int code, WPARAM wParam, LPARAM lParam) {
    FuzzHost* host = current();
    if (code == HCBT_ACTIVATE && host) {
      HWND window = reinterpret_cast<HWND>(wParam);
      host->active_ = window;
      host->loopMessages_ = 0;
      PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(host->nextAnswer()), 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static LRESULT CALLBACK msgFilter(int code, WPARAM wParam, LPARAM lParam) {
    FuzzHost* host = current();
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (host && message && (code == MSGF_DIALOGBOX || code == MSGF_MESSAGEBOX)) {
      HWND modal = message->hwnd ? GetAncestor(message->hwnd, GA_ROOT) : host->active_;
      const unsigned count = ++host->loopMessages_;
      if (modal && count % 20 == 0) PostMessageA(modal, WM_CLOSE, 0, 0);
      if (modal && count % 40 == 0) EndDialog(modal, IDCANCEL);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  HMODULE module_ = nullptr;
  Filter filter_ = nullptr;
  HHOOK cbt_ = nullptr;
  HHOOK msgFilter_ = nullptr;
  const std::uint8_t* answers_ = nullptr;
  std::size_t answerCount_ = 0;
  std::size_t answerAt_ = 0;
  HWND active_ = nullptr;
  unsigned loopMessages_ = 0;
};

}  // namespace ui::testing
