/*
 * Stops the receiving thread before this part of the adapter is gone, and leads Daz1 visitors to
 * their own method, others to the general one.
 */
#include "transports/daz1/protocol/Daz1UdpAdapter.h"

#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/core/Daz1Visitor.h"

Daz1UdpAdapter::~Daz1UdpAdapter() {
  stopReceiving();
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1UdpAdapter::receiver() terminating receive thread");
}

void Daz1UdpAdapter::doAccept(Visitor& visitor) {
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1UdpAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
