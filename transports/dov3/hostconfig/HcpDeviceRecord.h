// One DOV3 device's host-configuration state: what its answer to a
// host-configuration query said about it (current address, mask, gateway,
// MAC, names, IEEE 1284 ids, USB ids, print-server port) and the network it
// answered on, plus, for a set-address request, the values to set. Filled
// by the answer parser (HcpMessages.h), read by the discoverer and the
// address configurer. Addresses are host order.
#pragma once

#include "platform/base/base.h"

#include <list>
#include <string>

class HcpDeviceRecord {
 public:
  // Bounds on what one answer may add: a TXT record can hold far more
  // strings than any device has ids.
  static constexpr size_t kMaxListEntries = 16;

  ULONG getAddress() const { return address; }
  void setAddress(ULONG value) { address = value; }
  ULONG getNewAddress() const { return newAddress; }
  void setNewAddress(ULONG value) { newAddress = value; }
  ULONG getNetMask() const { return netMask; }
  void setNetMask(ULONG value) { netMask = value; }
  ULONG getNewNetMask() const { return newNetMask; }
  void setNewNetMask(ULONG value) { newNetMask = value; }
  ULONG getGateway() const { return gateway; }
  void setGateway(ULONG value) { gateway = value; }
  ULONG getNewGateway() const { return newGateway; }
  void setNewGateway(ULONG value) { newGateway = value; }

  // 12 upper-case hex digits, or empty.
  const std::string& getMacAddress() const { return macAddress; }
  void setMacAddress(const std::string& value) { macAddress = value; }
  const std::string& getLocalMacAddress() const { return localMacAddress; }
  void setLocalMacAddress(const std::string& value) { localMacAddress = value; }
  const std::string& getAdapterName() const { return adapterName; }
  void setAdapterName(const std::string& value) { adapterName = value; }
  const std::string& getHostName() const { return hostName; }
  void setHostName(const std::string& value) { hostName = value; }

  // 1 DHCP, 0 static; also the source a set-address request asks for.
  LONG getAddressSource() const { return addressSource; }
  void setAddressSource(LONG value) { addressSource = value; }
  bool getPasswordSet() const { return passwordSet; }
  void setPasswordSet(bool value) { passwordSet = value; }

  const std::list<std::string>& getDeviceIds() const { return deviceIds; }
  // False (nothing added) once the list holds kMaxListEntries.
  bool addDeviceId(const std::string& id);
  const std::list<LONG>& getAttached() const { return attached; }
  bool addAttached(LONG flag);

  ULONG getSubnetAddress() const { return subnetAddress; }
  void setSubnetAddress(ULONG value) { subnetAddress = value; }
  ULONG getSubnetMask() const { return subnetMask; }
  void setSubnetMask(ULONG value) { subnetMask = value; }

  DWORD getVendorId() const { return vendorId; }
  void setVendorId(DWORD value) { vendorId = value; }
  DWORD getProductId() const { return productId; }
  void setProductId(DWORD value) { productId = value; }
  // The print-server port the printer sits on (1 to 4 on real devices).
  LONG getVidPidKind() const { return vidPidKind; }
  void setVidPidKind(LONG value) { vidPidKind = value; }

 private:
  ULONG address = 0;
  ULONG newAddress = 0;
  ULONG netMask = 0;
  ULONG newNetMask = 0;
  ULONG gateway = 0;
  ULONG newGateway = 0;
  std::string macAddress;
  std::string localMacAddress;
  std::string adapterName;
  std::string hostName;
  LONG addressSource = 0;
  bool passwordSet = false;
  std::list<std::string> deviceIds;
  std::list<LONG> attached;
  ULONG subnetAddress = 0;
  ULONG subnetMask = 0;
  DWORD vendorId = 0;
  DWORD productId = 0;
  LONG vidPidKind = 1;
};
