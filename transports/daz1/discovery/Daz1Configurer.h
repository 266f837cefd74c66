// Gives a DAZ1 device an address: automatically, for a device found on a
// link-local or 192.168 subnet, with a free address picked at random and
// tested; or on request, when a client sets the device's "IpAddress". It
// broadcasts the Configure frame, waits, finds the device again through the
// discoverer, and repeats the address to the device over an NPA connection.
// Every address it sends a device without being asked is logged at level 1
// with the device's MAC address, whatever follows the Configure frame.
//
// Made for one operation. It is the requester of the connections it makes
// and, while it waits for the device to reappear, an observer of the
// discoverer, which hands it device texts on the discovery adapters'
// receiving threads (guarded by textsLock).
#pragma once

#include "export/Common/Event.h"
#include "service/model/events/Observer.h"
#include "service/model/frame/LinkedComponent.h"

#include <mutex>
#include <string>
#include <vector>

class Daz1Discoverer;

class Daz1Configurer : public LinkedComponent, public Observer {
 public:
  explicit Daz1Configurer(Daz1Discoverer* discoverer);
  ~Daz1Configurer() override;

  // (IpAddress AND Subnet) equals Subnet. Throws Win32Exception 2 when
  // "IpAddress", "Subnet" or "IpMask" is missing.
  static bool isConfigured(const std::string& deviceText);

  // 0 (the text holds the new address), 1 (automatic configuration off), 50
  // (subnet not eligible, no free address), or setIpAddressDevice's code.
  DWORD autoConfigure(std::string& deviceText);
  // 0 (the text holds the new address), 1227 (address in use), 1232 (the
  // device came back outside its subnet), 29 (not found again), 1359 (the
  // text lacks a value, no connection), or the NPA confirmation's code.
  DWORD setIpAddressDevice(std::string& deviceText, ULONG address);
  // For 0 and 157.184.0.1: the device finds its own address.
  DWORD enableDhcp(std::string& deviceText, ULONG address);

  // A free address of the device's subnet; false when there is none.
  bool findFreeAddress(const std::string& deviceText, ULONG& address);
  bool isAddressInUse(ULONG address);

  using Observer::doUpdate;
  void doUpdate(const std::string& text) override;

  // Made by a full discovery run for its unconfigured devices: the device
  // is found again within that run (see Daz1Discoverer).
  bool withinRun = false;

  // The waits, in milliseconds; tests shorten them.
  DWORD configureWait = 5000;
  DWORD dhcpWait = 2000;
  DWORD openRetryPause = 500;
  int dhcpRuns = 20;

 private:
  DWORD staticSetUp(std::string& deviceText, ULONG address);
  DWORD confirmOverNpa(std::string& deviceText, ULONG address);
  // Broadcasts one Configure frame through a cache connection aimed at the
  // subnet's broadcast address: 0, or 1359 without a connection.
  DWORD broadcastConfigure(const std::string& deviceText, const unsigned char mac[6], ULONG address,
                           const std::string& nickname);
  // Runs one specific discovery for the MAC address; the last text reported.
  bool rediscover(const std::string& macText, std::string& found);

  Daz1Discoverer* discoverer;
  // A Configure frame went out in this operation.
  bool configureSent = false;
  std::mutex textsLock;
  std::vector<std::string> texts;
  Event pause{true, false};
};
