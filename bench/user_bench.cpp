// Costs of the window system's messages. Every round trip below is one
// iteration; the raw condition-variable hand-off between two threads is the
// floor that a cross-thread message can approach.
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr UINT kPing = WM_APP + 1;
constexpr UINT kQuit = WM_APP + 2;

LRESULT CALLBACK echoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPing) {
    // A posted ping is answered with a post to the window in wParam.
    if (wParam) PostMessageA(reinterpret_cast<HWND>(wParam), kPing, 0, lParam + 1);
    return lParam + 1;
  }
  if (message == kQuit) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void registerEcho() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = echoProc;
    windowClass.lpszClassName = "BenchEcho";
    return RegisterClassA(&windowClass) != 0;
  }();
  (void)registered;
}

HWND makeEcho() {
  return CreateWindowExA(0, "BenchEcho", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

// A thread with an echo window and a loop.
class EchoThread {
 public:
  EchoThread() {
    registerEcho();
    thread_ = std::thread([this] {
      HWND window = makeEcho();
      {
        std::lock_guard guard(mutex_);
        window_ = window;
      }
      ready_.notify_all();
      MSG message{};
      while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
      DestroyWindow(window);
    });
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return window_ != nullptr; });
  }
  ~EchoThread() {
    PostMessageA(window_, kQuit, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_;
  HWND window_ = nullptr;
};

void PostAndGetOneThread(benchmark::State& state) {
  registerEcho();
  HWND window = makeEcho();
  MSG message{};
  for (auto _ : state) {
    PostMessageA(window, WM_APP + 9, 0, 0);
    GetMessageA(&message, nullptr, 0, 0);
  }
  DestroyWindow(window);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PostAndGetOneThread);

void PostRoundTripThreads(benchmark::State& state) {
  EchoThread echo;
  registerEcho();
  HWND self = makeEcho();
  MSG message{};
  for (auto _ : state) {
    PostMessageA(echo.window(), kPing, reinterpret_cast<WPARAM>(self), 0);
    if (GetMessageA(&message, nullptr, 0, 0) <= 0 || message.message != kPing) {
      state.SkipWithError("no answer");
      break;
    }
  }
  DestroyWindow(self);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PostRoundTripThreads)->UseRealTime();

void SendMessageThreads(benchmark::State& state) {
  EchoThread echo;
  for (auto _ : state) {
    if (SendMessageA(echo.window(), kPing, 0, 41) != 42) {
      state.SkipWithError("wrong answer");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SendMessageThreads)->UseRealTime();

// The floor: a token handed back and forth between two threads, each with
// its own mutex, flag and condition variable (the shape of two message
// queues), notified after the lock is released.
struct Slot {
  std::mutex mutex;
  std::condition_variable signal;
  int value = 0;  // 0: empty, 1: a token, 2: stop

  void put(int token) {
    {
      std::lock_guard guard(mutex);
      value = token;
    }
    signal.notify_one();
  }
  int take() {
    std::unique_lock lock(mutex);
    signal.wait(lock, [&] { return value != 0; });
    const int token = value;
    value = 0;
    return token;
  }
};

void ConditionVariableHandOff(benchmark::State& state) {
  Slot toPartner;
  Slot toMain;
  std::thread partner([&] {
    while (toPartner.take() == 1) toMain.put(1);
  });
  for (auto _ : state) {
    toPartner.put(1);
    toMain.take();
  }
  toPartner.put(2);
  partner.join();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ConditionVariableHandOff)->UseRealTime();

// WM_COPYDATA of 20 bytes to the window of the module's test peer process.
void CopyDataProcesses(benchmark::State& state) {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "Bench user peer ready");
  char line[] = "user_test_peer window \"Bench Peer\" \"Bench user peer ready\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION peer{};
  if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup, &peer)) {
    state.SkipWithError(("cannot start the peer: " + std::to_string(GetLastError())).c_str());
    CloseHandle(ready);
    return;
  }
  HWND window = nullptr;
  if (WaitForSingleObject(ready, 10000) == WAIT_OBJECT_0) window = FindWindowA("PeerWindow", "Bench Peer");
  if (!window) state.SkipWithError("the peer has no window");
  BYTE block[20] = {};
  COPYDATASTRUCT copy{1424, sizeof block, block};
  for (auto _ : state) {
    if (!window) break;
    if (SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)) != 1424) {
      state.SkipWithError("wrong answer");
      break;
    }
  }
  if (window) SendMessageA(window, WM_CLOSE, 0, 0);
  WaitForSingleObject(peer.hProcess, 10000);
  for (HANDLE h : {ready, peer.hProcess, peer.hThread}) CloseHandle(h);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CopyDataProcesses)->UseRealTime();

}  // namespace
