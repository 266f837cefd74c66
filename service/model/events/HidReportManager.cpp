#include "service/model/events/HidReportManager.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/LazySingleton.h"
#include "service/model/settings/ServiceLog.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char kNullReport[8] = {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

LazySingleton<HidReportManager> instance;

}  // namespace

HidReportManager* HidReportManager::getInstance() {
  return instance.get([] { return std::unique_ptr<HidReportManager>(new HidReportManager()); });
}

void HidReportManager::destroyInstance() { instance.destroy(); }

HidReportManager::HidReportManager() { serviceLog(logChannelServer, 8, "HidReportManager::init: "); }

HidReportManager::~HidReportManager() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "HidReportManager::~HidReportManager: ", 2, true);
  clients.clear();
}

DWORD HidReportManager::registerForReports(DWORD handle, const ReportCallback& client) {
  serviceLog(logChannelServerHid, 8, [&] {
    return "HidReportManager::registerForReports(handle=" + std::to_string(handle) +
           ", clientId=" + std::to_string(client.clientId) + ")";
  });
  clients.add(handle, client);
  return 0;
}

void HidReportManager::unregisterForReports(DWORD clientId, DWORD handle) {
  serviceLog(logChannelServerHid, 8, [&] {
    return "HidReportManager::unregisterForReports(handle=" + std::to_string(handle) +
           ", clientId=" + std::to_string(clientId) + ")";
  });
  clients.remove(clientId, handle);
}

void HidReportManager::accept(DWORD handle, const Data& report) {
  const bool traced = serviceLogEnabled(logChannelServerHid, 2);
  FunctionTrace trace(serviceLogger(), &logChannelServerHid,
                      traced ? "HidReportManager::accept(handle=" + std::to_string(handle) +
                                   ", report=" + hexDump(report.getBuffer(), report.size(), true) + "): "
                             : std::string(),
                      2, traced);
  if (report.size() == 0) {
    trace.log("report empty.");
    return;
  }
  if (report.size() == static_cast<int>(sizeof kNullReport) &&
      std::memcmp(report.getBuffer(), kNullReport, sizeof kNullReport) == 0) {
    trace.log("Null HID report (01 01 00 00 00 00 00 00).");
    return;
  }
  const std::vector<DWORD> clientIds = clients.select(handle, [](const ReportCallback&) { return true; });
  std::vector<DWORD> dropped;
  for (DWORD clientId : clientIds) {
    const std::optional<ClientCallOutcome> called = clients.call(handle, clientId, [&](ReportFunction callback) {
      callback(clientId, handle, report.getBuffer(), static_cast<DWORD>(report.size()));
    });
    if (!called) continue;
    const ClientCallOutcome& outcome = *called;
    if (!outcome.failed) {
      trace.log("Callback clientId=" + std::to_string(clientId));
      continue;
    }
    if (outcome.win32Exception) {
      trace.log("Caught Exception removing clientId=" + std::to_string(clientId) + ", Exception=" + outcome.text);
      dropped.push_back(clientId);
    } else {
      serviceLog(logChannelServerHid, 1,
                 "HidReportManager::accept() clientId=" + std::to_string(clientId) + " failed: " + outcome.text);
    }
  }
  for (DWORD clientId : dropped) clients.erase(clientId, handle);
}
