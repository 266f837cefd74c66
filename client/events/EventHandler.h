// The client's event sinks: one process-wide handler per kind of event
// (alerts, notifications, scan data, HID reports). Each is the IEvents sink
// handed to the server; it keeps the client's C callbacks by (client id,
// device handle), queues each event the server sends and calls the
// callback on a delivery thread of its own, so that the server's call
// returns after a copy.
//
// Callbacks run outside the handler's lock: a callback may call back into
// the library, its own handler's registration included. The queue is
// bounded (kQueueLimit events, kBytesHeld bytes). Scan data are never
// dropped: the server's call waits while the queue is full, which holds
// the server's delivery and, behind it, the device read. Other events are
// dropped oldest first with a log line, and the server's call never fails
// for them.
//
// When the connection to a server breaks, the callbacks of its client ids
// are told at once: a scan callback receives a status packet saying the
// connection was lost, a notification callback its kind's error
// notification (alerts and reports have no form for it).
//
// Callbacks are kept under the id the server knows the client by. A sink
// carried over to a new server (renew) is kept under the new server's id
// while its callback is still called with the id the client holds.
#pragma once

#include "platform/com/com.h"
#include "tools/proxy/QmxInterfaces.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace client {

class ComClient;

enum class EventKind { Alert, Notification, AsyncData, Report };

class EventHandler final : public IEvents {
 public:
  // At most this many events, and bytes, of one kind wait for delivery.
  static constexpr std::size_t kQueueLimit = 1000;
  static constexpr std::size_t kBytesHeld = 4u * 1024u * 1024u;

  EventHandler(EventKind kind, const IID& sinkIid);
  // Stops the delivery thread; queued events are discarded without a call.
  ~EventHandler();
  EventHandler(const EventHandler&) = delete;
  EventHandler& operator=(const EventHandler&) = delete;

  // The server call that registers a sink: (server, result, the server's
  // client id, the sink's interface id, the sink).
  using SinkCall = std::function<HRESULT(IQmx*, LONG*, LONG, const IID&, IEvents*)>;

  // Stores the callback for the pair, replacing an earlier one; false when
  // there was none. The callback is the C function of the kind
  // (AlertCallback ...); `failureCategory` the notification category it is
  // told a lost connection with (notifications only); `registration` the
  // server call that registers it again with another server.
  bool registerCallback(LONG clientId, LONG handle, void* callback, LONG failureCategory = 0,
                        SinkCall registration = {});
  // Once it returns, the pair's callback is not running and is not called
  // again (called from that callback itself, it cannot wait for it).
  void unregisterCallback(LONG clientId, LONG handle);

  // Whether callbacks are kept under the server's client id.
  bool hasCallbacks(LONG clientId) const;
  // The callbacks kept under `from` (an id of a server that is gone) move
  // to `to`, an id of `server`, and are registered with it. A registration
  // that it refuses (a device it does not hold yet) stays pending.
  void renew(IQmx* server, LONG from, LONG to);
  // Registers the pending sinks of the device where their client's sinks
  // are now: once a client of this process has opened it there.
  void renewPending(LONG handle, ComClient& com);

  // The server of these client ids is gone: their callbacks are told.
  void connectionLost(const std::vector<LONG>& clientIds);

  // Events dropped because the queue was full (for tests and diagnostics).
  std::uint64_t dropped() const;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  // Process-wide objects: their life is the library's, not COM's.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT onAlert(LONG handle, const unsigned char* alert, LONG length, LONG clientId) override;
  HRESULT onNotification(LONG handle, LONG category, LONG id, const unsigned char* data, LONG size,
                         LONG clientId) override;
  HRESULT onAsyncData(LONG handle, LONG type, const unsigned char* data, LONG size, LONG clientId,
                      LONG context) override;
  HRESULT onReport(LONG clientId, LONG handle, const unsigned char* report, LONG size) override;

 private:
  struct Event {
    LONG handle = 0;
    LONG clientId = 0;
    LONG first = 0;   // category, or the scan job's context
    LONG second = 0;  // notification id, or the scan data's type
    std::vector<unsigned char> bytes;
  };

  HRESULT queue(EventKind eventKind, Event event);
  void deliverLoop();
  void deliver(const Event& event, void* callback);
  void deliverAsyncData(const Event& event, void* callback);

  struct Registered {
    void* callback = nullptr;
    SinkCall registration;
    LONG callerId = 0;  // the id the callback is called with
    LONG failureCategory = 0;
    bool pending = false;  // not registered with the server yet
    LONG context = 0;      // of the last scan data, for the failure's status
    LONG type = 0;
  };

  const EventKind kind;
  const IID sinkIid;
  // Read once when the handler is made (scan data only).
  bool discardScanData = false;
  bool splitScanData = true;

  mutable std::mutex lock;  // guards everything below
  std::condition_variable changed;
  std::condition_variable room;  // scan data may be queued again
  std::condition_variable delivered;  // a callback has returned
  bool running = true;
  // The pair whose callback runs on the delivery thread, if one does.
  bool delivering = false;
  std::pair<LONG, LONG> deliveringKey;
  std::deque<Event> events;
  std::size_t queuedBytes = 0;
  std::map<std::pair<LONG, LONG>, Registered> callbacks;
  std::uint64_t droppedEvents = 0;
  std::thread delivery;  // started last, joined first
};

}  // namespace client
