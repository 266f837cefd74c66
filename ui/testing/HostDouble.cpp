#include "ui/testing/HostDouble.h"

#include "platform/modules/modules.h"

#ifdef PNQT_HOST_DOUBLE_TESTS
#include <gtest/gtest.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace ui::testing {
namespace {

std::atomic<HostDouble*> current{nullptr};
// A message of the host's own: run the queued call.
constexpr UINT kRunQueued = WM_APP + 0x3F0;

using FilterFunction = int (*)(MSG*);

}  // namespace

HostDouble::HostDouble(const std::string& library, const std::string& filterExport, DWORD boundMilliseconds)
    : bound_(boundMilliseconds), libraryName_(library) {
  current = this;
  thread_ = std::thread([this, library, filterExport] { run(library, filterExport); });
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(bound_), [this] { return started_; });
}

HostDouble::~HostDouble() {
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  thread_.join();
  current = nullptr;
}

void HostDouble::run(const std::string& library, const std::string& filterExport) {
  library_ = LoadLibraryA(library.c_str());
  if (!library_) loadError_ = GetLastError();
  WNDCLASSA type{};
  type.lpfnWndProc = jobWindowProcedure;
  type.lpszClassName = "PnqtHostDoubleJobs";
  RegisterClassA(&type);
  jobWindow_ = CreateWindowExA(0, type.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, this);
  SetWindowLongPtrA(jobWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  MSG message{};
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue
  {
    std::lock_guard lock(mutex_);
    threadId_ = GetCurrentThreadId();
    started_ = true;
  }
  changed_.notify_all();
  const auto filter = library_ ? entry<FilterFunction>(filterExport.c_str()) : nullptr;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (filter && filter(&message) != 0) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (jobWindow_) DestroyWindow(jobWindow_);
  jobWindow_ = nullptr;
  if (library_) FreeLibrary(library_);
  library_ = nullptr;
}

LRESULT HostDouble::jobWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kRunQueued) return DefWindowProcA(window, message, wParam, lParam);
  auto* host = reinterpret_cast<HostDouble*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  auto job = reinterpret_cast<std::shared_ptr<Job>*>(lParam);
  const int result = (*job)->call ? (*job)->call() : -1;
  {
    std::lock_guard lock(host->mutex_);
    (*job)->result = result;
    (*job)->done = true;
  }
  delete job;
  host->changed_.notify_all();
  return 0;
}

bool HostDouble::requireLoaded() const {
  if (library_) return true;
  // A call through a missing library would crash the program and lose the
  // tests after this one.
  if (reported_.exchange(true)) return false;
  const std::string message = "The host double has not loaded " + libraryName_ + " (error " +
                              std::to_string(loadError_) + "): the library is not called";
#ifdef PNQT_HOST_DOUBLE_TESTS
  ADD_FAILURE() << message;
#else
  std::fprintf(stderr, "%s\n", message.c_str());
#endif
  return false;
}

FARPROC HostDouble::address(const char* name) const {
  return requireLoaded() ? GetProcAddress(library_, name) : nullptr;
}

int HostDouble::onHostThread(const std::function<int()>& call) {
  if (!requireLoaded()) return -1;
  auto job = std::make_shared<Job>();
  job->call = call;
  auto* posted = new std::shared_ptr<Job>(job);
  if (!jobWindow_ || !PostMessageA(jobWindow_, kRunQueued, 0, reinterpret_cast<LPARAM>(posted))) {
    delete posted;
    return -1;
  }
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, std::chrono::milliseconds(bound_), [&] { return job->done; })) return -1;
  return job->result;
}

void HostDouble::setStatusCode(std::int32_t code) {
  std::lock_guard lock(mutex_);
  statusCode_ = code;
}

void HostDouble::pushStatus(const ScriptedStatus& status) {
  std::lock_guard lock(mutex_);
  statuses_.push_back(status);
}

void HostDouble::setAnswer(std::int32_t code, std::int32_t answer) {
  std::lock_guard lock(mutex_);
  answers_.emplace_back(code, answer);
}

void HostDouble::setAction(std::int32_t code, Action action) {
  std::lock_guard lock(mutex_);
  actions_.emplace_back(code, std::move(action));
}

void HostDouble::pushErrorBytes(const std::vector<BYTE>& bytes) {
  std::lock_guard lock(mutex_);
  errorBytes_.push_back(bytes);
}

std::vector<HostCall> HostDouble::calls() {
  std::lock_guard lock(mutex_);
  return calls_;
}

bool HostDouble::waitForCall(std::int32_t code) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(bound_), [&] {
    for (const auto& call : calls_)
      if (call.code == code) return true;
    return false;
  });
}

bool HostDouble::waitForCalls(std::size_t count) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(bound_), [&] { return calls_.size() >= count; });
}

std::int32_t HostDouble::answer(std::int32_t code, void* data, std::int32_t value1, std::int32_t value2) {
  std::int32_t result = 1;
  Action action;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [answered, value] : answers_)
      if (answered == code) result = value;
    for (const auto& [carried, each] : actions_)
      if (carried == code) action = each;
  }
  if (action) result = action(data, value1, value2);
  {
    // Recorded once carried out, so that a test waiting for the call sees
    // what the action did.
    std::lock_guard lock(mutex_);
    calls_.push_back({code, value1, value2});
    if (code == statusCode_ && data) {
      if (!statuses_.empty()) {
        lastStatus_ = statuses_.front();
        statuses_.pop_front();
      }
      // The library's record and the records it points to are filled in
      // place, as a host does; its own pointers stay.
      auto* status = static_cast<STATUSINFO*>(data);
      status->iStatus = lastStatus_.status;
      status->iMedia = lastStatus_.media;
      status->iMedia2 = lastStatus_.media2;
      if (status->lpInk) *status->lpInk = lastStatus_.ink;
      if (status->lpAlign) *status->lpAlign = lastStatus_.align;
    }
  }
  changed_.notify_all();
  return result;
}

std::int32_t HostDouble::callback(std::int32_t code, void* data, std::int32_t value1, std::int32_t value2) {
  HostDouble* host = current;
  return host ? host->answer(code, data, value1, value2) : 0;
}

std::int32_t HostDouble::callbackWithValue(std::int32_t code, void* data, std::int32_t value) {
  return callback(code, data, value, 0);
}

void HostDouble::callbackWithCode(std::int32_t code) { callback(code, nullptr, 0, 0); }

INT HostDouble::alertCallback(INT code, INT value1, LONG_PTR value2) {
  HostDouble* host = current;
  if (!host) return 0;
  constexpr INT kQueryError = 5;
  if (code == kQueryError && value2 && value1 > 0) {
    std::lock_guard lock(host->mutex_);
    if (!host->errorBytes_.empty()) {
      host->lastErrorBytes_ = host->errorBytes_.front();
      host->errorBytes_.pop_front();
    }
    const std::size_t size = std::min<std::size_t>(host->lastErrorBytes_.size(), static_cast<std::size_t>(value1));
    std::copy_n(host->lastErrorBytes_.begin(), size, reinterpret_cast<BYTE*>(value2));
  }
  // An address is no value to compare: it is recorded as 0. An action for
  // the re-query gets the buffer, to write the bytes as they stand now.
  void* buffer = code == kQueryError && value1 > 0 ? reinterpret_cast<void*>(value2) : nullptr;
  return host->answer(code, buffer, value1, code == kQueryError ? 0 : static_cast<std::int32_t>(value2));
}

}  // namespace ui::testing
