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
// A test driver in another process reaches the windows through three more
// frames: the whole window tree of the process (answered by the port
// thread), input (queued by the port thread and answered once queued, so
// that what the driver does next comes after it; mouse events routed by
// hit test are routed on the thread of the window they aim at and
// answered once routed), and driver requests
// (waits, focus, item texts, pictures; Driving.h), which the process's
// driver thread carries out one after another, since they wait.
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
  RECT rect{};          // the window on the screen
  POINT clientOrigin{}; // its client area's top left on the screen
  SIZE clientSize{};
  bool visible = false;     // it and every ancestor have WS_VISIBLE
  bool messageBox = false;  // a message box of MessageBoxA
};

// The state of a window of another process; false when it is gone (or its
// process cannot be reached).
bool queryWindow(HWND window, RemoteWindow& info);
// The top-level windows (not message-only) of every other process of the
// root, each process's front to back, by slot.
std::vector<RemoteWindow> remoteTopLevelWindows();

// The slots of the other processes of the root that have a port, in order.
std::vector<std::uint32_t> otherProcessSlots();
// Every window of the process of `slot` (not message-only): each top-level
// window, front to back, followed by its descendants, each window's
// children front to back after it. Empty when the process cannot be
// reached.
std::vector<RemoteWindow> windowsOfProcess(std::uint32_t slot);

// Whether the handle belongs to another process of the root (whether or
// not that process still has the window).
bool isOtherProcessHandle(HWND window);

// Queues input for a window of another process as postInputMessage does
// there, with the key state of this process (GetAsyncKeyState), which
// becomes that process's async key state too. Answers once it is queued;
// false with the last error set. Routed mouse input (below) is answered
// once routed, which waits for the thread of the window it aims at: up to
// `routeBound` milliseconds.
bool postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screenPoint, DWORD routeBound);
// Messages of postInput that are not queued as they are but routed there
// as a person's mouse would be (see MouseInput.h) at the screen point:
// wParam the MouseAction (or the wheel's signed delta), lParam the
// modifiers (MK_SHIFT, MK_CONTROL).
inline constexpr UINT kRoutedMouse = 0x03F8;
inline constexpr UINT kRoutedWheel = 0x03F9;

// The driver requests that another process carries out on its driver
// thread (the calls of Driving.h).
enum class DriveRequest : std::uint32_t {
  Settle = 1,          // argument: menuShowed; answer: 1 when settled
  Focus = 2,           // answer: the focus handle
  FocusOn = 3,         // answer: 1 when done
  Items = 4,           // texts: the item texts
  SavePng = 5,         // text: the host path; answer: 1 when saved
  ClippedLabels = 16,  // texts: the labels that do not fit
};
// Carries out a request for a window of another process, waiting up to
// `timeout` for it (plus the time to reach the process). False when the
// process cannot be reached or did not answer in time.
bool drive(HWND window, DriveRequest request, std::uint64_t argument, DWORD timeout, const std::string& text,
           std::int64_t& answer, std::vector<std::string>* texts = nullptr);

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
