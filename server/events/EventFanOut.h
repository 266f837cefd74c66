// The fan-out of the service library's device events to the clients'
// IEvents sinks: alerts, notifications, scan data and panel reports.
//
// Registrations are kept per kind, client and sink (proxies of one client
// sink count as one), each with the device handles it was made for, so
// that an event reaches exactly the sinks registered for its client and
// handle. The library's threads only queue an event: each registration has
// a delivery thread of its own that calls its sink, so that a slow or dead
// client never holds up the library's readers for alerts, notifications and
// reports. A sink whose connection is gone fails at once and gets nothing
// more; its registrations go when its client's objects are run down.
//
// Bounds: scan data are never dropped: while kScanDataHeld bytes wait for
// a slow sink, the library's thread that brings more (the device read) is
// held until the sink has taken some, or the sink is gone or removed, as
// the print road holds its writer. Other events wait up to kEventsHeld
// bytes (and kMaxEvents events) per sink; past that a new event is
// dropped with a log line.
//
// Locks: `lock` guards the tables and is never held while a sink is called
// or a delivery thread is joined; each sink's queue has its own lock
// (taken after `lock` when both are held); the buffer pool's lock is taken
// alone.
#pragma once

#include "platform/com/com.h"
#include "tools/proxy/QmxInterfaces.h"

#include <condition_variable>
#include <deque>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

enum class EventKind { Alert, Notification, AsyncData, Report };

inline constexpr std::size_t kScanDataHeld = 4u * 1024u * 1024u;
inline constexpr std::size_t kEventsHeld = 4u * 1024u * 1024u;
inline constexpr std::size_t kMaxEvents = 16384;

struct DeviceEvent {
  EventKind kind = EventKind::Alert;
  LONG handle = 0;
  LONG first = 0;   // notification category, data type
  LONG second = 0;  // notification id
  LONG clientId = 0;
  LONG context = 0;
  bool hasBytes = false;
  std::vector<BYTE> bytes;
};

class EventFanOut {
 public:
  static EventFanOut& getInstance();
  static void destroyInstance();

  EventFanOut() = default;
  ~EventFanOut();
  EventFanOut(const EventFanOut&) = delete;
  EventFanOut& operator=(const EventFanOut&) = delete;

  // Adds the handle to the client's registration of that kind with that
  // sink; false when it was there already. `onlyFirst`: keeps an existing
  // registration of another sink of the client instead (printer
  // notifications).
  bool add(EventKind kind, LONG clientId, LONG handle, IEvents* sink, bool onlyFirst = false);
  // Removes the handle from the client's registrations of that kind; the
  // number of registrations that held it.
  int remove(EventKind kind, LONG clientId, LONG handle);

  // Queues the event for every sink registered for its client and handle
  // (holding the caller while scan data wait, see above).
  void deliver(DeviceEvent event);

  // Events waiting or being delivered, for tests and the benchmark.
  std::size_t sinkCount();

  // A byte buffer for a new event's data, perhaps one that a delivered
  // event left (its capacity kept).
  std::vector<BYTE> takeBuffer();

 private:
  class SinkChannel;
  struct Key {
    EventKind kind;
    LONG clientId;
    platform::com::ObjectKey sink;
    auto operator<=>(const Key&) const = default;
  };
  struct Registration {
    std::set<LONG> handles;
    std::shared_ptr<SinkChannel> channel;
  };

  // Joins the delivery threads of removed registrations that have ended.
  // A removal never waits for its thread, which may be calling the very
  // client whose call removes it.
  void sweep();

  // The buffers of delivered events, kept for the next events: a block of
  // scan data made and freed on two threads at every event makes the
  // allocator give its pages back and fault them in again each time.
  class BufferPool {
   public:
    std::vector<BYTE> take();
    void give(std::vector<BYTE>&& buffer);

   private:
    std::mutex lock;
    std::vector<std::vector<BYTE>> buffers;
  };

  // Made first, gone last: the channels give their buffers back to it.
  BufferPool pool;
  std::mutex lock;
  std::map<Key, Registration> registrations;
  std::vector<std::shared_ptr<SinkChannel>> retired;
};

// The four callbacks the server registers with the library.
void AlertCallback(DWORD handle, const unsigned char* alert, DWORD length, DWORD clientId);
void NotificationCallback(DWORD handle, DWORD category, DWORD id, const unsigned char* data, DWORD size,
                          DWORD clientId);
LONG AsyncDataCallback(DWORD clientId, DWORD context, DWORD handle, DWORD type, const unsigned char* data,
                       DWORD size);
void ReportCallback(DWORD clientId, DWORD handle, const unsigned char* report, DWORD length);
