// Keyboard layouts: names kept per thread and per process, and recorded in
// the root, since no layout translates keys here (input.cpp types as a US
// keyboard does).
#include "platform/user/RootRecords.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::user {
namespace {

constexpr DWORD kUsEnglishLayout = 0x00000409;

// A layout's identifier from its name: 1 to 8 hexadecimal digits (the
// system reads the name as a number), the language in the low word not 0.
std::optional<DWORD> parseLayoutName(const char* name) {
  if (!name) return std::nullopt;
  const std::size_t length = strnlen(name, KL_NAMELENGTH);
  if (length == 0 || length >= static_cast<std::size_t>(KL_NAMELENGTH)) return std::nullopt;
  DWORD layout = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = name[i];
    DWORD digit = 0;
    if (c >= '0' && c <= '9') digit = static_cast<DWORD>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<DWORD>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<DWORD>(c - 'A' + 10);
    else return std::nullopt;
    layout = layout << 4 | digit;
  }
  if (LOWORD(layout) == 0) return std::nullopt;
  return layout;
}

std::string layoutName(DWORD layout) {
  char name[KL_NAMELENGTH];
  std::snprintf(name, sizeof name, "%08X", layout);
  return name;
}

HKL layoutHandle(DWORD layout) {
  const WORD language = LOWORD(layout);
  const WORD device = HIWORD(layout) ? HIWORD(layout) : language;
  return reinterpret_cast<HKL>(static_cast<ULONG_PTR>(MAKELONG(language, device)));
}

void recordLayout(const char* kind, DWORD layout, UINT flags) {
  char tail[16];
  std::snprintf(tail, sizeof tail, "\t0x%08X", flags);
  appendRootRecord("keyboard.log", std::string(kind) + "\t" + layoutName(layout) + tail);
}

// The process's layouts. A thread's own choice is dropped when the thread
// ends, so that a later thread with the same id starts with the process's.
class KeyboardLayouts {
 public:
  static KeyboardLayouts& instance() {
    static auto* layouts = new KeyboardLayouts;
    return *layouts;
  }

  DWORD active(DWORD threadId) {
    std::lock_guard<std::mutex> guard(mutex_);
    refresh();
    const auto own = threads_.find(threadId);
    return own != threads_.end() ? own->second : process_;
  }

  void load(DWORD layout) {
    std::lock_guard<std::mutex> guard(mutex_);
    refresh();
    if (std::find(loaded_.begin(), loaded_.end(), layout) == loaded_.end()) loaded_.push_back(layout);
  }

  // The layout a handle names among the loaded ones, HKL_NEXT and HKL_PREV
  // counted from the thread's active one.
  std::optional<DWORD> find(HKL handle, DWORD threadId) {
    std::lock_guard<std::mutex> guard(mutex_);
    refresh();
    if (handle == HKL_NEXT || handle == HKL_PREV) {
      const auto own = threads_.find(threadId);
      const DWORD current = own != threads_.end() ? own->second : process_;
      const auto at = std::find(loaded_.begin(), loaded_.end(), current);
      const std::size_t index = static_cast<std::size_t>(at - loaded_.begin());
      const std::size_t count = loaded_.size();
      return loaded_[handle == HKL_NEXT ? (index + 1) % count : (index + count - 1) % count];
    }
    for (DWORD layout : loaded_)
      if (layoutHandle(layout) == handle) return layout;
    return std::nullopt;
  }

  // Answers the layout that was active on the thread.
  DWORD activate(DWORD layout, DWORD threadId, bool forProcess) {
    std::lock_guard<std::mutex> guard(mutex_);
    refresh();
    const auto own = threads_.find(threadId);
    const DWORD previous = own != threads_.end() ? own->second : process_;
    if (forProcess) {
      process_ = layout;
      threads_.clear();
    } else {
      threads_[threadId] = layout;
      threadEnds_.watch();
    }
    return previous;
  }

  void forget(DWORD threadId) {
    std::lock_guard<std::mutex> guard(mutex_);
    threads_.erase(threadId);
  }

 private:
  // Drops the calling thread's choice when it ends.
  struct ThreadEnd {
    bool watched = false;
    void watch() { watched = true; }
    ~ThreadEnd() {
      if (watched) KeyboardLayouts::instance().forget(GetCurrentThreadId());
    }
  };
  static thread_local ThreadEnd threadEnds_;

  // Starts afresh in a new root, with the layout its setting names.
  void refresh() {
    if (generation_ && *generation_ == rootGeneration()) return;
    generation_ = rootGeneration();
    const std::string setting = rootSetting("keyboardlayout");
    process_ = parseLayoutName(setting.c_str()).value_or(kUsEnglishLayout);
    loaded_.assign(1, process_);
    threads_.clear();
  }

  std::mutex mutex_;
  std::optional<unsigned> generation_;
  DWORD process_ = kUsEnglishLayout;
  std::vector<DWORD> loaded_;  // in the order they were loaded, the start layout first
  std::map<DWORD, DWORD> threads_;
};

thread_local KeyboardLayouts::ThreadEnd KeyboardLayouts::threadEnds_;

}  // namespace
}  // namespace platform::user

using platform::user::KeyboardLayouts;

BOOL GetKeyboardLayoutNameA(LPSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string text = platform::user::layoutName(KeyboardLayouts::instance().active(GetCurrentThreadId()));
  std::memcpy(name, text.c_str(), text.size() + 1);
  return TRUE;
}

HKL LoadKeyboardLayoutA(LPCSTR name, UINT flags) {
  const std::optional<DWORD> layout = platform::user::parseLayoutName(name);
  if (!layout) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  KeyboardLayouts& layouts = KeyboardLayouts::instance();
  layouts.load(*layout);
  platform::user::recordLayout("load", *layout, flags);
  if (flags & KLF_ACTIVATE) layouts.activate(*layout, GetCurrentThreadId(), (flags & KLF_SETFORPROCESS) != 0);
  return platform::user::layoutHandle(*layout);
}

HKL GetKeyboardLayout(DWORD threadId) {
  return platform::user::layoutHandle(KeyboardLayouts::instance().active(threadId ? threadId : GetCurrentThreadId()));
}

HKL ActivateKeyboardLayout(HKL handle, UINT flags) {
  KeyboardLayouts& layouts = KeyboardLayouts::instance();
  const std::optional<DWORD> layout = layouts.find(handle, GetCurrentThreadId());
  if (!layout) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const DWORD previous = layouts.activate(*layout, GetCurrentThreadId(), (flags & KLF_SETFORPROCESS) != 0);
  platform::user::recordLayout("activate", *layout, flags);
  return platform::user::layoutHandle(previous);
}
