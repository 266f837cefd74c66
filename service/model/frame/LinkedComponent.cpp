#include "service/model/frame/LinkedComponent.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "service/model/frame/Visitor.h"

LinkedComponent::LinkedComponent() = default;

LinkedComponent::~LinkedComponent() = default;

LinkedComponent* LinkedComponent::getPeer(int which) { return which == 0 ? peer0 : peer1; }

bool LinkedComponent::setPeer(int which, LinkedComponent* peer) {
  if (which == 0) {
    peer0 = peer;
  } else if (which == 1) {
    peer1 = peer;
  } else {
    return false;
  }
  return true;
}

void LinkedComponent::doAccept(Notification&) {}

void LinkedComponent::doAccept(Data& data) { data.setErrorCode(ERROR_INVALID_FUNCTION); }

void LinkedComponent::doAccept(Visitor& visitor) { visitor.setErrorCode(ERROR_INVALID_FUNCTION); }

void LinkedComponent::forwardToPeer0(Visitor& visitor) {
  if (peer0) peer0->doAccept(visitor);
}

void LinkedComponent::forwardToPeer1(Visitor& visitor) {
  if (peer1) peer1->doAccept(visitor);
}

void LinkedComponent::doWrite(Data& data) { data.setErrorCode(ERROR_INVALID_FUNCTION); }

DWORD LinkedComponent::doOpen() { return 0; }

DWORD LinkedComponent::doClose() { return 0; }

void LinkedComponent::setName(std::string value) { name = std::move(value); }

std::string LinkedComponent::getName() { return name; }

void LinkedComponent::setNumber(int value) { number = value; }

int LinkedComponent::getNumber() { return number; }

DWORD LinkedComponent::open() {
  std::lock_guard<std::mutex> guard(openLock);
  if (openCount.load() == 0) {
    const DWORD result = doOpen();
    if (result != 0) return result;
  }
  openCount.fetch_add(1);
  return 0;
}

DWORD LinkedComponent::close() {
  std::lock_guard<std::mutex> guard(openLock);
  // A close without a matching open must not leave the count below 0,
  // or the next open would count a user without opening.
  if (openCount.load() <= 0) return 0;
  if (openCount.fetch_sub(1) == 1) return doClose();
  return 0;
}
