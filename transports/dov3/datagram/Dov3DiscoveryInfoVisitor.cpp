/*
 * Turns a discovery reply into a device record in two steps of one upward visit. At the protocol
 * it reads the device's identity into the members and replaces the datagram with a cache packet.
 * At the discoverer it looks up a handle, takes the USB ids from that packet and hands over the
 * property text. The second step depends on the first, and `read` tells whether the first
 * succeeded.
 */
#include "transports/dov3/datagram/Dov3DiscoveryInfoVisitor.h"

#include "export/Common/Win32Exception.h"
#include "protocols/CpdPrinterCache.h"
#include "service/model/frame/LinkedComponent.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/core/Dov3DiscoveredDevices.h"
#include "transports/dov3/core/Dov3Frames.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/identity/Dov3DeviceHandles.h"

#include <cstdio>

namespace {

constexpr int kMacSize = 6;
// The payload's first bytes that the cache packet's head replaces.
constexpr int kReplacedBytes = 5;

// Each snprintf() writes two digits and a terminator that the next one overwrites; the extra byte
// of the buffer takes the last. Bytes 0, 1, 2, 3, 4, 5 give "000102030405".
std::string macText(const unsigned char* mac) {
  char digits[2 * kMacSize + 1];
  for (int i = 0; i < kMacSize; ++i) std::snprintf(digits + 2 * i, 3, "%02x", mac[i]);
  return std::string(digits, 2 * kMacSize);
}

}  // namespace

Dov3DiscoveryInfoVisitor::Dov3DiscoveryInfoVisitor(std::unique_ptr<Data> datagram, ULONG networkAddress, ULONG mask,
                                                   ULONG destinationAddress, USHORT destinationPort)
    : Dov3Visitor("Dov3DiscoveryInfoVisitor"),
      datagram(std::move(datagram)),
      subnet(networkAddress),
      mask(mask),
      broadcast(destinationAddress),
      destinationPort(destinationPort),
      port(destinationPort) {}

void Dov3DiscoveryInfoVisitor::doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from) {
  Data& message = *datagram;
  DWORD ip = 0;
  // A failed read returns without calling the base operation, so the visitor goes no further up.
  // Members read before the failure keep their values, but `read` stays false.
  if (!dov3::getMacBytesFromMessage(message, uniqueId) || !dov3::getIpAddressFromMessage(message, ip) ||
      !dov3::getChannelIdFromMessage(message, channelId) || !dov3::getPortIdFromMessage(message, portId) ||
      !dov3::getDeviceFromMessage(message, device) || !dov3::getIpPortFromMessage(message, port))
    return;
  address = ip;
  Data payload(message);
  if (!dov3::skipMessageHeader(payload)) return;
  const int n = payload.size();
  // The cache packet's 16-bit length states the payload's size.
  if (n <= kReplacedBytes || n > 0xFFFF) return;
  // Bytes 1 and 2 hold n, high byte first. The head is 3 bytes longer than the part it replaces,
  // so the packet has n + 3 bytes: a payload of 7 gives length bytes 0 and 7, the 8-byte head and
  // the last 2 payload bytes, 10 in all.
  const unsigned char head[8] = {
      0xA5, static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n & 0xFF), 0x50, 0xE0, 0x81, 0x00, 0xFF};
  Data packet(head, sizeof head);
  packet.append(payload.getBuffer() + kReplacedBytes, n - kReplacedBytes);
  message = packet;
  // Set before the base call, because that call passes the visitor on to the layers above, where
  // doAtDov3Discoverer() tests it.
  read = true;
  Dov3Visitor::doAtDov3Protocol(component, from);
}

std::string Dov3DiscoveryInfoVisitor::deviceText(DWORD handle, WORD vid, WORD pid) const {
  std::string text;
  // The casts to LONG here and below keep the 32 bits, so a handle or address with its top bit set
  // is passed as a negative number.
  setLongProperty(text, PropertyKey::Handle, static_cast<LONG>(handle));
  setStringProperty(text, PropertyKey::Transport, "DOV3");
  setStringProperty(text, PropertyKey::Device, device);
  setByteArrayProperty(text, PropertyKey::MacAddress, uniqueId, kMacSize);
  setStringProperty(text, PropertyKey::Address, macText(uniqueId));
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(address));
  setLongProperty(text, PropertyKey::IpPort, port);
  setLongProperty(text, PropertyKey::IpMask, static_cast<LONG>(mask));
  setLongProperty(text, PropertyKey::Broadcast, static_cast<LONG>(broadcast));
  setLongProperty(text, PropertyKey::Subnet, static_cast<LONG>(subnet));
  setLongProperty(text, PropertyKey::Pid, pid);
  setLongProperty(text, PropertyKey::Vid, vid);
  setLongProperty(text, PropertyKey::PortId, static_cast<LONG>(portId));
  setLongProperty(text, PropertyKey::ChannelId, static_cast<LONG>(channelId));
  setStringProperty(text, PropertyKey::Nickname, nickname);
  return text;
}

// Does nothing for a reply that wasn't fully read, or for a component that can't take devices.
void Dov3DiscoveryInfoVisitor::doAtDov3Discoverer(LinkedComponent& component, LinkedComponent*) {
  auto* devices = dynamic_cast<Dov3DiscoveredDevices*>(&component);
  if (!read || !devices) return;
  try {
    // The handle is looked up by MAC text and port together, so one device answering on two ports
    // makes two different lookups. Without a handle the device isn't filed.
    std::string lookup;
    setStringProperty(lookup, PropertyKey::Address, macText(uniqueId));
    setLongProperty(lookup, PropertyKey::IpPort, port);
    DWORD handle = 0;
    if (!Dov3DeviceHandles::getInstance()->get(lookup, handle)) return;
    // The packet made at the DOV3 layer has the cache's signature; either
    // id stays 0 when the cache lacks it.
    const CpdPrinterCache cache(*datagram);
    WORD vid = 0, pid = 0;
    cache.getVid(vid);
    cache.getPid(pid);
    devices->accept(deviceText(handle, vid, pid));
  } catch (const Win32Exception& e) {
    // A Win32Exception from the steps above ends here: this reply files no device, and the caller
    // sees no failure.
    if (dov3LogEnabled(8))
      dov3Log(8, "Dov3DiscoveryInfoVisitor::doAtDov3Discoverer() exception=" + std::to_string(e.getCode()));
  }
}
