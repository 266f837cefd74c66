/*
 * Calls abortConnection on the TCP adapter that the visit reaches, and goes no further from there.
 */
#include "transports/dov3/channel/Dov3AbortConnectionVisitor.h"

#include "transports/dov3/channel/Dov3TcpAdapter.h"

Dov3AbortConnectionVisitor::Dov3AbortConnectionVisitor() : Dov3Visitor("AbortConnection") {}

void Dov3AbortConnectionVisitor::doAtDov3TcpAdapter(LinkedComponent& component, LinkedComponent*) {
  static_cast<Dov3TcpAdapter&>(component).abortConnection();
}
