#include "service/cpd/CpdScannerAsyncDataManager.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Data.h"
#include "export/Common/Exception.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/LazySingleton.h"
#include "service/model/settings/ServiceLog.h"

#include <exception>
#include <memory>
#include <vector>

namespace {

LazySingleton<CpdScannerAsyncDataManager> instance;

}  // namespace

CpdScannerAsyncDataManager* CpdScannerAsyncDataManager::getInstance() {
  return instance.get([] { return std::unique_ptr<CpdScannerAsyncDataManager>(new CpdScannerAsyncDataManager()); });
}

void CpdScannerAsyncDataManager::destroyInstance() { instance.destroy(); }

CpdScannerAsyncDataManager::CpdScannerAsyncDataManager() = default;

CpdScannerAsyncDataManager::~CpdScannerAsyncDataManager() {
  CriticalSectionLock guard(lock);
  clients.clear();
}

DWORD CpdScannerAsyncDataManager::registerForAsyncData(DWORD handle, const AlertClient& client) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdScannerAsyncDataManager::registerForAsyncData(handle=" + std::to_string(handle) + ")", 2,
                      true);
  CriticalSectionLock guard(lock);
  const auto range = clients.equal_range(handle);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.clientId == client.clientId) {
      trace.setResult(0);
      return 0;
    }
  }
  clients.emplace(handle, client);
  trace.setResult(0);
  return 0;
}

DWORD CpdScannerAsyncDataManager::unregisterForAsyncData(DWORD handle, DWORD clientId) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "CpdScannerAsyncDataManager::unregisterForAsyncData: ", 2,
                      true);
  trace.log("handle=" + std::to_string(handle));
  {
    CriticalSectionLock guard(lock);
    const auto range = clients.equal_range(handle);
    for (auto it = range.first; it != range.second;) {
      it = it->second.clientId == clientId ? clients.erase(it) : std::next(it);
    }
  }
  // After this the client is called no more.
  calls.waitUntilIdle(clientCallKey(handle, clientId));
  trace.setResult(0);
  return 0;
}

void CpdScannerAsyncDataManager::accept(DWORD handle, const Data& data) {
  serviceLog(logChannelServer, 8, [&] {
    return "CpdScannerAsyncDataManager::accept(" + std::to_string(handle) + ")" +
           " dataSize=" + std::to_string(data.size());
  });
  if (data.size() == 0) return;
  std::vector<DWORD> clientIds;
  {
    CriticalSectionLock guard(lock);
    const auto range = clients.equal_range(handle);
    for (auto it = range.first; it != range.second; ++it) clientIds.push_back(it->second.clientId);
  }
  for (DWORD clientId : clientIds) {
    AlertClient client;
    std::unique_ptr<InFlightCalls::Call> call;
    {
      // Only a client that is still registered is called, with its record
      // of this moment.
      CriticalSectionLock guard(lock);
      bool registered = false;
      const auto range = clients.equal_range(handle);
      for (auto it = range.first; it != range.second && !registered; ++it) {
        if (it->second.clientId != clientId) continue;
        client = it->second;
        registered = true;
      }
      if (!registered) continue;
      call = std::make_unique<InFlightCalls::Call>(calls, clientCallKey(handle, clientId));
    }
    if (!client.asyncDataCallback) continue;
    try {
      client.asyncDataCallback(client.clientId, 0, handle, client.mask, data.getBuffer(),
                               static_cast<DWORD>(data.size()));
    } catch (const Exception& e) {
      serviceLog(logChannelServer, 1,
                 "CpdScannerAsyncDataManager::accept() client " + std::to_string(client.clientId) +
                     " failed: " + e.toString());
    } catch (const std::exception& e) {
      serviceLog(
          logChannelServer, 1,
          "CpdScannerAsyncDataManager::accept() client " + std::to_string(client.clientId) + " failed: " + e.what());
    } catch (...) {
      serviceLog(logChannelServer, 1,
                 "CpdScannerAsyncDataManager::accept() client " + std::to_string(client.clientId) + " failed");
    }
  }
}
