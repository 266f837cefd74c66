/*
 * Matches ESC replies to the request that waits for them. doWriteEsc fills a slot with the request
 * and its command object, writes, and then sleeps on replyEvent; doAccept, on another thread,
 * files each packet in that slot, passes it up and sets the event. The event is only a hint to
 * look again: the outcome is decided by what the slot holds under replyLock. Each request clears
 * the slot when it ends.
 */
#include "transports/esc/EscProtocol.h"

#include "export/Common/QmxSettings.h"
#include "platform/kernel/kernel.h"
#include "protocols/EscCommand.h"
#include "protocols/EscCommandFactory.h"
#include "service/model/settings/ServiceLog.h"

namespace {

constexpr const char* kSettingsKey = "Settings\\";

void log(const std::string& text) { serviceLog(logChannelTransport, 8, text); }

bool logging() { return serviceLogEnabled(logChannelTransport, 8); }

std::string dump(const Data& data) { return hexDump(data.getBuffer(), data.size(), true); }

}  // namespace

std::atomic<DWORD> EscProtocol::escTimeout{EscProtocol::kDefaultEscTimeout};

EscProtocol::EscProtocol() : replyEvent(true, false) {
  try {
    QmxSettings settings;
    DWORD value = escTimeout.load();
    // The current time-out serves as the default, so a missing setting keeps it and is created
    // with that value.
    if (settings.getLongOrDefault(kSettingsKey, kEscTimeoutValue, value, escTimeout.load(), 0)) escTimeout = value;
  } catch (...) {
    // An unreadable settings key leaves the time-out as it was.
  }
}

EscProtocol::~EscProtocol() {
  std::lock_guard<std::mutex> guard(replyLock);
  pendingCommand.reset();
}

void EscProtocol::doAccept(Data& packet) {
  {
    std::lock_guard<std::mutex> guard(replyLock);
    if (pendingRequest) {
      // Only the reply ends the wait; a status report or a late answer to an
      // earlier request is passed up like any packet and the wait goes on.
      if (!keptReply && pendingCommand && pendingCommand->matchesResponse(packet))
        keptReply = std::make_unique<Data>(packet);
      else
        otherPacket = std::make_unique<Data>(packet);
    }
  }
  // Passed up outside replyLock, so the upper layer may call back into this object, for example
  // isWaiting.
  passUpAccept(packet);
  // Set after the slot is filled, so a woken waiter finds the packet there. With no request
  // waiting, the set event is stale and the next request resets it.
  replyEvent.set();
}

void EscProtocol::doAccept(Visitor& visitor) { acceptGenericVisit(visitor); }

void EscProtocol::doWrite(Data& data) { passDownWrite(data); }

DWORD EscProtocol::doOpen() { return passDownOpen(); }

DWORD EscProtocol::doClose() { return passDownClose(); }

bool EscProtocol::isWaiting() {
  std::lock_guard<std::mutex> guard(replyLock);
  return pendingRequest != nullptr;
}

// Also clears the event and the abandoned flag, so nothing of this request can end the next one.
void EscProtocol::endRequest() {
  std::lock_guard<std::mutex> guard(replyLock);
  replyEvent.reset();
  pendingRequest.reset();
  keptReply.reset();
  otherPacket.reset();
  abandoned = false;
  pendingCommand.reset();
}

void EscProtocol::abandonRequest() {
  {
    std::lock_guard<std::mutex> guard(replyLock);
    // Without this check, a loss between two requests would set the flag with no wait to end.
    if (!pendingRequest) return;
    abandoned = true;
  }
  replyEvent.set();
}

void EscProtocol::doWriteEsc(Data& command) {
  std::lock_guard<std::mutex> exchange(exchangeLock);
  // Taken before the write, because the layers below may consume the data and change its size.
  const int size = command.size();
  std::unique_ptr<EscCommand> object = EscCommandFactory::getInstance()->makeCommand(command);
  if (!object || !object->requiresResponse()) {
    // The layers below take the bytes they write.
    const Data written = logging() ? command : Data();
    doWrite(command);
    if (logging()) log("EscProtocol::doWriteEsc(): this command does not require response: " + dump(written));
    return;
  }
  {
    // The slot is filled before the write: a reply that comes before the
    // wait begins is kept, not lost.
    std::lock_guard<std::mutex> guard(replyLock);
    replyEvent.reset();
    pendingRequest = std::make_unique<Data>(command);
    pendingCommand = std::move(object);
    keptReply.reset();
    otherPacket.reset();
    abandoned = false;
  }
  doWrite(command);
  // A failed or short write can bring no proper reply, so there is no wait; the command keeps the
  // code the lower layer set, even if that is 0.
  if (command.getErrorCode() != 0 || command.getTransferred() != size) {
    endRequest();
    return;
  }
  const DWORD timeout = escTimeout.load();
  const DWORD start = GetTickCount();
  for (;;) {
    // The unsigned difference stays right when the tick count wraps. Other packets do not restart
    // the time: with a time-out of 4000 and 1500 passed, the next wait is 2500.
    const DWORD elapsed = GetTickCount() - start;
    const DWORD left = elapsed >= timeout ? 0 : timeout - elapsed;
    const bool woken = replyEvent.wait(left);
    std::lock_guard<std::mutex> guard(replyLock);
    // Tested before the loss and the time-out, so a reply filed just as the wait ran out still
    // counts as success.
    if (keptReply) {
      command.setErrorCode(0);
      break;
    }
    if (otherPacket && logging()) {
      log("EscProtocol::doWriteEsc(): request:\t" + dump(*pendingRequest));
      log("EscProtocol::doWriteEsc(): response:\t" + dump(*otherPacket) + " does not match a request");
    }
    otherPacket.reset();
    if (abandoned) {
      log("EscProtocol::doWriteEsc(): connection lost");
      command.setErrorCode(ERROR_TIMEOUT);
      break;
    }
    // With no time left, even a wake-up ends the request, so a steady flow of other packets cannot
    // hold it for ever.
    if (!woken || left == 0) {
      log("EscProtocol::doWriteEsc(): request timed out");
      command.setErrorCode(ERROR_TIMEOUT);
      break;
    }
    // Reset while replyLock is held: a packet filed earlier was seen above, and one filed later
    // sets the event afterwards, so no wake-up is lost.
    replyEvent.reset();
  }
  endRequest();
}
