#include "service/panel/CpdHidOpen.h"

#include "protocols/TransportNames.h"
#include "service/model/frame/Visitor.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/ServiceLog.h"
#include "service/panel/CpdHid.h"
#include "service/panel/CpdHidClosed.h"

#include <functional>
#include <memory>

CpdHidOpen::CpdHidOpen() : CpdHidState("open") {}

CpdHidOpen& CpdHidOpen::instance() {
  static CpdHidOpen state;
  return state;
}

DWORD CpdHidOpen::doOpen(CpdHid& hid) {
  VisitorManager* manager = Transports::getInstance()->getVisitorManager(hid.getTransportString());
  DWORD result = 1;
  if (Visitor* visitor = manager->doGet(VisitorName::openHid)) {
    std::unique_ptr<Visitor, std::function<void(Visitor*)>> held(visitor,
                                                                 [manager](Visitor* v) { manager->doRelease(v); });
    visitor->setTarget(&hid);
    LinkedComponent* connection = hid.doGetConnection(ConnectionName::alert);
    connection->doAccept(*visitor);
    result = visitor->getErrorCode();
    hid.releaseConnection(connection);
  }
  // 1: the connection has no reopen of its own; the open counts all the same.
  if (result != 0 && result != 1) return result;
  hid.setOpenCount(hid.getOpenCount() + 1);
  serviceLog(logChannelServer, 8, [&] {
    return "CpdHidOpen::doOpen(handle=" + std::to_string(hid.getHandle()) +
           ") openCount=" + std::to_string(hid.getOpenCount());
  });
  return 0;
}

DWORD CpdHidOpen::doClose(CpdHid& hid) {
  const DWORD before = hid.getOpenCount();
  if (before > 0) hid.setOpenCount(before - 1);
  DWORD result = 0;
  if (before == 1) {
    serviceLog(logChannelServer, 8,
               [&] { return "CpdHid::doClose(handle=" + std::to_string(hid.getHandle()) + ") opencount=0"; });
    hid.setOpenCount(0);
    LinkedComponent* connection = hid.doGetConnection(ConnectionName::alert);
    result = connection->close();
    hid.changeCount(*connection, 0);
    hid.releaseConnection(connection);
    hid.setState(CpdHidClosed::instance());
  }
  serviceLog(logChannelServer, 8, [&] {
    return "CpdHidOpen::doClose(handle=" + std::to_string(hid.getHandle()) +
           "), openCount=" + std::to_string(hid.getOpenCount());
  });
  return result;
}

DWORD CpdHidOpen::doRegisterForReports(CpdHid& hid, const ReportCallback&) {
  serviceLog(logChannelServer, 8,
             [&] { return "CpdHidOpen::doRegisterForReports(handle=" + std::to_string(hid.getHandle()) + ")"; });
  return 0;
}

DWORD CpdHidOpen::doUnregisterForReports(CpdHid& hid, LONG) {
  serviceLog(logChannelServer, 8,
             [&] { return "CpdHidOpen::doUnregisterForReports(handle=" + std::to_string(hid.getHandle()) + ")"; });
  return 0;
}
