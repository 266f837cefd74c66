#include "transports/dov3/session/Dov3NpaProtocol.h"

#include "export/Common/QmxSettings.h"
#include "protocols/NpaCommand.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/core/Dov3WriteAll.h"

#include <chrono>

namespace {

constexpr unsigned char kNpaStart = 0xA5;
constexpr unsigned char kReplyWanted = 0x10;
constexpr int kSharedScope = 1;

int packetSize(const unsigned char* bytes) { return Dov3NpaProtocol::kHeadSize + (bytes[1] << 8 | bytes[2]); }

}  // namespace

std::atomic<DWORD> Dov3NpaProtocol::npaTimeout{4000};

DWORD Dov3NpaProtocol::readTimeoutSetting(DWORD current) {
  try {
    QmxSettings settings;
    DWORD value = current;
    if (settings.getLongOrDefault("Dov3\\Settings\\", "NpaTimeout", value, current, kSharedScope)) return value;
  } catch (...) {
    // Without the settings the time-out stays as it is.
  }
  return current;
}

Dov3NpaProtocol::Dov3NpaProtocol() { npaTimeout = readTimeoutSetting(npaTimeout.load()); }

Dov3NpaProtocol::~Dov3NpaProtocol() = default;

DWORD Dov3NpaProtocol::doOpen() {
  LinkedComponent* lower = getPeer(1);
  const DWORD result = lower ? lower->open() : ERROR_GEN_FAILURE;
  if (result == 0) {
    std::lock_guard<std::mutex> hold(replyLock);
    channelDown = false;
  }
  return result;
}

DWORD Dov3NpaProtocol::doClose() {
  partial.clear();
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->close() : 0;
}

void Dov3NpaProtocol::doWrite(Data& data) {
  std::lock_guard<std::mutex> writing(writeLock);
  if (LinkedComponent* lower = getPeer(1)) lower->doWrite(data);
  else data.setErrorCode(ERROR_GEN_FAILURE);
}

void Dov3NpaProtocol::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3NpaProtocol(*this, getPeer(0));
  else visitor.doAtPrintProtocol(*this, getPeer(0));
}

void Dov3NpaProtocol::passUp(const unsigned char* bytes, int size) {
  if (size <= 0) return;
  Data piece(bytes, size);
  bool answers = false;
  std::uint64_t answered = 0;
  {
    std::lock_guard<std::mutex> hold(replyLock);
    answers = awaited && !arrived && awaited->matchesReply(piece);
    answered = exchangeNumber;
  }
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(piece);
  // The waiter learns of its reply only once the reply has gone up: the
  // core takes it from what came up when the exchange ends. (An exchange
  // that ended meanwhile is not told: a later one has its own reply.)
  if (answers) {
    std::lock_guard<std::mutex> hold(replyLock);
    if (exchangeNumber == answered) {
      arrived = true;
      replied.notify_all();
    }
  }
}

DWORD Dov3NpaProtocol::exchange(Data& request) {
  std::lock_guard<std::mutex> one(exchangeLock);
  const NpaCommand command(request);
  const int flags = NpaCommand::packetByte(request, NpaCommand::kFlagsOffset);
  const bool replyWanted = flags >= 0 && (flags & kReplyWanted) != 0;
  {
    // Set before the write: a reply that comes before the wait begins
    // counts.
    std::lock_guard<std::mutex> hold(replyLock);
    if (jobLost || channelDown) {
      // The channel went while a job was ending: whatever the device
      // answers now, it is not that job's end. Or it went and is being
      // opened again: the request would wait behind that open.
      if (dov3LogEnabled(8))
        dov3Log(8, std::string("Dov3NpaProtocol::exchange() ") +
                       (jobLost ? "the ending job's channel was lost" : "the channel is lost"));
      jobLost = false;
      request.setTransferred(0);
      request.setErrorCode(ERROR_DEVICE_NOT_CONNECTED);
      return ERROR_DEVICE_NOT_CONNECTED;
    }
    awaited = replyWanted ? &command : nullptr;
    arrived = false;
    lost = false;
    ++exchangeNumber;
  }
  Data sent(request);
  {
    std::lock_guard<std::mutex> writing(writeLock);
    dov3WriteAll(getPeer(1), sent);
  }
  DWORD result = sent.getErrorCode();
  // Nothing of the request went: the channel is lost (and not open again
  // yet), and the core ends a job's exchanges at once on a device that is
  // not there instead of retrying them, as it does when a USB device went.
  if (result != 0 && sent.getTransferred() == 0) result = ERROR_DEVICE_NOT_CONNECTED;
  std::unique_lock<std::mutex> hold(replyLock);
  if (result == 0 && replyWanted) {
    replied.wait_for(hold, std::chrono::milliseconds(npaTimeout.load()), [this] { return arrived || lost; });
    if (!arrived) {
      if (dov3LogEnabled(8))
        dov3Log(8, std::string("Dov3NpaProtocol::exchange() ") + (lost ? "connection lost" : "request timed out"));
      result = ERROR_TIMEOUT;
    }
  }
  // This request tells the ending job's loss (or found the channel gone
  // itself): the next one does not again.
  if (jobLost && (result == ERROR_TIMEOUT || result == ERROR_DEVICE_NOT_CONNECTED)) {
    jobLost = false;
    result = ERROR_DEVICE_NOT_CONNECTED;
  }
  awaited = nullptr;
  hold.unlock();
  request.setTransferred(sent.getTransferred());
  request.setErrorCode(result);
  return result;
}

void Dov3NpaProtocol::setJobEnding(bool ending) {
  std::lock_guard<std::mutex> hold(replyLock);
  jobEnding = ending;
  if (!ending) jobLost = false;
}

void Dov3NpaProtocol::noteJobChannelLost() {
  std::lock_guard<std::mutex> hold(replyLock);
  if (jobEnding) {
    jobEnding = false;
    jobLost = true;
  }
}

DWORD Dov3NpaProtocol::onConnectionLost() {
  noteJobChannelLost();
  std::lock_guard<std::mutex> hold(replyLock);
  channelDown = true;
  if (awaited) {
    lost = true;
    replied.notify_all();
  }
  return 0;
}

void Dov3NpaProtocol::doAccept(Data& data) {
  Data stream;
  if (partial.size() > 0) {
    stream.append(partial);
    partial.clear();
  }
  stream.append(data);
  const unsigned char* bytes = stream.getBuffer();
  const int size = stream.size();
  int at = 0;
  while (at < size) {
    if (bytes[at] != kNpaStart) {
      // Not an NPA packet (scan or print-channel data): up as it came.
      passUp(bytes + at, size - at);
      return;
    }
    if (size - at < kHeadSize || size - at < packetSize(bytes + at)) {
      partial.append(bytes + at, size - at);
      return;
    }
    const int length = packetSize(bytes + at);
    passUp(bytes + at, length);
    at += length;
  }
}
