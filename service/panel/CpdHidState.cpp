#include "service/panel/CpdHidState.h"

#include "platform/base/errornames.h"
#include "service/model/settings/ServiceLog.h"
#include "service/panel/CpdHid.h"
#include "service/panel/CpdHidClosed.h"

CpdHidState::CpdHidState(const char* name) : name(name) {}

CpdHidState::~CpdHidState() = default;

void CpdHidState::doEnterState(CpdHid& hid) {
  serviceLog(logChannelServer, 8,
             [&] { return "CpdHidState::doEnterState(handle=" + std::to_string(hid.getHandle()) + ") state=" + name; });
}

DWORD CpdHidState::doOpen(CpdHid& hid) {
  hid.setOpenCount(hid.getOpenCount() + 1);
  serviceLog(logChannelServer, 8, [&] {
    return "CpdHidState:doOpen(handle=" + std::to_string(hid.getHandle()) +
           ") openCount=" + std::to_string(hid.getOpenCount());
  });
  return 0;
}

DWORD CpdHidState::doClose(CpdHid& hid) {
  if (hid.getOpenCount() > 0) {
    hid.setOpenCount(hid.getOpenCount() - 1);
    if (hid.getOpenCount() == 0) hid.setState(CpdHidClosed::instance());
  }
  serviceLog(logChannelServer, 8, [&] {
    return "CpdHidState:doClose(handle=" + std::to_string(hid.getHandle()) +
           ") openCount=" + std::to_string(hid.getOpenCount());
  });
  return 0;
}

DWORD CpdHidState::doRegisterForReports(CpdHid& hid, const ReportCallback&) {
  serviceLog(logChannelServer, 8, [&] {
    return "CpdHidState::doRegisterForReports(handle=" + std::to_string(hid.getHandle()) +
           "): rc=" + platform::errorName(ERROR_INVALID_FUNCTION);
  });
  return 1;
}

DWORD CpdHidState::doUnregisterForReports(CpdHid& hid, LONG) {
  serviceLog(logChannelServer, 8, [&] {
    return "CpdHidState::doUnregisterForReports(handle=" + std::to_string(hid.getHandle()) +
           "): rc=" + platform::errorName(ERROR_INVALID_FUNCTION);
  });
  return 1;
}
