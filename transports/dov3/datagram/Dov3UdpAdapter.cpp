/*
 * Stops receiving while this class's doAccept() is still in force, and routes visitors to the DOV3
 * operation or the generic adapter one.
 */
#include "transports/dov3/datagram/Dov3UdpAdapter.h"

#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/core/Dov3Visitor.h"

Dov3UdpAdapter::~Dov3UdpAdapter() {
  stopReceiving();
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3UdpAdapter::receiver() terminating receive thread");
}

void Dov3UdpAdapter::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3UdpAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
