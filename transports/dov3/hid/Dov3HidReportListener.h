// The process's one receiver of HID reports from DOV3 devices. It makes the
// host known to each device as a scan host (PC name, PIN, code page and a
// unique id, from the host information that the service library keeps in
// the settings), remembers every device it registered with (also in the
// settings, so that uninstallation can unregister), watches the host
// information and registers again when the PC name or PIN changes, and
// hands each report that arrives on the local HID port to the HID
// connection of the device that sent it.
//
// The PIN never appears in a log line.
//
// Its connection ("HidReportListener": the DOV3 protocol over the UDP
// listener) belongs to it. Reports from each device are reassembled apart
// from the others' (the protocol keeps one stream per source).
//
// Threads and locks: reports come on the UDP listener's receiving thread
// and are delivered under the report lock, then the table lock. The core's
// threads register and add or remove receivers; the watch thread registers
// again. A registration (one device at a time, under the registration
// lock) waits for the device's answer without the table lock. Lock order:
// registration lock, report lock, table lock.
#pragma once

#include "export/Common/Event.h"
#include "platform/base/base.h"
#include "service/model/frame/LinkedComponent.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class Dov3Protocol;
class Dov3UdpListener;

class Dov3HidReportListener : public LinkedComponent {
 public:
  static constexpr std::size_t kPcNameLength = 15;
  static constexpr int kUniqueIdSize = 6;

  // The listener of the process, made on first use.
  static Dov3HidReportListener* getInstance();
  // The listener if one was made, else null (makes none).
  static Dov3HidReportListener* findInstance();
  static void destroyInstance();

  // Reads the host information, makes the connection, starts the watch.
  Dov3HidReportListener();
  ~Dov3HidReportListener() override;

  // 0 or the registration's result (52, 122, 1796, 31, 1460); 0 without
  // a "Handle"; 87 without "IpAddress" or "IpPort" (nothing is sent).
  DWORD registerHost(const std::string& propertyText);
  // Unregisters from every device recorded in the settings; 0.
  DWORD unregisterAll();
  void addHidConnection(const std::string& propertyText, LinkedComponent* layer);
  void removeHidConnection(const std::string& propertyText);

  DWORD doOpen() override { return 0; }
  DWORD doClose() override { return 0; }
  // A report from the source set just before: to that device's receiver.
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  void setReportSource(ULONG address, USHORT port);

  void getRegistrationInformation();
  void onRegistrationInformationChange();
  static bool getTargetAddress(const std::string& propertyText, ULONG& address, USHORT& port);
  static bool getHandle(const std::string& propertyText, DWORD& handle);
  // "address_port", the address as the decimal value of its host-order number.
  static std::string deviceKey(ULONG address, USHORT port);

  std::string getPcName();
  USHORT getLocalPort();
  std::size_t receiverCount();

  // How often the host information is looked at, and how long a
  // registration waits for the device's answer; set before the first
  // getInstance (tests shorten them).
  static DWORD watchInterval;
  static DWORD registrationWait;

 private:
  void initialize();
  DWORD sendScanHost(const std::string& propertyText, bool registerHost);
  void watch();
  std::string readHostInfo();

  std::unique_ptr<Dov3UdpListener> udp;
  std::unique_ptr<Dov3Protocol> protocol;

  std::mutex registrationLock;
  std::mutex informationLock;  // the four fields below
  std::string pcName;
  std::string pin;
  int codePage = 0;
  unsigned char uniqueId[kUniqueIdSize] = {};

  std::mutex reportLock;
  ULONG sourceAddress = 0;
  USHORT sourcePort = 0;

  std::mutex tableLock;
  std::map<std::string, LinkedComponent*> connections;
  std::map<std::string, DWORD> handles;
  std::map<DWORD, std::string> registered;

  std::atomic<bool> watching{false};
  Event watchEvent{true, false};
  std::thread watchThread;
};
