/*
 * Runs the DOV3 exchange between the adapter below (peer 1) and the layers above (peer 0). Opens,
 * cache requests and registrations hold requestLock, send a frame and wait on an event. Received
 * data comes in through doAccept, where whole messages go to their handlers and other bytes to a
 * stream reader; answers set the events and payloads travel up. What the current wait expects is
 * shared under answerLock. On print and scan channels a monitor thread reports a long silence
 * upward as a lost connection.
 */
#include "transports/dov3/channel/Dov3Protocol.h"

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/channel/Dov3AbortConnectionVisitor.h"
#include "transports/dov3/channel/Dov3ConnectionLostVisitor.h"
#include "transports/dov3/channel/Dov3SetConnectedVisitor.h"
#include "transports/dov3/core/Dov3Frames.h"
#include "transports/dov3/core/Dov3Log.h"

Dov3Protocol::Dov3Protocol(const std::string& propertyText) {
  LONG value = 0;
  // Without the property the channel id keeps its initial value.
  if (getLongProperty(propertyText, PropertyKey::ChannelId, value) == 0) channelId = static_cast<DWORD>(value);
}

Dov3Protocol::~Dov3Protocol() {
  stopMonitorThread();
  monitorThread.finish();
}

void Dov3Protocol::sendSetConnected(bool connected) {
  LinkedComponent* lower = getPeer(1);
  if (!lower) return;
  Dov3SetConnectedVisitor visitor(connected);
  visitor.setTarget(this);
  lower->doAccept(visitor);
}

DWORD Dov3Protocol::doOpen() {
  auto trace = dov3Trace(2, [&] { return "Dov3Protocol::doOpen() connection=" + getName(); });
  std::lock_guard<std::mutex> hold(requestLock);
  LinkedComponent* lower = getPeer(1);
  // Stays the result when there is no lower layer, or when its open or the write of the open frame
  // fails.
  DWORD result = ERROR_GEN_FAILURE;
  if (lower && lower->open() == 0) {
    // Set up before the frame is sent: await resets the event, and doing so after the write could
    // wipe out an acknowledgement that had already come.
    await(Awaiting::Tickle);
    auto frame = dov3::makeOpenFrame(channelId);
    lower->doWrite(*frame);
    if (frame->getErrorCode() != 0) {
      lower->close();
    } else if (!responseEvent.wait(openTimeout)) {
      lower->close();
      // An interrupted open ends here as well, not just one whose time ran out.
      result = ERROR_BUSY;
    } else {
      sendSetConnected(true);
      // The monitor measures from this time, so silence from before the open must not count.
      lastReceiveTime = GetTickCount();
      startMonitorThread();
      result = 0;
    }
    // From here a late tickle or signal finds nobody waiting and sets no event.
    await(Awaiting::Nothing);
  }
  trace.setResult(result);
  return result;
}

DWORD Dov3Protocol::doClose() {
  auto trace = dov3Trace(2, [&] { return "Dov3Protocol::doClose() connection=" + getName(); });
  std::lock_guard<std::mutex> hold(requestLock);
  sendSetConnected(false);
  // Stopped before the lower layer closes, so that the quiet of a closing channel is not reported
  // as a loss.
  stopMonitorThread();
  LinkedComponent* lower = getPeer(1);
  const DWORD result = lower ? lower->close() : 0;
  trace.setResult(result);
  return result;
}

void Dov3Protocol::doWrite(Data& data) {
  std::lock_guard<std::mutex> hold(requestLock);
  LinkedComponent* lower = getPeer(1);
  if (!lower) {
    data.setErrorCode(ERROR_GEN_FAILURE);
    return;
  }
  lower->doWrite(data);
  // What the lower layer took is removed, so after a partial write the caller still holds the
  // rest.
  data.consume(data.getTransferred(), false);
}

void Dov3Protocol::doAccept(Visitor& visitor) {
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3Protocol::doAccept() name=" + visitor.getName());
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3Protocol(*this, getPeer(0));
  else visitor.doAtPrintProtocol(*this, getPeer(0));
}

void Dov3Protocol::doAccept(Data& data) {
  // Any received bytes count as a sign of life, even a message that is dropped below.
  lastReceiveTime = GetTickCount();
  // Only a read that is exactly one message is a message: bytes that merely
  // begin like one are stream data (a message with frames behind it in the
  // same read, or one cut short), and the message handlers read fields the
  // device must have sent.
  DWORD type = 0;
  if (!dov3::isWholeDov3Message(data, type)) {
    handleReceivedData(data);
    return;
  }
  switch (type) {
    case dov3::kCacheReply:
      handleCacheReply(data);
      break;
    case dov3::kScanRequest:
      handleRequestScan(data);
      break;
    case dov3::kSignal:
      handleSignal(data);
      break;
    case dov3::kRegisterReply:
      handleRegisterReply(data);
      break;
    default:
      if (dov3LogEnabled(8)) dov3Log(8, "Dov3Protocol::doAccept() dropped message type=" + std::to_string(type));
  }
}

void Dov3Protocol::passUp(Data& data) {
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

// Gives each source its own stream reader, so that partial frames from two devices are not joined.
// The cast before the shift keeps the upper address bits: address 2 with port 5 gives 2 * 65536 +
// 5 = 131077.
void Dov3Protocol::selectStream(ULONG address, USHORT port) {
  const std::uint64_t key = static_cast<std::uint64_t>(address) << 16 | port;
  // A new source at the limit first pushes out the readers that hold no bytes. If all hold some,
  // one is dropped with its partial frame.
  if (sourceStreams.size() >= kMaxStreams && !sourceStreams.count(key)) {
    for (auto it = sourceStreams.begin(); it != sourceStreams.end();) {
      if (it->second.buffered() == 0) it = sourceStreams.erase(it);
      else ++it;
    }
    if (sourceStreams.size() >= kMaxStreams) sourceStreams.erase(sourceStreams.begin());
  }
  // Must follow the erasing above, which may have removed the reader that currentStream pointed
  // to.
  currentStream = &sourceStreams[key];
  currentSource = address;
}

// Expectation and event change together under answerLock, so that an answer to the previous
// request cannot slip in between them.
void Dov3Protocol::await(Awaiting what, ULONG device, DWORD requestWord) {
  std::lock_guard<std::mutex> hold(answerLock);
  awaiting = what;
  awaitedDevice = device;
  awaitedWord = requestWord;
  responseEvent.reset();
  // The reset has just cleared any earlier interrupt, so it is raised again for an open that
  // starts its wait after the interrupt came.
  if (what == Awaiting::Tickle && interrupted) responseEvent.set(ERROR_OPERATION_ABORTED);
}

// Does not take requestLock, because the open it has to end holds that lock while waiting. A
// registration under way is left to finish.
void Dov3Protocol::interrupt(bool on) {
  std::lock_guard<std::mutex> hold(answerLock);
  interrupted = on;
  if (on && awaiting == Awaiting::Tickle) responseEvent.set(ERROR_OPERATION_ABORTED);
}

bool Dov3Protocol::answersRegistration(const Data& message) {
  std::lock_guard<std::mutex> hold(answerLock);
  if (awaiting != Awaiting::Registration) return false;
  // A connection to one device has no source to tell apart.
  if (awaitedDevice != 0 && currentSource != awaitedDevice) return false;
  // The request word tells a late reply to an earlier registration from the one awaited now.
  return dov3::readWord(message.getBuffer(), dov3::kRequestWordOffset) == awaitedWord;
}

void Dov3Protocol::handleReceivedData(const Data& data) {
  Dov3StreamReader& stream = *currentStream;
  stream.append(data.getBuffer(), data.size());
  std::unique_ptr<Data> payload;
  for (;;) {
    const Dov3StreamReader::Item item = stream.next(payload);
    // An incomplete frame stays in the reader until the next received bytes complete it.
    if (item == Dov3StreamReader::Item::None) return;
    if (item == Dov3StreamReader::Item::Tickle) {
      if (dov3LogEnabled(8)) dov3Log(8, "Dov3Protocol::handleReceivedData() tickle frame");
      // The tickle acknowledges an open only; it answers no registration
      // (it names no request). The frames after it in the same read are
      // processed now, not left waiting for the device's next read.
      std::lock_guard<std::mutex> hold(answerLock);
      if (awaiting == Awaiting::Tickle) responseEvent.set();
      continue;
    }
    passUp(*payload);
    payload.reset();
  }
}

void Dov3Protocol::handleCacheReply(const Data& data) {
  auto packet = dov3::makeCacheNpaPacket(data);
  // No event is set without a packet, so getCache goes on waiting.
  if (!packet) return;
  // Passed up before the event is set, so the layers above have been handed the cache when
  // getCache returns.
  passUp(*packet);
  cacheEvent.set();
}

void Dov3Protocol::handleRegisterReply(const Data& data) {
  if (!answersRegistration(data)) {
    if (dov3LogEnabled(8))
      dov3Log(8, "Dov3Protocol::handleRegisterReply() no registration of that device and request, dropped");
    return;
  }
  const DWORD code = dov3::registerResultCode(dov3::readWord(data.getBuffer(), dov3::kMessageHeaderSize));
  if (code == 0) responseEvent.set();
  else responseEvent.set(code);
}

void Dov3Protocol::handleSignal(const Data& data) {
  {
    // The block releases answerLock before answersRegistration takes it again; the mutex is not
    // recursive.
    std::lock_guard<std::mutex> hold(answerLock);
    if (awaiting == Awaiting::Tickle) {
      responseEvent.set();
      return;
    }
  }
  if (answersRegistration(data)) responseEvent.set();
}

// Acknowledges the scan request to the device, then hands the message without its header to the
// layers above. The write goes out without requestLock, since a request holding it may be waiting
// for an answer that arrives by this same path.
void Dov3Protocol::handleRequestScan(const Data& data) {
  auto trace = dov3Trace(2, [] { return "Dov3Protocol::handleRequestScan()"; });
  auto reply = dov3::makeScanReply(data);
  if (LinkedComponent* lower = getPeer(1)) lower->doWrite(*reply);
  Data rest(data);
  rest.consume(dov3::kMessageHeaderSize, true);
  passUp(rest);
}

DWORD Dov3Protocol::getCache() {
  auto trace = dov3Trace(2, [] { return "Dov3Protocol::getCache()"; });
  std::lock_guard<std::mutex> hold(requestLock);
  auto request = dov3::makeCacheRequest(0);
  // Clears a reply left over from an earlier request, which would otherwise end this wait at once.
  cacheEvent.reset();
  if (LinkedComponent* lower = getPeer(1)) lower->doWrite(*request);
  // With no reply in time the result is ERROR_TIMEOUT, whatever the write returned.
  const DWORD result = cacheEvent.wait(requestTimeout) ? request->getErrorCode() : ERROR_TIMEOUT;
  trace.setResult(result);
  return result;
}

// The caller must hold requestLock: there is one expectation and one event, shared with doOpen.
DWORD Dov3Protocol::sendScanHostFrame(const std::string& pcName, const std::string& pin, int codePage,
                                      const unsigned char uniqueId[6], bool registerHost, ULONG device) {
  DWORD requestWord = nextRequestWord++;
  // Zero is not used as a request word: a counter that stands at 0 gives 1 and moves on to 2.
  if (requestWord == 0) requestWord = nextRequestWord++;
  auto frame = dov3::makeScanHostFrame(codePage, pcName, pin, uniqueId, registerHost, requestWord);
  await(Awaiting::Registration, device, requestWord);
  if (LinkedComponent* lower = getPeer(1)) lower->doWrite(*frame);
  const bool answered = responseEvent.wait(requestTimeout);
  // A failed wait means a refusal, with its code in the event, or silence, which leaves the code
  // 0.
  const DWORD code = answered ? 0 : responseEvent.getResult();
  await(Awaiting::Nothing);
  // Silence fails a registration but not an unregistration, which then returns 0. A refusal code
  // is returned for both.
  if (!answered && registerHost && code == 0) return ERROR_TIMEOUT;
  return code;
}

DWORD Dov3Protocol::registerScanHost(const std::string& pcName, const std::string& pin, int codePage,
                                     const unsigned char uniqueId[6], ULONG device) {
  auto trace = dov3Trace(2, [] { return "Dov3Protocol::registerScanHost()"; });
  std::lock_guard<std::mutex> hold(requestLock);
  const DWORD result = sendScanHostFrame(pcName, pin, codePage, uniqueId, true, device);
  trace.setResult(result);
  return result;
}

DWORD Dov3Protocol::unregisterScanHost(const std::string& pcName, const std::string& pin, int codePage,
                                       const unsigned char uniqueId[6], ULONG device) {
  auto trace = dov3Trace(2, [] { return "Dov3Protocol::unregisterScanHost()"; });
  std::lock_guard<std::mutex> hold(requestLock);
  const DWORD result = sendScanHostFrame(pcName, pin, codePage, uniqueId, false, device);
  trace.setResult(result);
  return result;
}

// Drops the partial frames of the lost connection, as the first bytes after a reopen would
// otherwise be appended to them.
DWORD Dov3Protocol::onConnectionLost() {
  auto trace = dov3Trace(2, [] { return "Dov3Protocol::onConnectionLost()"; });
  receiveBuffer.clear();
  sourceStreams.clear();
  // The reader in use may have been in the map just cleared.
  currentStream = &receiveBuffer;
  trace.setResult(0);
  return 0;
}

// Other channels get no monitor, so silence on them is not taken for a loss.
bool Dov3Protocol::monitorsSilence() const { return channelId == dov3::kPrintChannel || channelId == dov3::kScanChannel; }

void Dov3Protocol::startMonitorThread() {
  if (!monitorsSilence()) return;
  // A monitor that reported a loss ended by itself; the start finishes it,
  // also from a reopen on its own thread (recovery inside the loss report).
  monitorThread.finish();
  // Set before the thread starts, because the loop ends as soon as it sees false.
  monitorRunning = true;
  monitorWake.reset();
  try {
    monitorThread.start([this] { monitorConnection(); });
  } catch (const std::exception&) {
    // The open still succeeds, but silence on this connection goes unnoticed.
    dov3Log(1, "Dov3Protocol::startMonitorThread() exception=" + std::to_string(ERROR_NOT_ENOUGH_MEMORY));
  }
}

void Dov3Protocol::stopMonitorThread() {
  // Cleared before the wake-up, so that the woken monitor sees it and returns without another
  // check.
  monitorRunning = false;
  if (!monitorThread.joinable() || !monitorsSilence()) return;
  monitorWake.set();
  // A close reached on the monitor's own thread (through the loss it
  // reported) leaves it to the next open or the destruction.
  monitorThread.join();
}

void Dov3Protocol::monitorConnection() {
  while (monitorRunning) {
    // A tick that runs out and a wake-up both end the wait; the flag tells them apart. Silence is
    // checked once a tick, so a loss may be noticed about one tick after the limit.
    monitorWake.wait(monitorTick);
    if (!monitorRunning) return;
    // With the last receipt at 0xFFFFFF00 and the clock now at 0x00000100, the difference is
    // 0x200, or 512 ms.
    const DWORD silent = GetTickCount() - lastReceiveTime.load();  // unsigned: wrap-around safe
    if (silent > silenceLimit) {
      if (dov3LogEnabled(8)) dov3Log(8, "Dov3Protocol::monitorConnection() timeout=" + std::to_string(silent) + "mS");
      // A device that fell silent may be cut off: a write blocked on it
      // must end before the loss is handled (its close waits for the write).
      if (LinkedComponent* lower = getPeer(1)) {
        Dov3AbortConnectionVisitor abort;
        abort.setTarget(this);
        lower->doAccept(abort);
      }
      Dov3ConnectionLostVisitor visitor;
      visitor.setTarget(this);
      if (LinkedComponent* upper = getPeer(0)) upper->doAccept(visitor);
      // One loss is reported per start; the next successful open starts a new monitor.
      return;
    }
  }
}
