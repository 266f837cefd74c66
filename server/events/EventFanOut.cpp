#include "server/events/EventFanOut.h"

#include "export/Common/LazySingleton.h"
#include "platform/com/marshal.h"
#include "server/events/ComException.h"
#include "server/events/ComInitialize.h"
#include "server/log/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <optional>

namespace {

LazySingleton<EventFanOut> instance;

// A sink that answered a failure gets one more try this much later.
constexpr auto kRetryDelay = std::chrono::milliseconds(2000);
// Buffers kept for new events: enough for the events of a scan in flight,
// none larger than a few scan blocks.
constexpr std::size_t kPooledBuffers = 16;
constexpr std::size_t kMaxPooledCapacity = 1024 * 1024;
constexpr std::size_t kMinPooledCapacity = 4096;

bool channelGone(HRESULT hr) {
  return hr == platform::com::kChannelFailure || hr == RPC_E_DISCONNECTED || hr == CO_E_OBJNOTCONNECTED;
}

}  // namespace

// One sink's queue and delivery thread.
class EventFanOut::SinkChannel {
 public:
  SinkChannel(IEvents* sink, BufferPool& pool) : sink(sink), pool(pool) {
    sink->AddRef();
    thread = std::thread([this] { run(); });
  }
  ~SinkChannel() {
    stop();
    if (thread.joinable()) thread.join();
  }

  void post(DeviceEvent event) {
    std::unique_lock guard(queueLock);
    const std::size_t size = event.bytes.size();
    if (event.kind == EventKind::AsyncData) {
      // Never dropped: the device read waits while the sink catches up.
      room.wait(guard, [&] { return dead || stopping || queue.empty() || queuedBytes + size <= kScanDataHeld; });
    } else if (!dead && !stopping && (queue.size() >= kMaxEvents || queuedBytes + size > kEventsHeld)) {
      ++droppedEvents;
      guard.unlock();
      serverLog(1, "EventFanOut: a sink is " + std::to_string(kEventsHeld) + " bytes behind; event of handle " +
                       std::to_string(static_cast<DWORD>(event.handle)) + " dropped");
      return;
    }
    if (dead || stopping) return;
    queuedBytes += size;
    queue.push_back(std::move(event));
    ready.notify_one();
  }

  void stop() {
    std::lock_guard guard(queueLock);
    stopping = true;
    ready.notify_all();
    room.notify_all();
  }
  bool isFinished() const { return finished.load(); }

 private:
  HRESULT call(const DeviceEvent& e) {
    const unsigned char* data = e.hasBytes ? e.bytes.data() : nullptr;
    const auto size = static_cast<LONG>(e.bytes.size());
    switch (e.kind) {
      case EventKind::Alert: return sink->onAlert(e.handle, data, size, e.clientId);
      case EventKind::Notification: return sink->onNotification(e.handle, e.first, e.second, data, size, e.clientId);
      case EventKind::AsyncData: return sink->onAsyncData(e.handle, e.first, data, size, e.clientId, e.context);
      case EventKind::Report: return sink->onReport(e.clientId, e.handle, data, size);
    }
    return E_UNEXPECTED;
  }

  void run() {
    std::optional<ComInitialize> apartment;
    try {
      apartment.emplace();
    } catch (const ComException&) {
      // Outside an apartment no call reaches the sink: it is dropped as a
      // gone one is, and the service library's thread never hears of it.
      std::lock_guard guard(queueLock);
      dead = true;
      queue.clear();
      queuedBytes = 0;
      room.notify_all();
    }
    std::unique_lock guard(queueLock);
    for (;;) {
      ready.wait(guard, [&] { return stopping || !queue.empty(); });
      if (stopping) break;
      DeviceEvent event = std::move(queue.front());
      queue.pop_front();
      queuedBytes -= event.bytes.size();
      room.notify_all();
      guard.unlock();
      HRESULT hr = call(event);
      if (FAILED(hr)) logFailure(event, hr);
      if (FAILED(hr) && !channelGone(hr)) {
        guard.lock();
        if (ready.wait_for(guard, kRetryDelay, [&] { return stopping; })) break;
        guard.unlock();
        hr = call(event);
        if (FAILED(hr)) logFailure(event, hr);
      }
      pool.give(std::move(event.bytes));
      guard.lock();
      if (channelGone(hr)) {
        // Nobody is left to read: nothing more is queued or called.
        dead = true;
        queue.clear();
        queuedBytes = 0;
        room.notify_all();
      }
    }
    guard.unlock();
    // Given back as soon as the channel stops, so that the client learns
    // at once that the server no longer holds its sink.
    sink->Release();
    finished.store(true);
  }

  static void logFailure(const DeviceEvent& e, HRESULT hr) {
    if (!serverLogEnabled(8)) return;
    const std::string bytes = hexText(e.bytes.data(), e.bytes.size());
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(hr));
    switch (e.kind) {
      case EventKind::Alert: serverLog(8, "IEvent::onAlert() failed, alert=" + bytes); break;
      case EventKind::Notification:
        serverLog(8, "IEvent::onNotification() failed, cat/id=" + std::to_string(e.first) + "," +
                         std::to_string(e.second) + " failed, hr=" + std::to_string(hr));
        break;
      case EventKind::AsyncData: serverLog(8, "IEvent::onAsyncData() hr=" + std::to_string(hr)); break;
      case EventKind::Report: serverLog(8, "IEvent::onReport() report=" + bytes + " hr=" + hex); break;
    }
  }

  IEvents* sink;
  BufferPool& pool;
  std::mutex queueLock;
  std::condition_variable ready;
  std::condition_variable room;  // scan data may be queued again
  std::deque<DeviceEvent> queue;
  std::size_t queuedBytes = 0;
  std::uint64_t droppedEvents = 0;
  bool stopping = false;
  bool dead = false;
  std::atomic<bool> finished{false};
  std::thread thread;
};

EventFanOut& EventFanOut::getInstance() { return *instance.get(); }

// Ended after the holder's lock is let go: joining a sink thread may wait
// for a call into its client, which must not hold up the callbacks that ask
// for the instance.
void EventFanOut::destroyInstance() { std::unique_ptr<EventFanOut> ending = instance.take(); }

EventFanOut::~EventFanOut() {
  std::map<Key, Registration> all;
  std::vector<std::shared_ptr<SinkChannel>> ended;
  {
    std::lock_guard guard(lock);
    all.swap(registrations);
    ended.swap(retired);
  }
  // Destroying a channel stops and joins its thread, outside the lock.
}

void EventFanOut::sweep() {
  std::vector<std::shared_ptr<SinkChannel>> ended;
  {
    std::lock_guard guard(lock);
    for (auto at = retired.begin(); at != retired.end();) {
      if ((*at)->isFinished()) {
        ended.push_back(std::move(*at));
        at = retired.erase(at);
      } else {
        ++at;
      }
    }
  }
}

bool EventFanOut::add(EventKind kind, LONG clientId, LONG handle, IEvents* sink, bool onlyFirst) {
  sweep();
  const platform::com::ObjectKey sinkKey = platform::com::objectKey(sink);
  std::lock_guard guard(lock);
  if (onlyFirst) {
    for (auto& [key, registration] : registrations) {
      if (key.kind == kind && key.clientId == clientId && key.sink != sinkKey)
        return registration.handles.insert(handle).second;
    }
  }
  Registration& registration = registrations[Key{kind, clientId, sinkKey}];
  if (!registration.channel) registration.channel = std::make_shared<SinkChannel>(sink, pool);
  return registration.handles.insert(handle).second;
}

int EventFanOut::remove(EventKind kind, LONG clientId, LONG handle) {
  int removed = 0;
  {
    std::lock_guard guard(lock);
    for (auto at = registrations.begin(); at != registrations.end();) {
      if (at->first.kind == kind && at->first.clientId == clientId && at->second.handles.erase(handle) > 0) {
        ++removed;
        if (at->second.handles.empty()) {
          at->second.channel->stop();
          retired.push_back(std::move(at->second.channel));
          at = registrations.erase(at);
          continue;
        }
      }
      ++at;
    }
  }
  sweep();
  return removed;
}

void EventFanOut::deliver(DeviceEvent event) {
  static const char* const notifyTexts[] = {"AlertClients::notify(), handle=", "NotificationClients::notify(), handle=",
                                            nullptr, "ReportClients::notify(), handle="};
  if (const char* notify = notifyTexts[static_cast<int>(event.kind)]; notify && serverLogEnabled(8))
    serverLog(8, notify + std::to_string(static_cast<DWORD>(event.handle)));
  // The channels are posted to outside the lock: scan data may hold this
  // thread while a sink catches up, and removals must not wait for that.
  std::vector<std::shared_ptr<SinkChannel>> channels;
  {
    std::lock_guard guard(lock);
    for (auto& [key, registration] : registrations) {
      if (key.kind == event.kind && key.clientId == event.clientId && registration.handles.count(event.handle) > 0)
        channels.push_back(registration.channel);
    }
  }
  // Each sink but the last gets a copy; the last takes the event itself (a
  // block of scan data is not copied once more for the common single sink).
  for (std::size_t i = 0; i < channels.size(); ++i) {
    if (i + 1 < channels.size()) {
      channels[i]->post(event);
    } else {
      channels[i]->post(std::move(event));
    }
  }
}

std::vector<BYTE> EventFanOut::takeBuffer() { return pool.take(); }

std::vector<BYTE> EventFanOut::BufferPool::take() {
  std::lock_guard guard(lock);
  if (buffers.empty()) return {};
  std::vector<BYTE> buffer = std::move(buffers.back());
  buffers.pop_back();
  return buffer;
}

void EventFanOut::BufferPool::give(std::vector<BYTE>&& buffer) {
  if (buffer.capacity() < kMinPooledCapacity || buffer.capacity() > kMaxPooledCapacity) return;
  std::vector<BYTE> kept = std::move(buffer);
  std::lock_guard guard(lock);
  if (buffers.size() < kPooledBuffers) buffers.push_back(std::move(kept));
}

std::size_t EventFanOut::sinkCount() {
  std::lock_guard guard(lock);
  return registrations.size();
}

namespace {

DeviceEvent makeEvent(EventFanOut& fanOut, EventKind kind, DWORD handle, DWORD clientId, const unsigned char* data,
                      DWORD size) {
  DeviceEvent event;
  event.kind = kind;
  event.handle = static_cast<LONG>(handle);
  event.clientId = static_cast<LONG>(clientId);
  event.hasBytes = data != nullptr;
  if (data && size > 0 && size <= platform::com::kMaxBlock) {
    if (size >= kMinPooledCapacity) event.bytes = fanOut.takeBuffer();
    event.bytes.assign(data, data + size);
  }
  return event;
}

}  // namespace

void AlertCallback(DWORD handle, const unsigned char* alert, DWORD length, DWORD clientId) {
  if (serverLogEnabled(8))
    serverLog(8, "AlertCallback() handle=" + std::to_string(handle) + " alert=" + hexText(alert, alert ? length : 0));
  EventFanOut& fanOut = EventFanOut::getInstance();
  fanOut.deliver(makeEvent(fanOut, EventKind::Alert, handle, clientId, alert, length));
}

void NotificationCallback(DWORD handle, DWORD category, DWORD id, const unsigned char* data, DWORD size,
                          DWORD clientId) {
  if (serverLogEnabled(8))
    serverLog(8, "NotificationCallback() handle=" + std::to_string(handle) + " category=" + std::to_string(category) +
                     " id=" + std::to_string(id));
  EventFanOut& fanOut = EventFanOut::getInstance();
  DeviceEvent event = makeEvent(fanOut, EventKind::Notification, handle, clientId, data, size);
  event.first = static_cast<LONG>(category);
  event.second = static_cast<LONG>(id);
  fanOut.deliver(std::move(event));
}

LONG AsyncDataCallback(DWORD clientId, DWORD context, DWORD handle, DWORD type, const unsigned char* data,
                       DWORD size) {
  if (serverLogEnabled(8))
    serverLog(8, "AsyncDataCallback() handle=" + std::to_string(handle) + " dataSize=" + std::to_string(size));
  EventFanOut& fanOut = EventFanOut::getInstance();
  DeviceEvent event = makeEvent(fanOut, EventKind::AsyncData, handle, clientId, data, size);
  event.first = static_cast<LONG>(type);
  event.context = static_cast<LONG>(context);
  fanOut.deliver(std::move(event));
  return 0;
}

void ReportCallback(DWORD clientId, DWORD handle, const unsigned char* report, DWORD length) {
  if (serverLogEnabled(8))
    serverLog(8, "ReportCallback() handle=" + std::to_string(handle) + " report=" + hexText(report, report ? length : 0));
  EventFanOut& fanOut = EventFanOut::getInstance();
  fanOut.deliver(makeEvent(fanOut, EventKind::Report, handle, clientId, report, length));
}
