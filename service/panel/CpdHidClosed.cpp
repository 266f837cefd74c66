#include "service/panel/CpdHidClosed.h"

#include "export/Common/FunctionTrace.h"
#include "protocols/TransportNames.h"
#include "service/model/settings/ServiceLog.h"
#include "service/panel/CpdHid.h"
#include "service/panel/CpdHidOpen.h"

CpdHidClosed::CpdHidClosed() : CpdHidState("closed") {}

CpdHidClosed& CpdHidClosed::instance() {
  static CpdHidClosed state;
  return state;
}

DWORD CpdHidClosed::doOpen(CpdHid& hid) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdHidClosed::doOpen(handle=" + std::to_string(hid.getHandle()) + ")", 2, true);
  LinkedComponent* connection = hid.doGetConnection(ConnectionName::alert);
  const DWORD result = connection->open();
  if (result == 0) {
    hid.setState(CpdHidOpen::instance());
    hid.changeCount(*connection, 1);
    hid.setOpenCount(1);
  }
  hid.releaseConnection(connection);
  if (trace.isEnabled()) trace.log(" openCount=" + std::to_string(hid.getOpenCount()));
  trace.setResult(result);
  return result;
}
