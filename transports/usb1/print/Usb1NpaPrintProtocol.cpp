#include "transports/usb1/print/Usb1NpaPrintProtocol.h"

#include "export/Common/Data.h"
#include "platform/base/errornames.h"
#include "protocols/NpaCommand.h"
#include "protocols/TransportNames.h"
#include "service/model/plugins/BorrowedData.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1NullVisitor.h"
#include "transports/usb1/core/Usb1Visitor.h"
#include "transports/usb1/core/Usb1VisitorManager.h"

#include <algorithm>
#include <memory>

namespace {

constexpr unsigned char kAnswerExpected = 0x10;

}  // namespace

Usb1NpaPrintProtocol::Usb1NpaPrintProtocol() = default;

Usb1NpaPrintProtocol::~Usb1NpaPrintProtocol() = default;

DWORD Usb1NpaPrintProtocol::doOpen() { return passDownOpen(); }

DWORD Usb1NpaPrintProtocol::doClose() { return passDownClose(); }

void Usb1NpaPrintProtocol::doAccept(Visitor& visitor) {
  auto trace = usb1Trace(2, [] { return "Usb1NpaPrintProtocol::doAccept(Visitor): "; });
  if (Usb1Visitor* usb1 = asUsb1Visitor(visitor))
    usb1->doAtUsb1NpaProtocol(*this, getPeer(0));
  else
    visitor.doAtPrintProtocol(*this, getPeer(0));
}

void Usb1NpaPrintProtocol::doWriteNpa(Data& request) {
  auto trace = usb1Trace(4, [] { return "Usb1NpaPrintProtocol::doWriteNpa(NpaData): "; });
  std::lock_guard<std::mutex> exchange(exchangeLock);
  Usb1VisitorManager* visitors = Usb1VisitorManager::getInstance();
  std::unique_ptr<Visitor, void (*)(Visitor*)> visitor(visitors->doGet(VisitorName::nonBlockingWrite), [](Visitor* v) {
    Usb1VisitorManager::getInstance()->release(v);
  });
  if (visitor->getName() == Usb1NullVisitor::kName) {
    request.setErrorCode(ERROR_INTERNAL_ERROR);
    usb1Log(logChannelUsb1Transport, 1, "VisitorManager::get(VISITOR_NPADATA) ret NullVisitor.");
    trace.setResult(platform::errorName(ERROR_INTERNAL_ERROR));
    return;
  }
  visitor->setData(&request);
  visitor->setTarget(this);
  // A write the chain below could not even take (the adapter's mutex) is a
  // failed write, whatever the data says. A device that took part of the
  // packet gets the rest, so that the pipe never carries a packet cut short;
  // one that takes nothing of it fails it.
  auto send = [&] {
    const int total = request.size();
    int sent = 0;
    DWORD error = 0;
    while (error == 0 && sent < total) {
      BorrowedData rest(request.getBuffer() + sent, total - sent);
      visitor->setErrorCode(0);
      visitor->setData(&rest);
      // Each pass goes down from here (the visitor steers by where it was).
      visitor->setTarget(this);
      forwardToPeer1(*visitor);
      const int written = std::clamp(rest.getTransferred(), 0, total - sent);
      sent += written;
      error = rest.getErrorCode() != 0 ? rest.getErrorCode() : visitor->getErrorCode();
      if (error == 0 && written == 0) error = ERROR_WRITE_FAULT;
    }
    visitor->setData(&request);
    request.setTransferred(sent);
    request.setErrorCode(error);
  };

  const bool answerExpected = request.size() > 3 && (request.getBuffer()[3] & kAnswerExpected) != 0;
  if (!answerExpected) {
    send();
    return;
  }
  const int size = request.size();
  const NpaCommand command(request);
  beginAwait(&command);
  send();
  if (request.getErrorCode() != 0 || request.getTransferred() != size) {
    endAwait();
    return;
  }
  if (const DWORD waited = awaitReply(replyWait, maxReplyWait)) {
    request.setErrorCode(waited);
    trace.setResult(platform::errorName(waited));
  }
  endAwait();
}
