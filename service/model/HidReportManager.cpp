#include "service/model/HidReportManager.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "service/model/ClientCall.h"
#include "service/model/ServiceLog.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr unsigned char kNullReport[8] = {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

CriticalSection instanceLock;
std::atomic<HidReportManager*> instance{nullptr};

}  // namespace

HidReportManager* HidReportManager::getInstance() {
  if (HidReportManager* existing = instance.load()) return existing;
  CriticalSectionLock guard(instanceLock);
  if (!instance.load()) instance.store(new HidReportManager());
  return instance.load();
}

void HidReportManager::destroyInstance() {
  CriticalSectionLock guard(instanceLock);
  delete instance.exchange(nullptr);
}

HidReportManager::HidReportManager() { serviceLog(logChannelServer, 8, "HidReportManager::init: "); }

HidReportManager::~HidReportManager() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "HidReportManager::~HidReportManager: ", 2, true);
  CriticalSectionLock guard(lock);
  clients.clear();
}

int HidReportManager::registerForReports(DWORD handle, const ReportCallback& client) {
  serviceLog(logChannelServerHid, 8, [&] {
    return "HidReportManager::registerForReports(handle=" + std::to_string(handle) +
           ", clientId=" + std::to_string(client.clientId) + ")";
  });
  CriticalSectionLock guard(lock);
  const auto range = clients.equal_range(handle);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.clientId == client.clientId) return 0;
  }
  clients.emplace(handle, client);
  return 0;
}

bool HidReportManager::removeEntry(DWORD clientId, DWORD handle) {
  CriticalSectionLock guard(lock);
  const auto range = clients.equal_range(handle);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.clientId == clientId) {
      clients.erase(it);
      return true;
    }
  }
  return false;
}

void HidReportManager::unregisterForReports(DWORD clientId, DWORD handle) {
  serviceLog(logChannelServerHid, 8, [&] {
    return "HidReportManager::unregisterForReports(handle=" + std::to_string(handle) +
           ", clientId=" + std::to_string(clientId) + ")";
  });
  removeEntry(clientId, handle);
  calls.waitUntilIdle(clientCallKey(handle, clientId));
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
  std::vector<DWORD> clientIds;
  {
    CriticalSectionLock guard(lock);
    const auto range = clients.equal_range(handle);
    for (auto it = range.first; it != range.second; ++it) clientIds.push_back(it->second.clientId);
  }
  std::vector<DWORD> dropped;
  for (DWORD clientId : clientIds) {
    ReportFunction callback = nullptr;
    std::unique_ptr<InFlightCalls::Call> call;
    {
      CriticalSectionLock guard(lock);
      const auto range = clients.equal_range(handle);
      for (auto it = range.first; it != range.second && !callback; ++it) {
        if (it->second.clientId == clientId) callback = it->second.callback;
      }
      if (!callback) continue;
      call = std::make_unique<InFlightCalls::Call>(calls, clientCallKey(handle, clientId));
    }
    const ClientCallOutcome outcome =
        callClient([&] { callback(clientId, handle, report.getBuffer(), static_cast<DWORD>(report.size())); });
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
  for (DWORD clientId : dropped) removeEntry(clientId, handle);
}
