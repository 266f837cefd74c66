#include "transports/dov3/session/Dov3NpaProtocol.h"

#include "export/Common/QmxSettings.h"
#include "protocols/NpaCommand.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/core/Dov3WriteAll.h"

namespace {

constexpr unsigned char kNpaStart = 0xA5;
constexpr unsigned char kReplyWanted = 0x10;
constexpr int kHeadSize = 3;
// The head, the flags and the command: the least a packet holds.
constexpr int kShortestPacket = 5;
constexpr int kSharedScope = 1;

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
  if (!lower) return ERROR_GEN_FAILURE;
  // A new connection: nothing of the last one's packets carries over.
  forgetReceived.store(true, std::memory_order_release);
  const DWORD result = lower->open();
  if (result == 0) {
    std::lock_guard<std::mutex> hold(stateLock);
    channelDown = false;
  }
  return result;
}

DWORD Dov3NpaProtocol::doClose() {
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

void Dov3NpaProtocol::doAccept(Data& data) {
  if (forgetReceived.exchange(false, std::memory_order_acq_rel)) {
    partial.clear();
    forgetPartialMessages();
  }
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
    const int left = size - at;
    if (bytes[at] != kNpaStart || (left >= kHeadSize && packetLength(bytes + at) < kShortestPacket)) {
      // Not an NPA packet (scan or print-channel data): up as it came.
      Data rest(bytes + at, left);
      passUpAccept(rest);
      return;
    }
    if (left < kHeadSize || left < packetLength(bytes + at)) {
      partial.append(bytes + at, left);
      return;
    }
    const int length = packetLength(bytes + at);
    acceptPacket(Data(bytes + at, length));
    at += length;
  }
}

DWORD Dov3NpaProtocol::exchange(Data& request) {
  std::lock_guard<std::mutex> one(exchangeLock);
  const NpaCommand command(request);
  const int flags = NpaCommand::packetByte(request, NpaCommand::kFlagsOffset);
  const bool replyWanted = flags >= 0 && (flags & kReplyWanted) != 0;
  // Awaited before the write: a reply that comes before the wait begins
  // counts, and a loss from here on ends the wait.
  if (replyWanted) beginAwait(&command);
  {
    std::lock_guard<std::mutex> hold(stateLock);
    if (jobLost || channelDown) {
      // The channel went while a job was ending: whatever the device
      // answers now, it is not that job's end. Or it went and is being
      // opened again: the request would wait behind that open.
      if (dov3LogEnabled(8))
        dov3Log(8, std::string("Dov3NpaProtocol::exchange() ") +
                       (jobLost ? "the ending job's channel was lost" : "the channel is lost"));
      jobLost = false;
      if (replyWanted) endAwait();
      request.setTransferred(0);
      request.setErrorCode(ERROR_DEVICE_NOT_CONNECTED);
      return ERROR_DEVICE_NOT_CONNECTED;
    }
    lost = false;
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
  if (result == 0 && replyWanted) {
    result = awaitReply(npaTimeout.load(), maxReplyWait);
    if (result != 0 && dov3LogEnabled(8)) {
      std::lock_guard<std::mutex> hold(stateLock);
      dov3Log(8, std::string("Dov3NpaProtocol::exchange() ") + (lost ? "connection lost" : "request timed out"));
    }
  }
  if (replyWanted) endAwait();
  {
    // This request tells the ending job's loss (or found the channel gone
    // itself): the next one does not again.
    std::lock_guard<std::mutex> hold(stateLock);
    if (jobLost && (result == ERROR_TIMEOUT || result == ERROR_DEVICE_NOT_CONNECTED)) {
      jobLost = false;
      result = ERROR_DEVICE_NOT_CONNECTED;
    }
  }
  request.setTransferred(sent.getTransferred());
  request.setErrorCode(result);
  return result;
}

void Dov3NpaProtocol::setJobEnding(bool ending) {
  std::lock_guard<std::mutex> hold(stateLock);
  jobEnding = ending;
  if (!ending) jobLost = false;
}

void Dov3NpaProtocol::noteJobChannelLost() {
  std::lock_guard<std::mutex> hold(stateLock);
  if (jobEnding) {
    jobEnding = false;
    jobLost = true;
  }
}

DWORD Dov3NpaProtocol::onConnectionLost() {
  noteJobChannelLost();
  {
    std::lock_guard<std::mutex> hold(stateLock);
    lost = true;
    channelDown = true;
  }
  // A request waiting for its reply ends now (the next await resets it).
  getReplyEvent().set(ERROR_DEVICE_NOT_CONNECTED);
  return 0;
}
