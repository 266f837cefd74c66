// Everything the service library's callbacks told a test client (scan data,
// panel reports, notifications), in arrival order, with a bounded wait for
// what the test expects. Header only.
#pragma once

#include "platform/base/base.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace service_testing {

struct Event {
  std::string kind;  // "data", "report", "note"
  DWORD handle;
  DWORD type;  // data type, or notification category * 0x100 + id
  std::vector<unsigned char> bytes;
};

class Recorder {
 public:
  static Recorder& instance() {
    static Recorder recorder;
    return recorder;
  }
  void add(Event event) {
    std::lock_guard guard(mutex);
    events.push_back(std::move(event));
    changed.notify_all();
  }
  bool waitFor(const std::function<bool(const std::vector<Event>&)>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return condition(events); });
  }
  std::vector<Event> take() {
    std::lock_guard guard(mutex);
    return std::exchange(events, {});
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Event> events;
};

// The client's callbacks, each adding its event.
inline LONG recordScanData(DWORD, DWORD, DWORD handle, DWORD type, const unsigned char* bytes, DWORD length) {
  Recorder::instance().add({"data", handle, type, std::vector<unsigned char>(bytes, bytes + length)});
  return 0;
}

inline void recordReport(DWORD, DWORD handle, const unsigned char* report, DWORD length) {
  Recorder::instance().add({"report", handle, 0, std::vector<unsigned char>(report, report + length)});
}

inline void recordNotification(DWORD handle, DWORD category, DWORD id, const unsigned char* bytes, DWORD length,
                               DWORD) {
  Recorder::instance().add(
      {"note", handle, category * 0x100 + id, bytes ? std::vector<unsigned char>(bytes, bytes + length)
                                                     : std::vector<unsigned char>()});
}

}  // namespace service_testing
