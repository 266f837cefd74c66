// What the client library holds between the first QmxInitialize and the
// last QmxUninitialize: the connection layer, the four event handlers and
// the print buffers, built and torn down in declaration order.
#pragma once

#include "client/connection/ComClient.h"
#include "client/events/EventHandler.h"
#include "client/print/PrintBuffers.h"

#include <memory>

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
