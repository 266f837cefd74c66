// A test fixture with the network modules loaded and started, and the
// sockets a test opens closed after it.
#pragma once

#include "platform/net/testing/Winsock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace platform::net::testing {

class WinsockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ws.start()) << ws.missing; }
  void TearDown() override {
    for (SOCKET s : opened) ws.closesocket(s);
  }

  // A socket of the layer, closed when the test ends.
  SOCKET open(int type) {
    const SOCKET s = ws.socket(AF_INET, type, 0);
    EXPECT_NE(s, INVALID_SOCKET) << ws.WSAGetLastError();
    opened.push_back(s);
    return s;
  }

  // The addresses of a host entry, in host order.
  std::vector<ULONG> addressesOf(const hostent* entry) {
    std::vector<ULONG> list;
    for (char** at = entry->h_addr_list; *at; ++at) {
      ULONG address;
      std::memcpy(&address, *at, sizeof address);
      list.push_back(ws.ntohl(address));
    }
    return list;
  }

  Winsock ws;
  std::vector<SOCKET> opened;
};

}  // namespace platform::net::testing
