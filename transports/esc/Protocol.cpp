#include "transports/esc/Protocol.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "service/model/frame/Visitor.h"

Protocol::Protocol() = default;

Protocol::~Protocol() = default;

void Protocol::passDownWrite(Data& data) {
  LinkedComponent* lower = getPeer(1);
  if (!lower) {
    data.setErrorCode(ERROR_INTERNAL_ERROR);
    return;
  }
  lower->doWrite(data);
}

void Protocol::passUpAccept(Data& data) {
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

void Protocol::acceptGenericVisit(Visitor& visitor) { visitor.doAtPrintProtocol(*this, getPeer(0)); }

DWORD Protocol::passDownOpen() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->doOpen() : ERROR_INTERNAL_ERROR;
}

DWORD Protocol::passDownClose() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->doClose() : ERROR_INTERNAL_ERROR;
}
