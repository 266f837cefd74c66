#include "client/api/ClientLayer.h"

#include "export/Common/Win32Exception.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace client {

namespace {

std::mutex initializeLock;  // guards the three below
std::condition_variable callsDone;
int initializeCount = 0;
int callsInFlight = 0;
std::unique_ptr<ClientLayer> layer;

}  // namespace

ClientLayer::ClientLayer()
    : alerts(EventKind::Alert, com.ids().eventSinkIid),
      notifications(EventKind::Notification, com.ids().eventSinkIid),
      reports(EventKind::Report, com.ids().eventSinkIid),
      asyncData(EventKind::AsyncData, com.ids().eventSinkIid),
      printServer(com),
      printBuffers(printServer) {
  com.servers().whenLost([this](const std::string& machine, std::uint64_t connection) {
    const std::vector<LONG> ids = com.clients().sinkIdsOf(machine, connection);
    for (EventHandler* handler : handlers()) handler->connectionLost(ids);
  });
  com.servers().whenMade([this](const std::string& machine, std::uint64_t connection, IQmx* server) {
    carryOver(machine, connection, server);
  });
}

// The ids of a server that is gone are void for calls, but the client's
// sinks are not: the new server gives each client id with sinks an id of
// its own, under which they are registered again and the events of the new
// server find them.
void ClientLayer::carryOver(const std::string& machine, std::uint64_t connection, IQmx* server) {
  for (const auto& [clientId, serverId] : com.clients().sinksElsewhere(machine, connection)) {
    const auto handlersOfId = handlers();
    if (std::none_of(handlersOfId.begin(), handlersOfId.end(),
                     [id = serverId](EventHandler* handler) { return handler->hasCallbacks(id); }))
      continue;
    LONG newId = 0;
    LONG result = 0;
    const HRESULT hr = server->getClientId(&result, &newId, machine.c_str());
    if (FAILED(hr) || result != 0) {
      // They stay where they were, and the next connection tries again.
      clientLog(1, "COMServer: no client id of the new server for the sinks of client " + std::to_string(clientId));
      continue;
    }
    com.clients().moveSinks(clientId, connection, newId);
    for (EventHandler* handler : handlersOfId) handler->renew(server, serverId, newId);
  }
}

void ClientLayer::renewPending(DWORD handle) {
  for (EventHandler* handler : handlers()) handler->renewPending(static_cast<LONG>(handle), com);
}

std::array<EventHandler*, 4> ClientLayer::handlers() { return {&alerts, &notifications, &reports, &asyncData}; }

ClientLayer::~ClientLayer() { com.servers().closeAll(); }

DWORD initializeLayer() {
  std::lock_guard guard(initializeLock);
  if (initializeCount == 0) {
    try {
      layer = std::make_unique<ClientLayer>();
    } catch (const Win32Exception& exception) {
      return exception.getCode() != 0 ? exception.getCode() : ERROR_GEN_FAILURE;
    } catch (...) {
      return ERROR_GEN_FAILURE;
    }
  }
  ++initializeCount;
  return 0;
}

DWORD uninitializeLayer() {
  std::unique_ptr<ClientLayer> ending;
  {
    std::unique_lock guard(initializeLock);
    // An unmatched call is refused rather than counted below zero.
    if (initializeCount == 0) return ERROR_NOT_READY;
    if (--initializeCount > 0) return 0;
    callsDone.wait(guard, [] { return callsInFlight == 0; });
    ending = std::move(layer);
  }
  ending.reset();
  return 0;
}

LayerRef::LayerRef() {
  std::lock_guard guard(initializeLock);
  layer = client::layer.get();
  if (layer) ++callsInFlight;
}

LayerRef::~LayerRef() {
  if (!layer) return;
  std::lock_guard guard(initializeLock);
  if (--callsInFlight == 0) callsDone.notify_all();
}

}  // namespace client
