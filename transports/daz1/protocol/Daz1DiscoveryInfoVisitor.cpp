/*
 * Reads a discovery datagram in two stops on its way up: the protocol stop parses it and fills the
 * device record, and the discoverer stop delivers that record. The device flag links the two,
 * since the record may be partly filled when parsing fails.
 */
#include "transports/daz1/protocol/Daz1DiscoveryInfoVisitor.h"

#include "service/model/frame/LinkedComponent.h"
#include "transports/daz1/core/Daz1Log.h"

Daz1DiscoveryInfoVisitor::Daz1DiscoveryInfoVisitor(std::unique_ptr<Data> datagram, ULONG subnet, ULONG mask,
                                                   ULONG broadcast, USHORT port)
    : Daz1Visitor("Daz1DiscoveryInfoVisitor"), datagram(std::move(datagram)) {
  found.subnet = subnet;
  found.mask = mask;
  found.broadcast = broadcast;
  found.port = port;
}

void Daz1DiscoveryInfoVisitor::doAtDaz1Protocol(LinkedComponent& component, LinkedComponent* from) {
  daz1::Frame frame;
  // An early return also skips the hand-over at the end, so the visitor is not passed on from
  // here. found.reply may already be written by then, which is why isDevice() must be asked before
  // getDevice() is used.
  if (!datagram || !daz1::readFrame(*datagram, frame) || !daz1::readReplyInfo(frame, found.reply)) return;
  const unsigned char* cache = nullptr;
  int size = 0;
  if (!daz1::readReplyCache(frame, cache, size)) return;
  auto packet = daz1::wrapCache(cache, size);
  if (!packet) return;
  found.cache = *packet;
  // Set only after the last check has passed.
  device = true;
  doAtPrintProtocol(component, from);
}

void Daz1DiscoveryInfoVisitor::doAtDaz1Discoverer(LinkedComponent& component, LinkedComponent*) {
  if (!device) return;
  // A component that does not take devices is passed over without an error.
  if (auto* sink = dynamic_cast<Daz1DeviceSink*>(&component)) sink->addDiscoveredDevice(found);
}
