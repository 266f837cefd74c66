// The network configuration program's state and work: the device list it
// builds from the communication system's enumeration, the answers to the
// dialog library's requests (set an address, search again, close, store
// the remote subnets, install to a port), and the ports file of an
// installation. The windows are all the dialog library's; this class owns
// the data and talks to the communication system through QmxClient.
//
// Threads: the program's one thread runs everything but enumCallback,
// which the client library calls on its own thread while the thread that
// called enumPrinters waits; the device list has its own lock all the same,
// since a client library that returns before its last callback must not
// make two threads touch it.
#pragma once

#include "hostdialogs/cu/ConfigUtilityInterface.h"
#include "monitor/binding/QmxClient.h"
#include "tools/netcfg/ConfigUtilityDll.h"
#include "transports/iplib/ModelSettings.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ConfigUtility {
 public:
  // `module`: this program's module (its prefix names the product key and
  // the files); the client and the dialog binding are the caller's.
  ConfigUtility(HINSTANCE module, QmxClient& client, ConfigUtilityDll& dialogs, bool install);
  ~ConfigUtility();
  ConfigUtility(const ConfigUtility&) = delete;
  ConfigUtility& operator=(const ConfigUtility&) = delete;

  // Start-up steps after the dialog library is loaded: transport, CUInit,
  // first discovery and enumeration, discovery defaults, first refresh.
  // The program's exit code when it must end now (enumeration failed: its
  // error; defaults unreadable: 0), else nothing. No code serves as "go
  // on": a failed activation of the server brings its HRESULT, which is
  // negative as an int.
  std::optional<int> start();
  // The message loop until the dialog is ended (requests 3 and 5) or the
  // thread's queue gets WM_QUIT. It waits for messages, never spins.
  void run();
  // With "/n": writes the ports that came while the program ran.
  void writePortsFile(const std::string& fileName);

  // The callbacks, as the client library and the dialog library call them
  // (through the process's one instance).
  static void enumCallbackEntry(DWORD clientId, DWORD handle);
  static std::int32_t guiCallbackEntry(std::int32_t request, void* data, std::int32_t value);

  DWORD enumCallback(DWORD handle);
  std::int32_t guiCallback(std::int32_t request, void* data, std::int32_t value);

  std::vector<PRINTERPORTINFO> devices();
  const std::string& discoveryDefaults() const { return defaults_; }
  const std::string& transport() const { return transport_; }
  bool done() const { return done_; }

  // Helpers with no state, open to the tests.
  static DWORD classMask(ULONG address);
  // "a.b.c.d" into a<<24|b<<16|c<<8|d; false unless the text is exactly
  // four numbers from 0 to 255 joined by dots.
  static bool parseAddress(const char* text, std::size_t size, ULONG& address);
  static std::int32_t setAddressResult(DWORD error);

 private:
  std::int32_t setAddress(const PRINTERPORTINFO& record);
  std::int32_t refreshDevices();
  std::int32_t setSubnets(const SUBNETINFO* subnets, std::int32_t count);
  std::int32_t installToPort(const char* portName);
  bool isDeviceConfigured(DWORD handle);
  DWORD enumerate(bool logged);
  // The module file registered for the network transport when the program
  // folder does not have it, else empty: named to the person who started
  // the program.
  std::string missingTransportModule() const;
  int refreshDialog();
  // The mask of the local interface through which the subnet is reached,
  // or false when there is none.
  static bool findRoutingMask(ULONG subnet, ULONG& mask);

  HINSTANCE module_;
  QmxClient& client_;
  ConfigUtilityDll& dialogs_;
  bool install_;
  std::string transport_;
  std::string defaults_;
  bool done_ = false;
  DWORD expectedModel_ = 0;
  std::unique_ptr<ModelSettings> models_;
  std::mutex devicesLock_;
  std::vector<PRINTERPORTINFO> devices_;
  std::vector<std::string> startupPorts_;
};
