// What the client library holds between the first QmxInitialize and the
// last QmxUninitialize: the connection layer, the four event handlers and
// the print buffers, built and torn down in declaration order.
#pragma once

#include "client/connection/ComClient.h"
#include "client/events/EventHandler.h"
#include "client/print/PrintBuffers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace client {

struct ClientLayer {
  ClientLayer();
  // Closes the connections first: the sinks are in use until then.
  ~ClientLayer();
  ComClient com;
  EventHandler alerts;
  EventHandler notifications;
  EventHandler reports;
  EventHandler asyncData;
  ComPrintServer printServer;
  PrintBuffers printBuffers;

  // A client of this process opened the device: sinks carried over from a
  // server that is gone, which the new server could not take before, are
  // registered.
  void renewPending(DWORD handle);

 private:
  // A new connection to the machine registers the sinks of its lost ones.
  void carryOver(const std::string& machine, std::uint64_t connection, IQmx* server);
  std::array<EventHandler*, 4> handlers();
};

DWORD initializeLayer();
DWORD uninitializeLayer();

// The layer for one call: held alive while the call runs, so that the last
// QmxUninitialize waits for calls in flight. Null when not initialised.
class LayerRef {
 public:
  LayerRef();
  ~LayerRef();
  LayerRef(const LayerRef&) = delete;
  LayerRef& operator=(const LayerRef&) = delete;
  ClientLayer* operator->() const { return layer; }
  explicit operator bool() const { return layer != nullptr; }

 private:
  ClientLayer* layer;
};

}  // namespace client
