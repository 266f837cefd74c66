#include "transports/dov3/hostconfig/HcpProtocols.h"

#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/hostconfig/HcpMessages.h"
#include "transports/dov3/hostconfig/HcpVisitors.h"
#include "transports/iplib/SocketAddress.h"

DWORD HcpDiscoveryProtocol::sendQuery() {
  std::unique_ptr<Data> query = hcp::makeQuery();
  LinkedComponent* adapter = getPeer(1);
  if (!adapter) return ERROR_INVALID_HANDLE;
  adapter->doWrite(*query);
  return query->getErrorCode();
}

bool HcpDiscoveryProtocol::readAnswer(const Data& datagram, HcpDeviceRecord& record) {
  return hcp::readAnswer(datagram.getBuffer(), static_cast<size_t>(datagram.size()), record, stringToAddress);
}

void HcpDiscoveryProtocol::doAccept(Visitor& visitor) {
  if (HcpVisitor* own = asHcpVisitor(visitor)) own->doAtHcpDiscoveryProtocol(*this);
}

DWORD HcpConfigurationProtocol::setAddress(const HcpDeviceRecord& request) {
  std::lock_guard<std::mutex> one(requestLock);
  std::unique_ptr<Data> datagram = hcp::makeSetAddress(request);
  if (!datagram) return ERROR_INVALID_PARAMETER;
  LinkedComponent* adapter = getPeer(1);
  if (!adapter) return ERROR_INVALID_HANDLE;
  {
    std::lock_guard<std::mutex> hold(pendingLock);
    pending = request;
    waiting = true;
    replied.reset();
  }
  adapter->doWrite(*datagram);
  DWORD result = datagram->getErrorCode();
  if (result == 0) {
    // A reply signals the event with its result: 0 gives a plain signal.
    if (replied.wait(replyWait)) result = 0;
    else result = replied.getResult() ? replied.getResult() : ERROR_TIMEOUT;
  }
  std::lock_guard<std::mutex> hold(pendingLock);
  waiting = false;
  if (dov3LogEnabled(8))
    dov3Log(8,
            "HcpConfigurationProtocol::setAddress() mac=" + request.getMacAddress() + " rc=" + std::to_string(result));
  return result;
}

void HcpConfigurationProtocol::checkReply(const Data& datagram) {
  std::lock_guard<std::mutex> hold(pendingLock);
  DWORD result = 0;
  if (!waiting ||
      !hcp::checkSetAddressReply(datagram.getBuffer(), static_cast<size_t>(datagram.size()), pending, result))
    return;
  if (result == 0) replied.set();
  else replied.set(result);
}

void HcpConfigurationProtocol::doAccept(Visitor& visitor) {
  if (HcpVisitor* own = asHcpVisitor(visitor)) own->doAtHcpConfigurationProtocol(*this);
}
