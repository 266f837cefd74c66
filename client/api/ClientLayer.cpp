#include "client/api/ClientLayer.h"

#include "export/Common/Win32Exception.h"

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
    const std::vector<LONG> ids = com.clients().idsOf(machine, connection);
    for (EventHandler* handler : {&alerts, &notifications, &reports, &asyncData}) handler->connectionLost(ids);
  });
}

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
