#include "service/model/events/InFlightCalls.h"

#include <algorithm>

InFlightCalls::Call::Call(InFlightCalls& calls, Key key) : calls(calls), key(key) { calls.begin(key); }

InFlightCalls::Call::~Call() { calls.end(key); }

void InFlightCalls::begin(Key key) {
  std::lock_guard<std::mutex> guard(mutex);
  entries.push_back({key, std::this_thread::get_id()});
}

void InFlightCalls::end(Key key) {
  {
    std::lock_guard<std::mutex> guard(mutex);
    const auto self = std::this_thread::get_id();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.key == key && e.thread == self; });
    if (found != entries.end()) entries.erase(found);
  }
  ended.notify_all();
}

void InFlightCalls::waitUntilIdle(Key key, const std::function<void()>& onWait) {
  std::unique_lock<std::mutex> guard(mutex);
  const auto self = std::this_thread::get_id();
  const auto insideCall = [&] {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.thread == self; });
  };
  if (insideCall()) return;
  const auto busy = [&] {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
  };
  if (!busy()) return;
  if (onWait) {
    guard.unlock();
    onWait();
    guard.lock();
  }
  ended.wait(guard, [&] { return !busy(); });
}

int InFlightCalls::count(Key key) {
  std::lock_guard<std::mutex> guard(mutex);
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; }));
}
