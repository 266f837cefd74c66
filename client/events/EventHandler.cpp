/*
 * Events enter through the sink methods on the server's calls, are copied into one bounded queue
 * and leave it on the handler's own thread, which looks up the callback and calls it. A single
 * mutex guards the queue, the callback map and the running flags; it is released around client
 * callbacks and around registrations with a server. Three conditions split the waiting: one wakes
 * the delivery thread, one the scan data calls held for room, one an unregistration waiting for a
 * running callback. Lost connections go through the same queue, so their news follows the events
 * already waiting.
 */
#include "client/events/EventHandler.h"

#include "client/connection/ComClient.h"
#include "export/Common/Data.h"
#include "export/Common/QmxSettings.h"
#include "protocols/EscCommandFactory.h"
#include "protocols/EscReplies.h"
#include "service/api/QmxApi.h"
#include "service/bpd/BpdScanAsyncDataTask.h"
#include "service/model/events/NotificationIds.h"

#include <algorithm>
#include <limits>

namespace client {

namespace {

// Null data or a size of zero or less gives an empty vector; the check comes before the pointer
// arithmetic, which a negative size would send backwards.
std::vector<unsigned char> copyOf(const unsigned char* data, LONG size) {
  return data && size > 0 ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>();
}

// A negative size counts as 0 here; cast directly to size_t it would become a huge length.
std::string hexOf(const unsigned char* data, LONG size) {
  return hexDump(data, data && size > 0 ? static_cast<std::size_t>(size) : 0);
}

// Ids are logged unsigned, as the callbacks receive them: -1 prints as 4294967295.
std::string number(LONG value) { return std::to_string(static_cast<DWORD>(value)); }

const char* nameOf(EventKind kind) {
  switch (kind) {
    case EventKind::Alert:
      return "AlertHandler";
    case EventKind::Notification:
      return "NotificationHandler";
    case EventKind::AsyncData:
      return "AsyncDataHandler";
    case EventKind::Report:
      return "ReportHandler";
  }
  return "";
}

}  // namespace

EventHandler::EventHandler(EventKind kind, const IID& sinkIid) : kind(kind), sinkIid(sinkIid) {
  if (kind == EventKind::AsyncData) {
    try {
      QmxSettings settings;
      DWORD value = 0;
      // A setting that cannot be read leaves its flag at the default: nothing discarded, packets
      // split. Any value but 0 turns the flag on.
      if (settings.getLong("Settings\\", "ClientDiscardScanData", value, 0)) discardScanData = value != 0;
      if (settings.getLong("Settings\\", "ClientNeedsUnbufferedScanData", value, 0)) splitScanData = value != 0;
    } catch (...) {
      // Unreadable settings keep the defaults.
    }
  }
  // Started after the settings are read, so the thread can use both flags without the lock:
  // nothing writes them afterwards.
  delivery = std::thread([this] { deliverLoop(); });
}

EventHandler::~EventHandler() {
  {
    // The flag changes under the lock so that no waiter can test it, miss the notification and
    // then sleep on. Held scan data calls wake through room and return without queuing.
    std::lock_guard guard(lock);
    running = false;
    events.clear();
    queuedBytes = 0;
  }
  changed.notify_all();
  room.notify_all();
  // The join waits for a callback in progress, so the handler must not be destroyed from within
  // one of its own callbacks.
  if (delivery.joinable()) delivery.join();
}

bool EventHandler::registerCallback(LONG clientId, LONG handle, void* callback, LONG failureCategory,
                                    SinkCall registration) {
  std::lock_guard guard(lock);
  // Indexing creates an empty entry for a new pair; its null callback is what tells a first
  // registration from a replacement.
  Registered& registered = callbacks[{clientId, handle}];
  const bool replaced = registered.callback != nullptr;
  // Replacing the whole entry also clears the pending mark and the remembered scan context. The
  // caller's id equals the key's id here; only renew makes them differ.
  registered = Registered{callback, std::move(registration), clientId, failureCategory, false, 0, 0};
  return replaced;
}

bool EventHandler::hasCallbacks(LONG clientId) const {
  std::lock_guard guard(lock);
  // Keys sort by client id, then handle, so the smallest handle finds the client's first entry.
  // With keys (1,7) and (3,2), a search for client 2 lands on (3,2), and the differing id gives
  // false.
  const auto first = callbacks.lower_bound({clientId, std::numeric_limits<LONG>::min()});
  return first != callbacks.end() && first->first.first == clientId;
}

void EventHandler::renew(IQmx* server, LONG from, LONG to) {
  std::vector<std::pair<LONG, SinkCall>> registrations;  // handle, call
  {
    std::lock_guard guard(lock);
    auto at = callbacks.lower_bound({from, std::numeric_limits<LONG>::min()});
    while (at != callbacks.end() && at->first.first == from) {
      // The registration is copied, not moved: the entry keeps it for renewPending or a later
      // renew.
      registrations.emplace_back(at->first.second, at->second.registration);
      // Inserting into a map leaves the iterator valid. The entry moves with its callerId, so the
      // client goes on seeing its own id. The two ids must differ, or the erase would remove the
      // entry just stored.
      callbacks[{to, at->first.second}] = std::move(at->second);
      at = callbacks.erase(at);
    }
  }
  // Outside the lock: the server may send events while it registers.
  for (const auto& [handle, registration] : registrations) {
    LONG result = 0;
    const HRESULT hr = registration ? registration(server, &result, to, sinkIid, this) : E_FAIL;
    // Two answers must both be good: the HRESULT of the call itself and the result the server
    // returned through it.
    if (SUCCEEDED(hr) && result == 0) continue;
    clientLog(8, std::string(nameOf(kind)) + ": the sink of handle " + number(handle) +
                     " waits for the device to be opened, rc=" +
                     std::to_string(SUCCEEDED(hr) ? static_cast<DWORD>(result) : resultOfFailure(hr)));
    std::lock_guard guard(lock);
    // Looked up again, because the pair may have been unregistered while the lock was free.
    const auto found = callbacks.find({to, handle});
    if (found != callbacks.end()) found->second.pending = true;
  }
}

void EventHandler::renewPending(LONG handle, ComClient& com) {
  struct Pending {
    LONG serverId;
    LONG callerId;
    SinkCall registration;
  };
  // Collected under the lock and registered after it, for every client id that has a pending sink
  // on this handle.
  std::vector<Pending> pending;
  {
    std::lock_guard guard(lock);
    for (const auto& [key, registered] : callbacks)
      if (key.second == handle && registered.pending)
        pending.push_back({key.first, registered.callerId, registered.registration});
  }
  for (const Pending& sink : pending) {
    const DWORD result = com.forwardSink(sink.callerId, Worker{}, [&](IQmx* qmx, LONG* answer, LONG serverId) {
      // The sink is registered only if the client's current server id is still the one its
      // callback is kept under; events under another id would find no callback. Otherwise the
      // entry stays pending.
      return serverId == sink.serverId ? sink.registration(qmx, answer, serverId, sinkIid, this) : E_UNEXPECTED;
    });
    if (result != 0) continue;
    std::lock_guard guard(lock);
    const auto found = callbacks.find({sink.serverId, handle});
    if (found != callbacks.end()) found->second.pending = false;
  }
}

void EventHandler::connectionLost(const std::vector<LONG>& clientIds) {
  if (kind == EventKind::Alert || kind == EventKind::Report) return;
  std::vector<Event> failures;
  {
    std::lock_guard guard(lock);
    for (const auto& [key, registered] : callbacks) {
      if (std::find(clientIds.begin(), clientIds.end(), key.first) == clientIds.end()) continue;
      // The event carries the server's id, like those the server sends; deliverLoop replaces it
      // with the caller's id.
      Event failure{key.second, key.first, 0, 0, {}};
      if (kind == EventKind::AsyncData) {
        // The status packet the library itself sends when a scanner's link
        // is lost: the scan ends with it.
        PStatusEscCommand status;
        status.setConnectionLost();
        // Context and type come from the last scan data delivered to this callback, and are 0 if
        // there were none.
        failure.first = registered.context;
        failure.second = registered.type;
        failure.bytes.assign(status.getBuffer(), status.getBuffer() + status.size());
      } else {
        failure.first = registered.failureCategory;
        // The HID category is told an open error; any other category gets the printer error state.
        failure.second = registered.failureCategory == kHidNotification ? static_cast<LONG>(kHidOpenError)
                                                                        : static_cast<LONG>(kPrinterErrorState);
      }
      failures.push_back(std::move(failure));
    }
  }
  if (!failures.empty())
    clientLog(1, std::string(nameOf(kind)) + ": the server's connection is lost; " + std::to_string(failures.size()) +
                     " callbacks are told");
  // Never held for room: the queue's bound cannot keep this news back.
  std::lock_guard guard(lock);
  if (!running) return;
  for (Event& failure : failures) {
    // The bytes are counted even though the bound is not checked, since deliverLoop subtracts them
    // for each event it takes.
    queuedBytes += failure.bytes.size();
    events.push_back(std::move(failure));
  }
  changed.notify_one();
}

void EventHandler::unregisterCallback(LONG clientId, LONG handle) {
  std::unique_lock guard(lock);
  const std::pair<LONG, LONG> key{clientId, handle};
  // Events still queued for the pair find no callback and are discarded by deliverLoop. The lock
  // is held from here to the wait, so no new call for the pair can begin in between.
  callbacks.erase(key);
  // The callback runs outside the lock: a client that frees what its
  // callback uses once this returns must not meet a call still running.
  if (std::this_thread::get_id() == delivery.get_id()) return;
  // Only a running call of this very pair is waited for; a slow callback of another pair does not
  // delay the caller.
  delivered.wait(guard, [&] { return !delivering || deliveringKey != key; });
}

std::uint64_t EventHandler::dropped() const {
  std::lock_guard guard(lock);
  return droppedEvents;
}

HRESULT EventHandler::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  // Only the two interfaces are answered. No reference is taken, as AddRef counts nothing.
  if (riid == IID_IUnknown || riid == sinkIid) {
    *object = static_cast<IEvents*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT EventHandler::queue(EventKind eventKind, Event event) {
  // A sink of another kind answers the other methods and drops the event.
  if (eventKind != kind) return S_OK;
  std::size_t droppedNow = 0;
  {
    std::unique_lock guard(lock);
    const std::size_t size = event.bytes.size();
    // An empty queue takes an event of any size. Without that, one larger than kBytesHeld would
    // wait forever as scan data, and for other kinds the loop below would run on into an empty
    // queue.
    const auto fits = [&] {
      return events.empty() || (events.size() < kQueueLimit && queuedBytes + size <= kBytesHeld);
    };
    if (kind == EventKind::AsyncData) {
      // Scan data wait for room: the server's call (and the device read
      // behind it) is held instead of a piece of the image being lost.
      room.wait(guard, [&] { return !running || fits(); });
    } else {
      while (!fits()) {
        queuedBytes -= events.front().bytes.size();
        events.pop_front();
        ++droppedEvents;
        ++droppedNow;
      }
    }
    // A scan data call woken by the destructor ends here, its event discarded.
    if (!running) return S_OK;
    queuedBytes += size;
    events.push_back(std::move(event));
  }
  changed.notify_one();
  if (droppedNow > 0)
    clientLog(1, std::string(nameOf(kind)) + ": " + std::to_string(kQueueLimit) + " events or " +
                     std::to_string(kBytesHeld) + " bytes wait for delivery; the oldest " + std::to_string(droppedNow) +
                     " dropped");
  return S_OK;
}

HRESULT EventHandler::onAlert(LONG handle, const unsigned char* alert, LONG length, LONG clientId) {
  if (kind != EventKind::Alert) return S_OK;
  ClientTrace trace([&] {
    return "AlertHandler::onAlert() callback clientId=" + number(clientId) + " alert=" + hexOf(alert, length);
  });
  // The result can be named before the call because queue returns S_OK on every path.
  trace.resultText([] { return std::string("S_OK"); });
  return queue(EventKind::Alert, {handle, clientId, 0, 0, copyOf(alert, length)});
}

HRESULT EventHandler::onNotification(LONG handle, LONG category, LONG id, const unsigned char* data, LONG size,
                                     LONG clientId) {
  if (kind != EventKind::Notification) return S_OK;
  ClientTrace trace([&] {
    return "NotificationHandler::onNotification() clientId=" + number(clientId) + " handle=" + number(handle) +
           " category=" + number(category) + " id=" + number(id) + " notification=\"" + hexOf(data, size) + "\"";
  });
  trace.resultText([] { return std::string("S_OK"); });
  return queue(EventKind::Notification, {handle, clientId, category, id, copyOf(data, size)});
}

HRESULT EventHandler::onAsyncData(LONG handle, LONG type, const unsigned char* data, LONG size, LONG clientId,
                                  LONG context) {
  if (kind != EventKind::AsyncData) return S_OK;
  // The lock is taken for the count only if this level is logged. The count leaves out the event
  // now arriving.
  if (clientLogEnabled(8)) {
    std::size_t waiting;
    {
      std::lock_guard guard(lock);
      waiting = events.size();
    }
    clientLog(8, "AsyncDataHandler::doOnAsyncData() handle=" + number(handle) + " clientId=" + number(clientId) +
                     " size=" + number(size) + " list size=" + std::to_string(waiting));
  }
  // For scan data, first is the context and second the type, the reverse of the order of the
  // parameters.
  return queue(EventKind::AsyncData, {handle, clientId, context, type, copyOf(data, size)});
}

HRESULT EventHandler::onReport(LONG clientId, LONG handle, const unsigned char* report, LONG size) {
  if (kind != EventKind::Report) return S_OK;
  ClientTrace trace([&] {
    return "ReportHandler::doOnReport() clientId=" + number(clientId) + " handle=" + number(handle) +
           " report=" + hexOf(report, size);
  });
  trace.resultText([] { return std::string("S_OK"); });
  // The sink method takes the client id first, Event the handle; both are LONG, so a swap would
  // compile unnoticed.
  return queue(EventKind::Report, {handle, clientId, 0, 0, copyOf(report, size)});
}

void EventHandler::deliverLoop() {
  std::unique_lock guard(lock);
  for (;;) {
    changed.wait(guard, [this] { return !running || !events.empty(); });
    if (!running) return;
    // The event leaves the queue before its callback is looked up, so one without a callback frees
    // its room too.
    Event event = std::move(events.front());
    events.pop_front();
    queuedBytes -= event.bytes.size();
    // All are woken, since several server calls may be waiting with events of different sizes.
    room.notify_all();
    auto found = callbacks.find({event.clientId, event.handle});
    void* callback = found == callbacks.end() ? nullptr : found->second.callback;
    if (!callback) continue;
    event.clientId = found->second.callerId;
    if (kind == EventKind::AsyncData) {
      // Kept for connectionLost, which gives its status packet the context and type of the last
      // scan data.
      found->second.context = event.first;
      found->second.type = event.second;
    }
    // Outside the lock: the callback may call into the library, and new
    // events keep being queued meanwhile.
    delivering = true;
    // The key is copied, as the callback pointer was: the entry may be erased while the lock is
    // free.
    deliveringKey = found->first;
    guard.unlock();
    deliver(event, callback);
    guard.lock();
    delivering = false;
    delivered.notify_all();
  }
}

void EventHandler::deliver(const Event& event, void* callback) {
  const DWORD size = static_cast<DWORD>(event.bytes.size());
  const unsigned char* bytes = event.bytes.data();
  switch (kind) {
    case EventKind::Alert:
      // The pointer is cast back to the function type of the handler's kind, so it must have been
      // registered as that type. The order of handle and client id differs between the types.
      reinterpret_cast<AlertCallback>(callback)(event.handle, bytes, size, event.clientId);
      break;
    case EventKind::Notification:
      reinterpret_cast<NotificationCallback>(callback)(event.handle, event.first, event.second, bytes, size,
                                                       event.clientId);
      break;
    case EventKind::Report:
      reinterpret_cast<ReportFunction>(callback)(event.clientId, event.handle, bytes, size);
      break;
    case EventKind::AsyncData:
      deliverAsyncData(event, callback);
      break;
  }
}

// A Cpd scanner's data arrive as a run of ESC packets; the client gets one
// packet per call. A packet cut short, or bytes that are no known packet,
// end the record: packets never span two events. A Bpd scanner's events
// (image bytes, a job or page marker, a state text, told apart by their
// type) are no ESC packets: each reaches the callback whole.
void EventHandler::deliverAsyncData(const Event& event, void* callback) {
  const auto function = reinterpret_cast<AsyncDataCallback>(callback);
  auto call = [&](const unsigned char* data, std::size_t length) {
    const LONG result =
        function(event.clientId, event.first, event.handle, event.second, data, static_cast<DWORD>(length));
    // An error from the callback is only logged; the packets after it are still delivered.
    if (result != 0) clientLog(8, "AsyncDataHandler::sendAsyncData() callback error=" + std::to_string(result));
  };
  const auto type = static_cast<DWORD>(event.second);
  if (type == BpdScanAsyncDataTask::kScanData || type == BpdScanAsyncDataTask::kJobAlert ||
      type == BpdScanAsyncDataTask::kStateText) {
    // The discard setting drops image bytes only; job markers and state texts still reach the
    // client.
    if (!(discardScanData && type == BpdScanAsyncDataTask::kScanData)) call(event.bytes.data(), event.bytes.size());
    return;
  }
  if (!splitScanData) {
    call(event.bytes.data(), event.bytes.size());
    return;
  }
  EscCommandFactory* factory = EscCommandFactory::getInstance();
  std::size_t at = 0;
  // The position never passes the end, so the unsigned subtraction cannot wrap. Fewer than 8 bytes
  // left cannot hold a header.
  while (event.bytes.size() - at >= 8) {
    const Data header(event.bytes.data() + at, 8);
    const std::unique_ptr<EscCommand> command(factory->makeCommand(header));
    EscCommand* made = command.get();
    if (dynamic_cast<StandardEscCommand*>(made) || dynamic_cast<NullEscCommand*>(made)) break;
    // The header counts as well: a payload of 100 bytes makes a packet of 108.
    const std::size_t length = 8 + command->getPayloadLength();
    if (length > event.bytes.size() - at) break;
    if (!(discardScanData && dynamic_cast<PScanDataEscCommand*>(made))) call(event.bytes.data() + at, length);
    at += length;
    // Taken only after the callback has returned. It lets the destructor stop a long record
    // between two packets.
    std::lock_guard guard(lock);
    if (!running) break;
  }
}

}  // namespace client
