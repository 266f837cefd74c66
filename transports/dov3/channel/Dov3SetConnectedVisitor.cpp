#include "transports/dov3/channel/Dov3SetConnectedVisitor.h"

#include "transports/dov3/channel/Dov3TcpAdapter.h"

Dov3SetConnectedVisitor::Dov3SetConnectedVisitor(bool connected) : Dov3Visitor("SetConnected"), connected(connected) {}

void Dov3SetConnectedVisitor::doAtDov3TcpAdapter(LinkedComponent& component, LinkedComponent*) {
  static_cast<Dov3TcpAdapter&>(component).setConnected(connected);
}
