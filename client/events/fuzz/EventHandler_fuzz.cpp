// The server's events through the client's sinks: scan data of a Cpd
// scanner are cut into the ESC packets they hold, each handed on whole and
// in order, never past the event's bytes; a Bpd scanner's events, alerts,
// notifications and reports reach their callbacks whole. The first byte
// picks the scan data's type, the rest is the event.
#include "client/events/EventHandler.h"
#include "service/bpd/BpdScanAsyncDataTask.h"
#include "service/model/events/AlertClient.h"
#include "service/model/events/NotificationClient.h"
#include "service/model/events/ReportCallback.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

using client::EventHandler;
using client::EventKind;

const IID kSinkIid = {0x6C2F8D23, 0x3C4E, 0x4F60, {0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7, 0x08}};
constexpr LONG kClient = 7;
constexpr LONG kDevice = 1;
// A second device whose event, queued last, tells that the first's are done.
constexpr LONG kMarker = 2;

struct Seen {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::vector<unsigned char>> pieces;
  int markers = 0;
} seen;

void check(bool condition) {
  if (!condition) std::abort();
}

void record(DWORD handle, const unsigned char* bytes, DWORD length) {
  std::lock_guard guard(seen.lock);
  if (handle == static_cast<DWORD>(kMarker)) {
    ++seen.markers;
    seen.changed.notify_all();
    return;
  }
  seen.pieces.emplace_back(bytes, bytes + length);
}

LONG asyncData(DWORD, DWORD, DWORD handle, DWORD, const unsigned char* bytes, DWORD length) {
  record(handle, bytes, length);
  return 0;
}
void alert(DWORD handle, const unsigned char* bytes, DWORD length, DWORD) { record(handle, bytes, length); }
void notification(DWORD handle, DWORD, DWORD, const unsigned char* bytes, DWORD length, DWORD) {
  record(handle, bytes, length);
}
void report(DWORD, DWORD handle, const unsigned char* bytes, DWORD length) { record(handle, bytes, length); }

struct Sink {
  EventKind kind;
  void* callback;
  EventHandler* handler = nullptr;
};

Sink* sinks() {
  static Sink all[] = {{EventKind::AsyncData, reinterpret_cast<void*>(&asyncData)},
                       {EventKind::Alert, reinterpret_cast<void*>(&alert)},
                       {EventKind::Notification, reinterpret_cast<void*>(&notification)},
                       {EventKind::Report, reinterpret_cast<void*>(&report)}};
  static const bool made = [] {
    for (Sink& sink : all) {
      sink.handler = new EventHandler(sink.kind, kSinkIid);
      sink.handler->registerCallback(kClient, kDevice, sink.callback);
      sink.handler->registerCallback(kClient, kMarker, sink.callback);
    }
    return true;
  }();
  (void)made;
  return all;
}

// Sends the event and the marker behind it; answers what the device's
// callback received.
std::vector<std::vector<unsigned char>> deliver(const Sink& sink, LONG type, const unsigned char* bytes, LONG size) {
  {
    std::lock_guard guard(seen.lock);
    seen.pieces.clear();
    seen.markers = 0;
  }
  const unsigned char none = 0;
  EventHandler& handler = *sink.handler;
  switch (sink.kind) {
    case EventKind::AsyncData:
      handler.onAsyncData(kDevice, type, bytes, size, kClient, 0);
      handler.onAsyncData(kMarker, BpdScanAsyncDataTask::kStateText, &none, 1, kClient, 0);
      break;
    case EventKind::Alert:
      handler.onAlert(kDevice, bytes, size, kClient);
      handler.onAlert(kMarker, &none, 1, kClient);
      break;
    case EventKind::Notification:
      handler.onNotification(kDevice, type, 1, bytes, size, kClient);
      handler.onNotification(kMarker, type, 1, &none, 1, kClient);
      break;
    case EventKind::Report:
      handler.onReport(kClient, kDevice, bytes, size);
      handler.onReport(kClient, kMarker, &none, 1);
      break;
  }
  std::unique_lock guard(seen.lock);
  seen.changed.wait(guard, [] { return seen.markers > 0; });
  return seen.pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const LONG kTypes[] = {0,
                                1,
                                static_cast<LONG>(BpdScanAsyncDataTask::kScanData),
                                static_cast<LONG>(BpdScanAsyncDataTask::kJobAlert),
                                static_cast<LONG>(BpdScanAsyncDataTask::kStateText),
                                0x7FFFFFFF};
  const LONG type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  // The event in a buffer of its own length: a read past it shows.
  const std::vector<unsigned char> event(data + 1, data + size);
  const auto length = static_cast<LONG>(event.size());
  const unsigned char* bytes = event.empty() ? nullptr : event.data();

  Sink* all = sinks();
  const auto pieces = deliver(all[0], type, bytes, length);
  const bool whole = type == static_cast<LONG>(BpdScanAsyncDataTask::kScanData) ||
                     type == static_cast<LONG>(BpdScanAsyncDataTask::kJobAlert) ||
                     type == static_cast<LONG>(BpdScanAsyncDataTask::kStateText);
  if (whole) {
    check(pieces.size() == 1 && pieces[0] == event);
  } else {
    // Whole packets, in order, from the start of the event.
    std::size_t at = 0;
    for (const auto& piece : pieces) {
      check(piece.size() >= 8 && piece[0] == 0x1B);
      check(at + piece.size() <= event.size() && std::memcmp(piece.data(), event.data() + at, piece.size()) == 0);
      at += piece.size();
    }
  }
  for (int i = 1; i < 4; ++i) {
    const auto delivered = deliver(all[i], type, bytes, length);
    check(delivered.size() == 1 && delivered[0] == event);
  }
  return 0;
}
