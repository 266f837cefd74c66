#include "transports/esc/NpaProtocol.h"

#include "platform/kernel/kernel.h"
#include "protocols/NpaCommand.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kStart = 0xA5;
constexpr unsigned char kContinued = 0x20;
constexpr int kHeader = 5;

bool isAlertCommand(const Data& packet) {
  const unsigned char command = packet.getBuffer()[4];
  return command == 0xF0 || command == 0xFF;
}

}  // namespace

int NpaProtocol::packetLength(const unsigned char* bytes) { return ((bytes[1] << 8) | bytes[2]) + 3; }

const unsigned char NpaProtocol::kKeepWaiting[8] = {0xA5, 0x00, 0x05, 0x40, 0xFF, 0x80, 0x00, 0x00};

NpaProtocol::NpaProtocol() : replyEvent(true, false) {}

NpaProtocol::~NpaProtocol() = default;

bool NpaProtocol::isPacketSequence(const unsigned char* bytes, int size) {
  if (!bytes || size <= 0) return false;
  int offset = 0;
  while (offset < size) {
    if (size - offset < kHeader || bytes[offset] != kStart) return false;
    // A length field below 2 leaves the packet without flags or command.
    const int length = packetLength(bytes + offset);
    if (length < kHeader) return false;
    offset += length;
  }
  return offset == size;
}

void NpaProtocol::doAccept(Data& buffer) {
  if (!isPacketSequence(buffer.getBuffer(), buffer.size())) {
    passUpAccept(buffer);
    return;
  }
  while (buffer.size() > 0) {
    const int length = packetLength(buffer.getBuffer());
    Data packet(buffer.getBuffer(), length);
    buffer.consume(length, false);
    acceptPacket(packet);
  }
}

void NpaProtocol::acceptPacket(const Data& packet) {
  if (isAlertCommand(packet)) handleAlert(packet);
  else handleReply(packet);
}

bool NpaProtocol::reassemble(std::unique_ptr<Data>& slot, const Data& packet, Data& complete) {
  const bool continued = (packet.getBuffer()[3] & kContinued) != 0;
  if (!slot) {
    if (!continued) {
      complete = packet;
      return true;
    }
    slot = std::make_unique<Data>(packet);
    return false;
  }
  // A continuation adds its payload (what follows its flags and command).
  const int added = packet.size() - kHeader;
  if (slot->size() + added > kMaxMessageSize) {
    // A device that never ends its message loses it rather than all memory.
    serviceLog(logChannelTransport, 1, "NpaProtocol::doAccept: continued message too long, dropped.");
    slot.reset();
    return false;
  }
  if (added > 0) slot->append(packet.getBuffer() + kHeader, added);
  if (continued) return false;
  std::vector<unsigned char> message(slot->getBuffer(), slot->getBuffer() + slot->size());
  const int length = static_cast<int>(message.size()) - 3;
  message[1] = static_cast<unsigned char>((length >> 8) & 0xFF);
  message[2] = static_cast<unsigned char>(length & 0xFF);
  // The whole message is one packet that is not continued.
  message[3] = static_cast<unsigned char>(message[3] & ~kContinued);
  complete = Data(message.data(), static_cast<int>(message.size()));
  slot.reset();
  return true;
}

void NpaProtocol::forgetPartialMessages() {
  replyUnderReassembly.reset();
  alertUnderReassembly.reset();
}

void NpaProtocol::handleAlert(const Data& packet) {
  if (packet.size() == static_cast<int>(sizeof kKeepWaiting) &&
      std::memcmp(packet.getBuffer(), kKeepWaiting, sizeof kKeepWaiting) == 0) {
    std::lock_guard<std::mutex> guard(replyLock);
    busy = true;
    replyEvent.set();
    return;
  }
  Data complete;
  if (!reassemble(alertUnderReassembly, packet, complete)) return;
  passUpAccept(complete);
}

void NpaProtocol::handleReply(const Data& packet) {
  Data complete;
  if (!reassemble(replyUnderReassembly, packet, complete)) return;
  bool matched = false;
  std::uint64_t await = 0;
  {
    std::lock_guard<std::mutex> guard(replyLock);
    lastReply = complete;
    matched = awaited && awaited->matchesReply(complete);
    await = awaitNumber;
  }
  // The reply is up (and seen by the layers above) before the request side
  // wakes.
  passUpAccept(complete);
  std::lock_guard<std::mutex> guard(replyLock);
  if (await != awaitNumber) return;
  if (matched) awaitedArrived = true;
  replyEvent.set();
}

void NpaProtocol::doWrite(Data& data) { passDownWrite(data); }

void NpaProtocol::doWriteNpa(Data& request) { passDownWrite(request); }

bool NpaProtocol::isBusy() {
  std::lock_guard<std::mutex> guard(replyLock);
  return busy;
}

void NpaProtocol::setBusy(bool value) {
  std::lock_guard<std::mutex> guard(replyLock);
  busy = value;
}

Data NpaProtocol::getLastReply() {
  std::lock_guard<std::mutex> guard(replyLock);
  return lastReply;
}

void NpaProtocol::beginAwait(const NpaCommand* request) {
  std::lock_guard<std::mutex> guard(replyLock);
  ++awaitNumber;
  awaited = request;
  awaitedArrived = false;
  busy = false;
  replyEvent.reset();
}

void NpaProtocol::endAwait() {
  std::lock_guard<std::mutex> guard(replyLock);
  ++awaitNumber;
  awaited = nullptr;
  awaitedArrived = false;
}

DWORD NpaProtocol::awaitReply(DWORD window, DWORD total) {
  const DWORD start = GetTickCount();
  DWORD windowStart = start;
  for (;;) {
    const DWORD now = GetTickCount();
    const DWORD inWindow = now - windowStart;
    const DWORD inTotal = now - start;
    const DWORD wait = (inWindow >= window || inTotal >= total) ? 0 : std::min(window - inWindow, total - inTotal);
    const bool signalled = wait > 0 && replyEvent.wait(wait);
    if (takeArrival()) return 0;
    if (!signalled) return ERROR_TIMEOUT;
    // A keep-waiting alert or another reply: the device is busy with the
    // request, which gets another window (within the total limit).
    setBusy(true);
    windowStart = GetTickCount();
  }
}

bool NpaProtocol::takeArrival() {
  std::lock_guard<std::mutex> guard(replyLock);
  replyEvent.reset();
  return awaitedArrived;
}
