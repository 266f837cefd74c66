#include "transports/daz1/connection/Daz1Stack.h"

Daz1Stack::~Daz1Stack() {
  if (session) session->shutdown();
  if (protocol) protocol->shutdown();
  adapter.reset();
  protocol.reset();
  npa.reset();
  session.reset();
}

LinkedComponent* Daz1Stack::top() const {
  if (session) return session.get();
  return protocol.get();
}
