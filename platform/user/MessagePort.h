// The local socket through which the other processes of the root reach the
// windows of this process. Private to the user module.
//
// Each process that makes a window claims a process slot of the root: the
// socket file "user/ports/<slot>" under the root, which also gives its
// window handles their high word. One thread of the process (the port
// thread) accepts connections and reads every frame: posted messages go to
// the window's thread queue; sent messages become SentMessages whose answer
// the receiving thread writes back; queries about windows (alive, texts,
// the top-level list) are answered by the port thread itself from the
// window table. A sender waits for its answer in its own queue, handling
// the messages sent to it meanwhile, so sends may nest across processes.
// A stale socket file (its process ended) is noticed by a refused
// connection and its slot reused.
#pragma once

#include "platform/user/Window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::user::port {

inline constexpr std::uint32_t kMaxSlot = 0x7FFF;
// The largest WM_COPYDATA or text carried across.
inline constexpr std::uint32_t kMaxPayload = 64u << 20;

// The slot of this process in the current root, claimed (and the port
// thread started) on first use. Without a usable root the slot comes from
// the process id and nothing reaches this process from outside.
std::uint32_t localSlot();

// What another process tells about one of its windows.
struct RemoteWindow {
  HWND hwnd = nullptr;
  std::string className;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  DWORD processId = 0;
  DWORD threadId = 0;
  HWND parent = nullptr;
  HWND owner = nullptr;
  LONG_PTR id = 0;
};

// The state of a window of another process; false when it is gone (or its
// process cannot be reached).
bool queryWindow(HWND window, RemoteWindow& info);
// The top-level windows (not message-only) of every other process of the
// root, each process's front to back, by slot.
std::vector<RemoteWindow> remoteTopLevelWindows();

// Posts to a window of another process. False with the last error set.
bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends to a window of another process and waits (bounded by `timeout`,
// INFINITE for none) handling this thread's sent messages meanwhile. The
// message's pointer parameters are carried as the message defines.
bool send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout, LRESULT& result);

// Whether a message's parameters hold pointers that only a send can carry
// across processes.
bool needsMarshalling(UINT message);

}  // namespace platform::user::port
