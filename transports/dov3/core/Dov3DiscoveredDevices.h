// What the owner of a discovery connection offers the discovery information
// visitor: the discoverer files each device property text that a reply
// gives (Dov3Discoverer::accept).
#pragma once

#include <string>

class Dov3DiscoveredDevices {
 public:
  virtual ~Dov3DiscoveredDevices() = default;
  // May throw Win32Exception for a text without the values it sorts by.
  virtual void accept(const std::string& deviceText) = 0;
};
