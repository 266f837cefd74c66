/*
 * Passes opens, closes and writes down and packets up, and pairs one request at a time with its
 * reply. exchange names the request in awaited, and doAccept compares each incoming packet with
 * it, keeps the match and wakes the waiter. A reply still travels up like other packets.
 */
#include "transports/daz1/session/Daz1NpaProtocol.h"

#include "protocols/NpaCommand.h"
#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/core/Daz1Settings.h"
#include "transports/daz1/core/Daz1Visitor.h"

namespace {

// Flags bit of a request that the device answers.
constexpr unsigned char kReplyWanted = 0x10;

}  // namespace

Daz1NpaProtocol::Daz1NpaProtocol() : npaTimeout(daz1::settingOrDefault("NpaTimeout", daz1::kDefaultNpaTimeout)) {}

Daz1NpaProtocol::~Daz1NpaProtocol() = default;

DWORD Daz1NpaProtocol::doOpen() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->open() : ERROR_GEN_FAILURE;
}

DWORD Daz1NpaProtocol::doClose() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->close() : 0;
}

void Daz1NpaProtocol::doWrite(Data& data) {
  if (LinkedComponent* lower = getPeer(1)) lower->doWrite(data);
  else data.setErrorCode(ERROR_GEN_FAILURE);
}

void Daz1NpaProtocol::doAccept(Data& data) {
  {
    // The reply is stored before the event is set, so the woken exchange finds it in place.
    // Clearing awaited keeps a repeated reply from replacing it.
    std::lock_guard<std::mutex> hold(replyLock);
    if (awaited && awaited->matchesReply(data)) {
      lastReply = data;
      awaited = nullptr;
      replyEvent.set();
    }
  }
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

void Daz1NpaProtocol::doAccept(Visitor& visitor) {
  auto trace = daz1Trace(2, [&] { return "Daz1NpaProtocol::doAccept(Visitor) " + visitor.getName(); });
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1NpaProtocol(*this, getPeer(0));
  else visitor.doAtPrintProtocol(*this, getPeer(0));
}

DWORD Daz1NpaProtocol::exchange(Data& request) {
  std::lock_guard<std::mutex> hold(exchangeLock);
  const NpaCommand command(request);
  const bool replyWanted = NpaCommand::packetByte(request, NpaCommand::kFlagsOffset) >= 0 &&
                           (NpaCommand::packetByte(request, NpaCommand::kFlagsOffset) & kReplyWanted) != 0;
  {
    // Prepared before the write, because the reply can arrive before doWrite returns.
    std::lock_guard<std::mutex> replies(replyLock);
    awaited = replyWanted ? &command : nullptr;
    replyEvent.reset();
  }
  Data copy(request);
  doWrite(copy);
  DWORD result = copy.getErrorCode();
  if (result == 0 && replyWanted && !replyEvent.wait(npaTimeout)) result = ERROR_TIMEOUT;
  {
    // awaited points to a local of this call, so it must be cleared before returning, after a
    // timeout too.
    std::lock_guard<std::mutex> replies(replyLock);
    awaited = nullptr;
  }
  request.setErrorCode(result);
  return result;
}

Data Daz1NpaProtocol::getLastReply() {
  std::lock_guard<std::mutex> hold(replyLock);
  return lastReply;
}
