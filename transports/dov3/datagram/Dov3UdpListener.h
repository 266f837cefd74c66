// The bottom of the process's single "HidReportListener" connection: a UDP
// socket bound to the local HID port that takes the devices' HID reports and
// sends to one device at a time. Only datagrams from the devices' port
// ("IpPort") that hold at least one byte are accepted; each moves the
// target of the next writes to its source, and goes up after a
// source-address visitor that names the sender.
//
// The target (address and port) is kept under a small lock of its own, so a
// write never sends to the address of one device with the port of another;
// a pinned target does not move.
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "transports/iplib/Socket.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class Dov3UdpListener : public LinkedComponent {
 public:
  // Reads "IpPort" and "LocalIpPort" of the property text and initialises.
  explicit Dov3UdpListener(const std::string& propertyText);
  ~Dov3UdpListener() override;

  // Binds the socket and starts the receiving thread; a failure is logged
  // and leaves the listener without one.
  void initialize();
  DWORD doOpen() override { return 0; }
  DWORD doClose() override { return 0; }
  void doWrite(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;
  void setTarget(ULONG address, USHORT port);
  // Holds the target against the moves of received datagrams until
  // unpinTarget, so that a registration goes to the device it is for even
  // while other devices' reports come in.
  void pinTarget(ULONG address, USHORT port);
  void unpinTarget();
  bool isReceiving() const { return thread.joinable(); }
  // The bound port (0 without a socket).
  USHORT getLocalPort();

  // Waited after the receiving thread started, so that a device's first
  // report finds the socket; tests shorten it.
  static DWORD startWait;

 private:
  void receiver();

  USHORT devicePort = 0;
  USHORT localPort = 0;
  std::mutex targetLock;
  ULONG targetAddress = 0;
  USHORT targetPort = 0;
  bool pinned = false;
  std::unique_ptr<UdpSocket> socket;
  std::atomic<bool> running{false};
  std::thread thread;
};
