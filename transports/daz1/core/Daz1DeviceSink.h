// What the discovery-information visitor hands to the discoverer it
// reaches: one device's Reply, read and checked, with the network it was
// asked on. The discoverer makes the device's property text of it.
#pragma once

#include "export/Common/Data.h"
#include "transports/daz1/core/Daz1Frames.h"

struct Daz1DiscoveredDevice {
  daz1::ReplyInfo reply;
  Data cache;  // the wrapped cache packet
  ULONG subnet = 0;
  ULONG mask = 0;
  ULONG broadcast = 0;
  USHORT port = 0;
};

class Daz1DeviceSink {
 public:
  virtual ~Daz1DeviceSink() = default;
  // On a discovery adapter's receiving thread.
  virtual void addDiscoveredDevice(const Daz1DiscoveredDevice& device) = 0;
};
