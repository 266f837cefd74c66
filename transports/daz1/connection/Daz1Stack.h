// The layers of one DAZ1 connection, owned together. Unmaking a stack first
// stops the threads that call between layers (the session's recovery, the
// protocol's keep-alive), then destroys the layers from the bottom up, so
// that each adapter's receiving thread ends before the layers it calls go.
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "transports/daz1/protocol/Daz1Protocol.h"
#include "transports/daz1/session/Daz1NpaProtocol.h"
#include "transports/daz1/session/Daz1Session.h"

#include <memory>

struct Daz1Stack {
  ~Daz1Stack();
  // The top layer: the session, else the protocol.
  LinkedComponent* top() const;

  std::unique_ptr<Daz1Session> session;  // or a configuration session
  std::unique_ptr<Daz1NpaProtocol> npa;
  std::unique_ptr<Daz1Protocol> protocol;
  std::unique_ptr<LinkedComponent> adapter;
};
