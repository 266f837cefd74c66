/*
 * Plays back scripted device behaviour and records what is done on the fake connections. Tests
 * fill the tables; openResult, write, visit and deliverOnClosing act on them. Whatever reaches a
 * device runs as a job on the one reader thread: visits and closes wait for their job, while the
 * other deliveries are only posted. One mutex guards the tables and counters. It is released
 * before a device or responder is called and before a job is waited for, because the jobs take it
 * themselves.
 */
#include "service/testing/FakeTransport.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "protocols/TransportNames.h"
#include "service/model/events/Notification.h"
#include "service/model/frame/Device.h"
#include "service/testing/FakeConnection.h"
#include "service/testing/FakeVisitor.h"

#include <atomic>

namespace {

// How long a visit waits for the reader thread to hand over a reply.
constexpr DWORD kReplyWait = 10000;

std::atomic<FakeTransport*> state{nullptr};

// Only these visitors use queued replies; a visit by another name is just recorded and given its
// scripted result.
bool isDataVisitor(const std::string& name) {
  return name == VisitorName::npaData || name == VisitorName::escCommand || name == VisitorName::objectStoreData ||
         name == VisitorName::cache;
}

}  // namespace

FakeTransport* FakeTransport::current() { return state.load(); }

void FakeTransport::create() {
  if (!state.load()) state.store(new FakeTransport());
}

// The pointer is cleared before the delete starts, so current() already answers null while the
// destructor waits for the reader. With no state this deletes null, which does nothing.
void FakeTransport::destroy() { delete state.exchange(nullptr); }

FakeTransport::FakeTransport() : reader(std::make_unique<FakeReader>()) {}

// Joins the reader first: jobs still queued run to their end here and need the mutex and the
// tables.
FakeTransport::~FakeTransport() { reader.reset(); }

void FakeTransport::deviceAttached(DWORD handle, Device* device) {
  std::lock_guard<std::mutex> guard(mutex);
  // A later device on the same handle replaces the pointer, while the count covers them all.
  devices[handle] = device;
  ++users[handle];
}

void FakeTransport::deviceReleased(DWORD handle) {
  std::lock_guard<std::mutex> guard(mutex);
  // The entry goes with the last user, so a delivery can no longer find the device here; an open
  // connection may still lead to it through openDevices.
  if (--users[handle] <= 0) {
    users.erase(handle);
    devices.erase(handle);
  }
}

void FakeTransport::connectionOpened(DWORD handle, Device* device) {
  if (!device) return;
  std::lock_guard<std::mutex> guard(mutex);
  // A new entry starts as a null device with count 0, so the first open makes it 1.
  auto& entry = openDevices[handle];
  entry.first = device;
  ++entry.second;
}

void FakeTransport::connectionClosed(DWORD handle) {
  std::lock_guard<std::mutex> guard(mutex);
  const auto found = openDevices.find(handle);
  // A close without a counted open changes nothing.
  if (found != openDevices.end() && --found->second.second <= 0) openDevices.erase(found);
}

Device* FakeTransport::findDevice(DWORD handle) {
  // Takes no lock, since std::mutex must not be locked twice by one thread. Holders of connections
  // come before devices that merely have one open.
  const auto held = devices.find(handle);
  if (held != devices.end()) return held->second;
  const auto open = openDevices.find(handle);
  return open == openDevices.end() ? nullptr : open->second.first;
}

void FakeTransport::write(DWORD handle, Data& data) {
  // Recorded first, because consume below takes the bytes out of the data. Failed writes are
  // recorded too.
  recordVisit(handle, "write", &data);
  std::vector<std::vector<unsigned char>> answers;
  DWORD result = 0;
  {
    std::lock_guard<std::mutex> guard(mutex);
    const auto script = writeScripts.find(handle);
    if (script != writeScripts.end() && script->second.result != 0) {
      // With okWrites 2 and result 5, two writes pass (2 to 1, 1 to 0), then every further write
      // reports 5 until the script changes.
      if (script->second.okWrites > 0) {
        --script->second.okWrites;
      } else {
        result = script->second.result;
      }
    }
    auto& pending = afterWrites[handle];
    // Each write counts, even one that fails. With A due after 3 writes and B queued behind it due
    // after 1, the first write leaves A at 2 and B at 0, so B is sent. B then drops below zero,
    // which never equals 0 again, so it is not sent twice. The third write sends A, and both
    // entries leave the front.
    for (auto& [remaining, packet] : pending) {
      if (--remaining == 0) answers.push_back(packet);
    }
    while (!pending.empty() && pending.front().first <= 0) pending.pop_front();
  }
  // As a print connection does: what went out leaves the data.
  const int taken = result == 0 ? data.size() : 0;
  data.consume(taken, false);
  data.setTransferred(taken);
  data.setErrorCode(result);
  // Posted only after the result is set, and not waited for: write may return before the device
  // has the packet.
  for (const auto& packet : answers) deliverPacket(handle, packet);
}

void FakeTransport::setWriteResult(DWORD handle, int okWrites, DWORD result) {
  std::lock_guard<std::mutex> guard(mutex);
  writeScripts[handle] = {okWrites, result};
}

void FakeTransport::deliverAfterWrites(DWORD handle, int writes, const std::vector<unsigned char>& packet) {
  std::lock_guard<std::mutex> guard(mutex);
  // At least 1, because write decrements before it compares with 0; a start of 0 would go to -1
  // and never be sent.
  afterWrites[handle].emplace_back(writes < 1 ? 1 : writes, packet);
}

DWORD FakeTransport::openResult(DWORD handle, const std::string& connectionName) {
  std::lock_guard<std::mutex> guard(mutex);
  // Counted before the result is looked up, so failed opens count as well.
  ++opens[{handle, connectionName}];
  const auto found = openResults.find(handle);
  return found == openResults.end() ? 0 : found->second;
}

void FakeTransport::countClose(DWORD handle, const std::string& connectionName) {
  std::lock_guard<std::mutex> guard(mutex);
  ++closes[{handle, connectionName}];
}

void FakeTransport::recordVisit(DWORD handle, const std::string& what, const Data* data) {
  std::string line = what;
  // Bytes 1b 40 in a write give the line "write 1b40"; without data the line is the name alone.
  if (data) line += " " + toHexString(data->getBuffer(), data->size());
  std::lock_guard<std::mutex> guard(mutex);
  visits[handle].push_back(line);
}

void FakeTransport::postDelivery(DWORD handle, std::function<void(Device&)> delivery) {
  reader->post(deliveryJob(handle, std::move(delivery)));
}

std::function<void()> FakeTransport::deliveryJob(DWORD handle, std::function<void(Device&)> delivery) {
  return [this, handle, delivery = std::move(delivery)] {
    Device* device = nullptr;
    {
      std::lock_guard<std::mutex> guard(mutex);
      device = findDevice(handle);
      // With no device the job ends uncounted, yet the reader still marks it done, so anyone
      // waiting for it is released.
      if (!device) return;
      ++deliveries;
    }
    // The device stays alive while it holds connections; tests keep them
    // for as long as they deliver.
    delivery(*device);
  };
}

void FakeTransport::deliverOnClose(DWORD handle, const std::vector<unsigned char>& packet) {
  std::lock_guard<std::mutex> guard(mutex);
  closeDeliveries[handle] = packet;
  // Drops the outcome of an earlier close, so getCloseWaitedForDelivery answers false until the
  // next scripted close has finished.
  closeWaits.erase(handle);
}

bool FakeTransport::getCloseWaitedForDelivery(DWORD handle) {
  std::lock_guard<std::mutex> guard(mutex);
  const auto found = closeWaits.find(handle);
  return found != closeWaits.end() && found->second;
}

void FakeTransport::deliverOnClosing(DWORD handle) {
  std::vector<unsigned char> packet;
  {
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = closeDeliveries.find(handle);
    if (found == closeDeliveries.end()) return;
    // Taken out of the table, so one script serves one close and later closes return early.
    packet = std::move(found->second);
    closeDeliveries.erase(found);
  }
  // A real adapter gives its reader seconds to end the delivery in flight.
  constexpr DWORD kReaderEndWait = 5000;
  // The mutex is free here because the job locks it. Called on the reader thread itself, this
  // would wait for a job that cannot start and run into the time-out.
  const bool ended = reader->postAndWait(deliveryJob(handle,
                                                     [packet](Device& device) {
                                                       Data bytes(packet.data(), static_cast<int>(packet.size()));
                                                       device.doAccept(bytes);
                                                     }),
                                         kReaderEndWait);
  std::lock_guard<std::mutex> guard(mutex);
  closeWaits[handle] = ended;
}

void FakeTransport::visit(FakeVisitor& visitor, FakeConnection& connection) {
  const std::string name = visitor.getName();
  const DWORD handle = connection.getHandle();
  Data* data = visitor.getData();
  recordVisit(handle, name, data);
  DWORD result = 0;
  std::deque<Reply>::value_type reply{{}, FakeReplyMode::NoReply};
  bool haveReply = false;
  {
    std::lock_guard<std::mutex> guard(mutex);
    const auto scripted = visitorResults.find(name);
    if (scripted != visitorResults.end()) result = scripted->second;
    auto& queue = replies[handle];
    // A scripted failure leaves the queue alone, so the reply stays for the next visit that
    // succeeds.
    if (result == 0 && isDataVisitor(name) && !queue.empty()) {
      reply = queue.front();
      queue.pop_front();
      haveReply = true;
    }
  }
  visitor.setErrorCode(result);
  // The order matters from here: a scripted failure beats the responder, and the responder beats
  // queued replies.
  if (result != 0 || !isDataVisitor(name)) return;
  if (name == VisitorName::objectStoreData && answerObjectStore(handle, data)) return;
  // An empty queue, NoReply and Late look the same to the caller: the visitor keeps result 0 and
  // the time-out is set on its data. Late also stores the packet for releaseLateReplies.
  if (!haveReply || reply.mode != FakeReplyMode::OnTime) {
    // No answer within the transport's wait.
    if (data) data->setErrorCode(ERROR_TIMEOUT);
    if (haveReply && reply.mode == FakeReplyMode::Late) {
      std::lock_guard<std::mutex> guard(mutex);
      lateReplies.emplace_back(handle, reply.packet);
    }
    return;
  }
  Device* device = nullptr;
  {
    std::lock_guard<std::mutex> guard(mutex);
    device = findDevice(handle);
  }
  if (!device) {
    if (data) data->setErrorCode(ERROR_TIMEOUT);
    return;
  }
  const std::vector<unsigned char> packet = reply.packet;
  // The packet is captured by value, since the job may still run after the wait has timed out and
  // this call has returned. The lock inside covers the counter alone; held across doAccept, it
  // would block any call the device makes back into this object.
  const bool delivered = reader->postAndWait(
      [this, device, packet] {
        {
          std::lock_guard<std::mutex> guard(mutex);
          ++deliveries;
        }
        Data bytes(packet.data(), static_cast<int>(packet.size()));
        device->doAccept(bytes);
      },
      kReplyWait);
  if (!delivered && data) data->setErrorCode(ERROR_TIMEOUT);
}

bool FakeTransport::answerObjectStore(DWORD handle, Data* request) {
  FakeObjectStoreResponder* responder = nullptr;
  Device* device = nullptr;
  {
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = responders.find(handle);
    // False sends visit on to the queued replies. Once a responder exists the answer is true, even
    // when the request ends in a time-out.
    if (found == responders.end()) return false;
    responder = found->second;
    device = findDevice(handle);
  }
  // Built from pointer and size, so zero bytes inside the request are kept.
  const std::string text = request ? std::string(reinterpret_cast<const char*>(request->getBuffer()),
                                                 static_cast<std::size_t>(request->size()))
                                   : std::string();
  const std::vector<std::vector<unsigned char>> packets = responder->answer(handle, text);
  if (packets.empty() || !device) {
    if (request) request->setErrorCode(ERROR_TIMEOUT);
    return true;
  }
  // One job carries all packets, so no other delivery can come between them, and kReplyWait bounds
  // the whole batch rather than each packet. Each packet counts as its own delivery.
  const bool delivered = reader->postAndWait(
      [this, device, packets] {
        for (const auto& packet : packets) {
          {
            std::lock_guard<std::mutex> guard(mutex);
            ++deliveries;
          }
          Data bytes(packet.data(), static_cast<int>(packet.size()));
          device->doAccept(bytes);
        }
      },
      kReplyWait);
  if (!delivered && request) request->setErrorCode(ERROR_TIMEOUT);
  return true;
}

void FakeTransport::setObjectStoreResponder(DWORD handle, FakeObjectStoreResponder* responder) {
  std::lock_guard<std::mutex> guard(mutex);
  if (responder) {
    responders[handle] = responder;
  } else {
    responders.erase(handle);
  }
}

std::vector<std::string> FakeTransport::devicesToReport() {
  std::lock_guard<std::mutex> guard(mutex);
  return reportedDevices;
}

void FakeTransport::discovered(const std::string& parameters, const std::string& specific, bool isSpecific) {
  std::lock_guard<std::mutex> guard(mutex);
  // A specific search only stores its text; the count and the last parameters belong to general
  // searches.
  if (isSpecific) {
    lastDiscoverSpecific = specific;
  } else {
    ++discoverCount;
    lastDiscoverParameters = parameters;
  }
}

DWORD FakeTransport::discoverResult() {
  std::lock_guard<std::mutex> guard(mutex);
  return discoverResultValue;
}

void FakeTransport::reset() {
  // The tables devices, users and openDevices stay, so later releases and closes still match their
  // counts. Jobs already posted also stay and may raise deliveries after it is set to 0; call
  // waitIdle first when a test needs an exact count.
  std::lock_guard<std::mutex> guard(mutex);
  replies.clear();
  lateReplies.clear();
  visitorResults.clear();
  visits.clear();
  openResults.clear();
  opens.clear();
  closes.clear();
  reportedDevices.clear();
  discoverCount = 0;
  discoverResultValue = 0;
  lastDiscoverParameters.clear();
  lastDiscoverSpecific.clear();
  deliveries = 0;
  writeScripts.clear();
  afterWrites.clear();
  responders.clear();
  closeDeliveries.clear();
  closeWaits.clear();
}

void FakeTransport::addDevice(const std::string& propertyText) {
  std::lock_guard<std::mutex> guard(mutex);
  reportedDevices.push_back(propertyText);
}

void FakeTransport::setDiscoverResult(DWORD result) {
  std::lock_guard<std::mutex> guard(mutex);
  discoverResultValue = result;
}

int FakeTransport::getDiscoverCount() {
  std::lock_guard<std::mutex> guard(mutex);
  return discoverCount;
}

std::string FakeTransport::getLastDiscoverParameters() {
  std::lock_guard<std::mutex> guard(mutex);
  return lastDiscoverParameters;
}

std::string FakeTransport::getLastDiscoverSpecific() {
  std::lock_guard<std::mutex> guard(mutex);
  return lastDiscoverSpecific;
}

void FakeTransport::queueReply(DWORD handle, const std::vector<unsigned char>& packet, FakeReplyMode mode) {
  std::lock_guard<std::mutex> guard(mutex);
  replies[handle].push_back({packet, mode});
}

void FakeTransport::setVisitorResult(const std::string& visitorName, DWORD result) {
  std::lock_guard<std::mutex> guard(mutex);
  visitorResults[visitorName] = result;
}

std::vector<std::string> FakeTransport::getVisits(DWORD handle) {
  std::lock_guard<std::mutex> guard(mutex);
  // Uses find rather than the index operator, so asking about an unknown handle adds no entry.
  const auto found = visits.find(handle);
  return found == visits.end() ? std::vector<std::string>() : found->second;
}

void FakeTransport::setOpenResult(DWORD handle, DWORD result) {
  std::lock_guard<std::mutex> guard(mutex);
  openResults[handle] = result;
}

int FakeTransport::getOpenCount(DWORD handle, const std::string& connectionName) {
  std::lock_guard<std::mutex> guard(mutex);
  const auto found = opens.find({handle, connectionName});
  return found == opens.end() ? 0 : found->second;
}

int FakeTransport::getCloseCount(DWORD handle, const std::string& connectionName) {
  std::lock_guard<std::mutex> guard(mutex);
  const auto found = closes.find({handle, connectionName});
  return found == closes.end() ? 0 : found->second;
}

int FakeTransport::getConnectionUsers(DWORD handle) {
  std::lock_guard<std::mutex> guard(mutex);
  const auto found = users.find(handle);
  return found == users.end() ? 0 : found->second;
}

void FakeTransport::deliverPacket(DWORD handle, const std::vector<unsigned char>& packet) {
  postDelivery(handle, [packet](Device& device) {
    Data bytes(packet.data(), static_cast<int>(packet.size()));
    device.doAccept(bytes);
  });
}

void FakeTransport::deliverNotification(DWORD handle, DWORD category, DWORD id) {
  postDelivery(handle, [category, id](Device& device) {
    Notification notification;
    notification.setCategory(category);
    notification.setId(id);
    device.doAccept(notification);
  });
}

void FakeTransport::loseConnection(DWORD handle) {
  // Only tells the device; the connection tables and counts stay as they are.
  postDelivery(handle, [](Device& device) { device.onConnectionLost(); });
}

void FakeTransport::releaseLateReplies() {
  std::vector<std::pair<DWORD, std::vector<unsigned char>>> late;
  {
    std::lock_guard<std::mutex> guard(mutex);
    // The swap empties the list under the lock, so a reply is released once. The packets go out in
    // the order they were held back, to whichever device has the handle when the reader runs them.
    late.swap(lateReplies);
  }
  for (const auto& [handle, packet] : late) deliverPacket(handle, packet);
}

bool FakeTransport::waitIdle(DWORD milliseconds) { return reader->waitIdle(milliseconds); }

int FakeTransport::getDeliveryCount() {
  std::lock_guard<std::mutex> guard(mutex);
  // Raised just before the device is called, so a delivery may be counted while it is still
  // running; after waitIdle returns true the posted ones have ended.
  return deliveries;
}
