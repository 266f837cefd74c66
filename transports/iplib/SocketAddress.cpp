/*
 * Converts between host-order addresses and ports and the network-order fields of a sockaddr_in.
 * The constructors swap the bytes on the way in and the getters on the way out, through the
 * IpLibrary singleton.
 */
#include "transports/iplib/SocketAddress.h"

#include "transports/iplib/IpLibrary.h"

#include <cstdio>
#include <cstring>

// clear() zeroes the family too, so AF_INET is set after it.
SocketAddress::SocketAddress() { clear(); record.sin_family = AF_INET; }

SocketAddress::SocketAddress(ULONG address, USHORT port) : SocketAddress() {
  IpLibrary& ip = IpLibrary::getInstance();
  record.sin_port = ip.htons(port);
  record.sin_addr.s_addr = ip.htonl(address);
}

SocketAddress::SocketAddress(const std::string& address, USHORT port) : SocketAddress() {
  IpLibrary& ip = IpLibrary::getInstance();
  record.sin_port = ip.htons(port);
  // inet_addr already answers in network order, so there is no htonl here.
  record.sin_addr.s_addr = ip.inet_addr(address.c_str());
}

void SocketAddress::clear() { std::memset(&record, 0, sizeof record); }

USHORT SocketAddress::getPort() const { return IpLibrary::getInstance().ntohs(record.sin_port); }

ULONG SocketAddress::getAddress() const { return IpLibrary::getInstance().ntohl(record.sin_addr.s_addr); }

std::string addressToString(ULONG address) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>((address >> 24) & 0xFF),
                static_cast<int>((address >> 16) & 0xFF), static_cast<int>((address >> 8) & 0xFF),
                static_cast<int>(address & 0xFF));
  return text;
}

ULONG stringToAddress(const std::string& text) {
  IpLibrary& ip = IpLibrary::getInstance();
  return ip.ntohl(ip.inet_addr(text.c_str()));
}
