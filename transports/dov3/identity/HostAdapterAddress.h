// The MAC address of this computer's first network adapter, which the HID
// report listener sends in its scan-host registration. Two process-wide
// bindings, each holding its library ("iphlpapi.dll", "NetApi32") bound by
// name for the life of the binding; a library that cannot be loaded leaves
// its binding unusable for the life of the process. The transport's
// shut-down destroys both.
#pragma once

#include "export/Common/BasicDll.h"
#include "export/Common/Data.h"
#include "transports/iplib/IpLibrary.h"

#include <memory>

class IpHelperLibrary {
 public:
  static IpHelperLibrary* getInstance();
  static void destroyInstance();

  IpHelperLibrary();
  // True with the 6 address bytes of the first adapter that
  // GetAdaptersInfo lists in `mac` (emptied first).
  bool getMacAddress(Data& mac);
  bool isUsable() const { return dll != nullptr; }

 private:
  std::unique_ptr<BasicDll<PlainDllHandler>> dll;
};

class NetBiosLibrary {
 public:
  static NetBiosLibrary* getInstance();
  static void destroyInstance();

  NetBiosLibrary();
  // True with the adapter address of LAN adapter 0 (reset, then adapter
  // status of the name "*") in `mac` (emptied first).
  bool getMacAddress(Data& mac);
  bool isUsable() const { return dll != nullptr; }

 private:
  std::unique_ptr<BasicDll<PlainDllHandler>> dll;
};
