#include "transports/usb1/scan/ObjectStoreProtocol.h"

#include "objectstore/ObjectStoreCommand.h"

#include <cctype>
#include <cstring>
#include <string>

ObjectStoreProtocol::ObjectStoreProtocol() : replyEvent(true, false) {}

ObjectStoreProtocol::~ObjectStoreProtocol() = default;

bool ObjectStoreProtocol::isObjectStoreReply(const Data& packet) {
  const int type = readReplyHeader(packet.getBuffer(), packet.size()).type;
  return type == ReplyHeader::response || type == ReplyHeader::exception;
}

int ObjectStoreProtocol::requestIdOf(const Data& request) {
  static const char kAttribute[] = "requestID=\"";
  const std::string text(reinterpret_cast<const char*>(request.getBuffer()), static_cast<std::size_t>(request.size()));
  const std::size_t found = text.find(kAttribute);
  if (found == std::string::npos) return 0;
  long long id = 0;
  for (std::size_t i = found + sizeof kAttribute - 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
       ++i) {
    id = id * 10 + (text[i] - '0');
    // Request ids are small; a longer number is no id of ours.
    if (id > 0x7FFFFFFF) return 0;
  }
  return static_cast<int>(id);
}

void ObjectStoreProtocol::doAccept(Data& packet) {
  const bool reply = isObjectStoreReply(packet);
  const Data copy = reply ? packet : Data();
  passUpAccept(packet);
  if (!reply) return;
  std::lock_guard guard(replyLock);
  lastReply = copy;
  replyEvent.set();
}

void ObjectStoreProtocol::doWriteObjectStore(Data& request) {
  const int size = request.size();
  ObjectStoreCommand command(requestIdOf(request));
  replyEvent.reset();
  passDownWrite(request);
  if (request.getErrorCode() != 0 || request.getTransferred() != size) return;
  for (;;) {
    if (!replyEvent.wait(replyWait)) {
      request.setErrorCode(ERROR_TIMEOUT);
      return;
    }
    std::lock_guard guard(replyLock);
    replyEvent.reset();
    if (command.matches(lastReply)) return;
  }
}
