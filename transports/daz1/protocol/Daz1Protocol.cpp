/*
 * Runs a DAZ1 session as pairs of request and answer. The calling thread resets an event, sends a
 * frame through peer 1 and waits; the receiving thread enters by doAccept(Data&), matches the
 * answer and sets that event. doOpen() restarts the sequence numbers, marks the link up and starts
 * the keep-alive, and doWrite() then sends chunk by chunk. A chunk or keep-alive left unanswered
 * too often marks the link lost and sends a visitor to peer 0, while writes wait in awaitLink()
 * for the next doOpen().
 */
#include "transports/daz1/protocol/Daz1Protocol.h"

#include "transports/daz1/core/Daz1ConnectionLostVisitor.h"
#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/core/Daz1Visitor.h"
#include "transports/daz1/protocol/Daz1PortVisitor.h"
#include "transports/iplib/HostEntry.h"
#include "transports/iplib/SocketAddress.h"

#include <algorithm>
#include <chrono>

Daz1Protocol::Daz1Protocol() = default;

// The keep-alive thread works on this object's locks and events, so it is stopped before they are
// destroyed.
Daz1Protocol::~Daz1Protocol() { stopKeepAlive(); }

Daz1Protocol::Link Daz1Protocol::getLink() const {
  std::lock_guard<std::mutex> hold(stateLock);
  return link;
}

void Daz1Protocol::setLink(Link value) {
  {
    std::lock_guard<std::mutex> hold(stateLock);
    link = value;
  }
  linkChanged.notify_all();
}

// The flag is set before the events, so that a woken thread finds it. A link that is up stays up
// here, but awaitLink() refuses new chunks while the flag stands.
void Daz1Protocol::interrupt() {
  {
    std::lock_guard<std::mutex> hold(stateLock);
    interrupted = true;
    // Nobody reopens a lost link any more.
    if (link == Link::Lost) link = Link::Closed;
  }
  linkChanged.notify_all();
  // An open waiting for an answer or pausing wakes and sees the flag.
  replyEvent.set(ERROR_OPERATION_ABORTED);
  pauseEvent.set(ERROR_OPERATION_ABORTED);
}

void Daz1Protocol::shutdown() {
  stopKeepAlive();
  interrupt();
}

// Clears only the flag: a lost link that interrupt() closed needs a new doOpen().
void Daz1Protocol::resume() {
  std::lock_guard<std::mutex> hold(stateLock);
  interrupted = false;
}

// With no layer below, the frame gets an error code, so callers need to check only the frame.
void Daz1Protocol::writeDown(Data& frame) {
  if (LinkedComponent* lower = getPeer(1)) lower->doWrite(frame);
  else frame.setErrorCode(ERROR_GEN_FAILURE);
}

void Daz1Protocol::sendUp(Data& data) {
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

// ------------------------------------------------------------------ open

DWORD Daz1Protocol::doOpen() {
  auto trace = daz1Trace(2, [] { return "Daz1Protocol::doOpen()"; });
  // Before the lock: a keep-alive of the last session may be waiting for it.
  stopKeepAlive();
  std::lock_guard<std::mutex> hold(protocolLock);
  const DWORD result = openLocked();
  trace.setResult(result);
  return result;
}

bool Daz1Protocol::isOwnedByUs(const daz1::ReplyInfo& reply) {
  Daz1PortVisitor port;
  port.setTarget(this);
  if (LinkedComponent* lower = getPeer(1)) lower->doAccept(port);
  if (port.localPort == 0 || reply.ownerPort != port.localPort) return false;
  if (reply.ownerAddress == port.localAddress) return true;
  HostEntry host;
  const int count = host.getAddressCount();
  for (int i = 0; i < count; ++i) {
    ULONG address = 0;
    if (host.getAddress(i, address) && address == reply.ownerAddress) return true;
  }
  return false;
}

// An unanswered first Open ends the attempt at once with ERROR_WRITE_FAULT. Once the device has
// replied without an owner, later silence only uses up a try and the result stays ERROR_BUSY. With
// the defaults, a device that stays unowned costs five Opens, each followed by a pause of up to
// 2000 ms.
DWORD Daz1Protocol::openLocked() {
  {
    std::lock_guard<std::mutex> hold(stateLock);
    if (interrupted) return ERROR_OPERATION_ABORTED;
  }
  // The numbers restart before the Open goes out, since the device's first data of the new session
  // may follow closely and is compared with lastReceivedSequence.
  nextSequence = 1;
  lastReceivedSequence = 0;
  pauseEvent.reset();
  DWORD result = ERROR_WRITE_FAULT;
  bool sawUnowned = false;
  for (int attempt = 0; attempt < openTries; ++attempt) {
    {
      std::lock_guard<std::mutex> hold(replyLock);
      haveReply = false;
    }
    // Reset before sending; afterwards it could wipe out an answer that came quickly.
    replyEvent.reset();
    auto frame = daz1::makeOpen();
    writeDown(*frame);
    const bool answered = frame->getErrorCode() == 0 && replyEvent.wait(answerTimeout);
    daz1::ReplyInfo reply;
    bool stored = false;
    {
      std::lock_guard<std::mutex> hold(replyLock);
      stored = haveReply;
      reply = lastReply;
    }
    {
      std::lock_guard<std::mutex> hold(stateLock);
      if (interrupted) return ERROR_OPERATION_ABORTED;
    }
    if (!answered || !stored) {
      if (sawUnowned) continue;
      break;
    }
    if (reply.ownerAddress == 0) {
      if (daz1LogEnabled(8)) daz1Log(8, "Daz1Protocol::doOpen() owner address = 0.0.0.0");
      sawUnowned = true;
      result = ERROR_BUSY;
      // The pause ends early for an interrupt.
      pauseEvent.wait(unownedPause);
      continue;
    }
    if (daz1LogEnabled(8))
      daz1Log(8, "Daz1Protocol::doOpen() owner address=" + addressToString(reply.ownerAddress) + ":" +
                     std::to_string(reply.ownerPort));
    if (!isOwnedByUs(reply)) {
      result = ERROR_BUSY;
      break;
    }
    // The old keep-alive thread was stopped by doOpen(), so nothing else touches this counter now.
    missedKeepAlives = 0;
    // Wakes the writes held in awaitLink(); they still queue for the protocol lock until doOpen()
    // returns.
    setLink(Link::Up);
    startKeepAlive();
    result = 0;
    break;
  }
  return result;
}

// ----------------------------------------------------------------- close

DWORD Daz1Protocol::doClose() {
  auto trace = daz1Trace(2, [] { return "Daz1Protocol::doClose()"; });
  // Before the lock, as in doOpen(), because the keep-alive thread may be waiting for it.
  stopKeepAlive();
  std::lock_guard<std::mutex> hold(protocolLock);
  {
    // A lost link stays lost through the session's reopen, so that the
    // writes waiting for it keep waiting; any other close ends the link.
    std::lock_guard<std::mutex> state(stateLock);
    if (link != Link::Lost || interrupted) link = Link::Closed;
  }
  linkChanged.notify_all();
  replyEvent.reset();
  auto frame = daz1::makeClose();
  writeDown(*frame);
  DWORD result = frame->getErrorCode();
  if (result == 0 && !replyEvent.wait(answerTimeout)) result = ERROR_TIMEOUT;
  trace.setResult(result);
  return result;
}

// ----------------------------------------------------------------- write

DWORD Daz1Protocol::awaitLink() {
  std::unique_lock<std::mutex> hold(stateLock);
  // One fixed deadline for the whole wait, so that wake-ups without a reopened link do not prolong
  // it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(holdTimeout);
  while (link == Link::Lost && !interrupted) {
    if (linkChanged.wait_until(hold, deadline) == std::cv_status::timeout) break;
  }
  return link == Link::Up && !interrupted ? 0 : ERROR_DEVICE_NOT_CONNECTED;
}

// The chunk length is worked out anew on each round, as chunkSize may have changed. From a fresh
// start, 250 bytes go as 100 and then, with chunkSize grown to 200, as the remaining 150. An empty
// buffer sends nothing and reports 0.
void Daz1Protocol::doWrite(Data& data) {
  const unsigned char* bytes = data.getBuffer();
  const int total = data.size();
  int sent = 0;
  DWORD status = 0;
  while (sent < total) {
    status = awaitLink();
    if (status != 0) break;
    bool lost = false;
    {
      std::lock_guard<std::mutex> hold(protocolLock);
      // The link may have gone while this write waited for the lock.
      if (getLink() != Link::Up) continue;
      const int chunk = std::min<int>(total - sent, static_cast<int>(chunkSize));
      const DWORD result = sendChunkLocked(bytes + sent, chunk);
      if (result == 0) {
        sent += chunk;
        continue;
      }
      if (result != ERROR_TIMEOUT) {
        status = result;
        break;
      }
      // No acknowledgement after every try: the device is gone. The chunk
      // is sent again once the session has reopened the link.
      markLost();
      // Reported only after the protocol lock is released: the report may lead to a close or
      // reopen, which takes that same non-recursive lock.
      lost = true;
    }
    if (lost) reportLoss();
  }
  data.setTransferred(sent);
  // Last use of the buffer's front: until here, bytes points into it and must stay valid.
  data.consume(sent, false);
  data.setErrorCode(status);
}

// Sends one chunk and returns 0 only for an acknowledged one. The sequence number moves on only
// then, so a failed chunk leaves it unchanged.
DWORD Daz1Protocol::sendChunkLocked(const unsigned char* bytes, int size) {
  const unsigned char sequence = nextSequence;
  auto frame = daz1::makeForwardData(sequence, bytes, size);
  DWORD code = 0;
  bool acknowledged = false;
  bool refused = false, refusedLast = false;
  for (int attempt = 0; attempt < sendTries && !acknowledged; ++attempt) {
    // Clears the signal of an earlier frame or try before this one goes out.
    ackEvent.reset();
    awaitedSequence = sequence;
    if (daz1LogEnabled(8)) daz1Log(8, "Daz1Protocol::doWrite() seq=" + std::to_string(sequence) + ",0");
    // The same frame object is sent on every try, so an old status must not be taken for this
    // one's.
    frame->setErrorCode(0);
    writeDown(*frame);
    if (frame->getErrorCode() != 0) {
      code = frame->getErrorCode();
      break;
    }
    acknowledged = ackEvent.wait(answerTimeout);
    // A time-out or a Nack sends the frame again, with its sequence number:
    // the device acknowledges a repeat whether it took the first one or
    // not, and a refusal may be passing (a device short of room).
    refusedLast = !acknowledged && ackEvent.getResult() == kRefusedSignal;
    refused = refused || refusedLast;
  }
  // Sequence numbers are 0 to 255, so -1 matches no late answer.
  awaitedSequence = -1;
  // A refusal, even one that a repeat got past, freezes the chunk size.
  adaptChunkSize(static_cast<DWORD>(size), acknowledged && !refused);
  if (!acknowledged) {
    if (code != 0) return code;
    if (refusedLast) {
      daz1Log(1, "Daz1Protocol::doWrite() seq=" + std::to_string(sequence) + " refused by the device " +
                     std::to_string(sendTries) + " times");
      return ERROR_WRITE_FAULT;
    }
    return ERROR_TIMEOUT;
  }
  nextSequence = daz1::nextSequence(sequence);
  return 0;
}

// Grows the chunk by one step after each full chunk that went through cleanly and falls back for
// good at the first failure. From 100/100 (good/current), a clean 100 gives 100/200 and a clean
// 200 gives 200/300; if 300 then fails, the size returns to 200 and is frozen. A reopen does not
// reset this.
void Daz1Protocol::adaptChunkSize(DWORD size, bool succeeded) {
  // A chunk shorter than the proven size, such as the tail of a buffer, says nothing about the
  // limit, even when it fails.
  if (size < goodChunkSize) return;
  if (succeeded && size >= chunkSize && !chunkSizeFrozen && chunkSize <= kLargestChunkSize) {
    goodChunkSize = chunkSize;
    if (chunkSize < kLargestChunkSize) chunkSize += kChunkStep;
    return;
  }
  // A success below the current size neither proves that size nor speaks against it.
  if (succeeded && size < chunkSize) return;
  chunkSize = goodChunkSize;
  chunkSizeFrozen = true;
}

// -------------------------------------------------------------- requests

DWORD Daz1Protocol::getCache() {
  auto trace = daz1Trace(2, [] { return "Daz1Protocol::getCache()"; });
  std::lock_guard<std::mutex> hold(protocolLock);
  // Forgets earlier Replies, so that only one arriving from now on ends the wait.
  cacheEvent.reset();
  auto frame = daz1::makeGetCache();
  writeDown(*frame);
  DWORD result = 0;
  if (frame->getErrorCode() != 0) result = ERROR_WRITE_FAULT;
  else if (!cacheEvent.wait(cacheTimeout)) result = ERROR_TIMEOUT;
  trace.setResult(result);
  return result;
}

// Takes no protocol lock, because it waits for no answer: over a discovery adapter, the Replies
// come up later as visitors.
DWORD Daz1Protocol::discover() {
  auto frame = daz1::makeDiscover();
  writeDown(*frame);
  return frame->getErrorCode();
}

DWORD Daz1Protocol::configure(const unsigned char mac[daz1::kMacSize], ULONG address, const std::string& nickname) {
  auto frame = daz1::makeConfigure(mac, address, nickname);
  writeDown(*frame);
  return frame->getErrorCode();
}

void Daz1Protocol::doAccept(Visitor& visitor) {
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1Protocol(*this, getPeer(0));
  else visitor.doAtPrintProtocol(*this, getPeer(0));
}

// ------------------------------------------------------- received frames

void Daz1Protocol::doAccept(Data& datagram) {
  daz1::Frame frame;
  if (!daz1::readFrame(datagram, frame)) {
    if (daz1LogEnabled(8)) daz1Log(8, "Daz1Protocol::onReceive() dropped datagram size=" + std::to_string(datagram.size()));
    return;
  }
  switch (frame.command) {
    case daz1::kForwardDataAck: handleForwardDataAck(frame); break;
    case daz1::kForwardDataNack: handleForwardDataNack(frame); break;
    case daz1::kDeviceData: handleDeviceData(frame); break;
    case daz1::kReply: handleReply(frame); break;
    default: break;  // not a frame a device sends
  }
}

// While a write waits, only its own number counts. During a keep-alive, awaitedSequence is -1 and
// the number accepted is the one before nextSequence, because the empty frame does not use up a
// number.
void Daz1Protocol::handleForwardDataAck(const daz1::Frame& frame) {
  if (daz1LogEnabled(8))
    daz1Log(8, "Daz1Protocol::handleForwardDataAck() seq=" + std::to_string(frame.sequence) + "," +
                   std::to_string(frame.byte7));
  if (awaitedSequence == frame.sequence) {
    ackEvent.set();
  } else if (keepAliveActive && frame.sequence == daz1::previousSequence(nextSequence)) {
    if (daz1LogEnabled(8)) daz1Log(8, "Daz1Protocol::handleForwardDataAck() keepalive response");
    ackEvent.set();
  }
}

void Daz1Protocol::handleForwardDataNack(const daz1::Frame& frame) {
  // Even a refusal shows that the device is there, which is all a keep-alive asks.
  if (keepAliveActive && frame.sequence == daz1::previousSequence(nextSequence)) {
    if (daz1LogEnabled(8)) daz1Log(8, "Daz1Protocol::handleForwardDataNack() keepalive response");
    ackEvent.set();
    return;
  }
  if (daz1LogEnabled(8))
    daz1Log(8, "Daz1Protocol::handleForwardDataNack() seq=" + std::to_string(frame.sequence) + "," +
                   std::to_string(frame.byte7));
  // Only the frame waiting for its answer can be refused; a Nack of another
  // (late, or repeated by the network) is no answer to it.
  if (awaitedSequence == frame.sequence) ackEvent.set(kRefusedSignal);
}

// Takes frames strictly in order. If 3 was taken last, 4 is accepted, while a second 3 or an early
// 5 is answered with 3 again and its payload is dropped.
void Daz1Protocol::handleDeviceData(const daz1::Frame& frame) {
  const unsigned char last = lastReceivedSequence;
  if (frame.sequence != daz1::nextSequence(last)) {
    // A repeat whose acknowledgement was lost, or a gap: the device learns
    // what was taken last and sends the next again.
    auto ack = daz1::makeDeviceDataAck(last);
    writeDown(*ack);
    return;
  }
  lastReceivedSequence = frame.sequence;
  // Acknowledged before the data goes up, so the device does not wait for the layers above.
  auto ack = daz1::makeDeviceDataAck(frame.sequence);
  writeDown(*ack);
  // An empty frame is acknowledged like any other but not passed up.
  if (frame.payloadSize > 0) {
    Data payload(frame.payload, frame.payloadSize);
    sendUp(payload);
  }
}

void Daz1Protocol::handleReply(const daz1::Frame& frame) {
  daz1::ReplyInfo info;
  // A Reply without its whole information block tells nothing.
  if (!daz1::readReplyInfo(frame, info)) return;
  {
    // openLocked() copies these two on another thread.
    std::lock_guard<std::mutex> hold(replyLock);
    lastReply = info;
    haveReply = true;
  }
  const unsigned char* cache = nullptr;
  int size = 0;
  if (!daz1::readReplyCache(frame, cache, size)) return;
  // Goes up before cacheEvent is set, so getCache() returns only after the layers above were
  // handed the packet.
  if (auto packet = daz1::wrapCache(cache, size)) sendUp(*packet);
  replyEvent.set();
  cacheEvent.set();
}

// ------------------------------------------------------------ keep-alive

void Daz1Protocol::markLost() {
  std::lock_guard<std::mutex> hold(stateLock);
  // A link that interrupt() has closed meanwhile must not turn back into a lost one, for which
  // writes would wait.
  if (link == Link::Up) link = Link::Lost;
}

void Daz1Protocol::reportLoss() {
  linkChanged.notify_all();
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1Protocol::keepalive() launch ConnectionLost visitor");
  // Lives only for this call, so the layers above must not keep a pointer to it.
  Daz1ConnectionLostVisitor visitor;
  visitor.setTarget(this);
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(visitor);
}

void Daz1Protocol::startKeepAlive() {
  // stopKeepAlive() leaves both signals set; uncleared, they would end the new thread at once.
  keepAliveStop = false;
  wakeEvent.reset();
  try {
    keepAliveThread.start([this] { keepAliveLoop(); });
  } catch (const std::exception&) {
    // The open still succeeds, but the session then runs without a keep-alive.
    daz1Log(1, "Daz1Protocol::startKeepAlive() exception=" + std::to_string(ERROR_NOT_ENOUGH_MEMORY));
  }
}

void Daz1Protocol::stopKeepAlive() {
  if (!keepAliveThread.joinable()) return;
  // The flag comes before the wake, so that the woken loop sees it. A keep-alive already waiting
  // for its answer is not cut short and may take up to answerTimeout.
  keepAliveStop = true;
  wakeEvent.set(ERROR_TIMEOUT);
  // A loss reported on the keep-alive thread may lead to a close on that
  // same thread, which lets it go.
  keepAliveThread.finish();
}

void Daz1Protocol::keepAliveLoop() {
  while (!keepAliveStop) {
    wakeEvent.wait(keepAliveInterval);
    if (keepAliveStop) return;
    bool lost = false;
    {
      std::lock_guard<std::mutex> hold(protocolLock);
      // Asked again because a stop may have come while a long write held the lock.
      if (keepAliveStop) return;
      lost = keepAliveLocked();
    }
    if (lost) {
      reportLoss();
      // The thread ends with the loss; the next successful open starts another.
      return;
    }
  }
}

// Two misses in a row lose the link, and an answer between them resets the count. With the
// defaults, a silent device is noticed after about 16 seconds: twice an interval of 4000 ms plus
// an answer wait of 4000 ms.
bool Daz1Protocol::keepAliveLocked() {
  if (getLink() != Link::Up) return false;
  keepAliveActive = true;
  ackEvent.reset();
  const unsigned char sequence = nextSequence;
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1Protocol::keepalive sending frame " + std::to_string(sequence) + ",0");
  auto frame = daz1::makeForwardData(sequence, nullptr, 0);
  // The write status is not looked at: a frame that could not be sent gets no answer and counts as
  // a miss.
  writeDown(*frame);
  bool lost = false;
  if (ackEvent.wait(answerTimeout)) {
    missedKeepAlives = 0;
  } else {
    ++missedKeepAlives;
    if (daz1LogEnabled(8)) daz1Log(8, "Daz1Protocol::keepAlive() counter=" + std::to_string(missedKeepAlives));
    if (missedKeepAlives >= 2) {
      missedKeepAlives = 0;
      markLost();
      lost = true;
    }
  }
  keepAliveActive = false;
  return lost;
}
