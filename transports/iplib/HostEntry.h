// The local computer's IPv4 addresses as Winsock's host entry lists them,
// with the net mask and broadcast address of each from the interface list.
// Discovery uses it to find the subnets to search.
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

class HostEntry {
 public:
  // gethostname, then gethostbyname of it; false when either fails.
  bool load();
  // load, then the number of addresses (0 when load fails).
  int getAddressCount();
  // The index-th address in host order; false when index is out of range.
  bool getAddress(int index, ULONG& out);
  // The mask of the up interface that holds that address; false (mask 0)
  // when there is none or a socket call fails.
  bool getNetMask(int index, ULONG& out);
  bool getSubnetAddress(int index, ULONG& out);
  bool getBroadcastAddress(int index, ULONG& out);

 private:
  // Copies of the entry's fields (the platform's entry is per thread and
  // overwritten by the next lookup).
  std::string name;
  std::vector<std::string> aliases;
  SHORT addressType = 0;
  SHORT addressLength = 0;
  std::vector<ULONG> addresses;  // host order
};
