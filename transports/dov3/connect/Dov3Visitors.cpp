#include "transports/dov3/connect/Dov3Visitors.h"

#include "export/Common/Data.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/connect/Dov3Configurer.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/hid/Dov3HidSession.h"
#include "transports/dov3/session/Dov3EscCommandLayer.h"
#include "transports/dov3/session/Dov3NpaProtocol.h"

void Dov3CacheVisitor::doAtDov3Protocol(LinkedComponent& component, LinkedComponent*) {
  auto trace = dov3Trace(2, [] { return "Dov3CacheVisitor::doAtDov3Protocol()"; });
  setErrorCode(static_cast<Dov3Protocol&>(component).getCache());
  trace.setResult(getErrorCode());
}

void Dov3NpaDataVisitor::doAtDov3NpaProtocol(LinkedComponent& component, LinkedComponent*) {
  auto trace = dov3Trace(2, [] { return "Dov3NpaDataVisitor::doAtDov3NpaProtocol()"; });
  Data* request = getData();
  if (!request) {
    setErrorCode(ERROR_INVALID_PARAMETER);
  } else {
    setErrorCode(static_cast<Dov3NpaProtocol&>(component).exchange(*request));
  }
  trace.setResult(getErrorCode());
}

void Dov3EscCommandVisitor::doAtDov3EscCommandLayer(LinkedComponent& component, LinkedComponent*) {
  auto trace = dov3Trace(2, [] { return "Dov3EscCommandVisitor::doAtDov3EscCommandLayer()"; });
  Data* request = getData();
  if (!request) {
    setErrorCode(ERROR_INVALID_PARAMETER);
    trace.setResult(getErrorCode());
    return;
  }
  // The layers below take the bytes they send out of the data they are
  // given: the caller's request stays as it was.
  Data copy(*request);
  static_cast<Dov3EscCommandLayer&>(component).doWriteEsc(copy);
  request->setErrorCode(copy.getErrorCode());
  request->setTransferred(copy.getTransferred());
  setErrorCode(copy.getErrorCode());
  trace.setResult(getErrorCode());
}

void Dov3OpenHidVisitor::doAtDov3HidSession(LinkedComponent& component, LinkedComponent*) {
  setErrorCode(static_cast<Dov3HidSession&>(component).registerHost());
}

void Dov3SetIpAddressVisitor::doAtDov3ConfigurationSession(LinkedComponent& component, LinkedComponent*) {
  auto trace = dov3Trace(2, [] { return "Dov3SetIpAddressVisitor::atDov3ConfigurationSession()"; });
  const Data* text = getData();
  const std::string propertyText =
      text ? std::string(reinterpret_cast<const char*>(text->getBuffer()), static_cast<size_t>(text->size()))
           : std::string();
  setErrorCode(static_cast<Dov3ConfigurationSession&>(component).setIpAddress(propertyText));
  trace.setResult(getErrorCode());
}

DWORD Dov3ConfigurationSession::doOpen() { return ERROR_BUSY; }

DWORD Dov3ConfigurationSession::doClose() { return ERROR_BUSY; }

void Dov3ConfigurationSession::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3ConfigurationSession(*this, getPeer(0));
  else visitor.doAtSession(*this, getPeer(0));
}

DWORD Dov3ConfigurationSession::setIpAddress(const std::string& propertyText) {
  Dov3Configurer configurer;
  return configurer.setIpAddress(propertyText);
}
