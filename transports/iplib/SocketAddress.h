// The 16-byte IPv4 socket address of the platform, and the text forms of
// host-order addresses. Outside a SocketAddress an IPv4 address is a 32-bit
// number in host order, first octet most significant (192.168.1.10 is
// 0xC0A8010A): the form in which addresses travel as Long properties.
#pragma once

#include "platform/net/net.h"

#include <string>

class SocketAddress {
 public:
  // Family AF_INET, port 0, address 0.
  SocketAddress();
  // Address and port in host order.
  SocketAddress(ULONG address, USHORT port);
  // The text as inet_addr reads it: dotted, or one decimal number.
  SocketAddress(const std::string& address, USHORT port);

  void clear();
  USHORT getPort() const;
  ULONG getAddress() const;
  static constexpr int size() { return static_cast<int>(sizeof(sockaddr_in)); }

  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&record); }
  sockaddr* get() { return reinterpret_cast<sockaddr*>(&record); }

 private:
  sockaddr_in record;
};
static_assert(sizeof(sockaddr_in) == 16);

// "a.b.c.d" of a host-order address.
std::string addressToString(ULONG address);
// The host-order address of a text (dotted or one number); 0xFFFFFFFF for a
// text that is no address, as inet_addr answers.
ULONG stringToAddress(const std::string& text);
