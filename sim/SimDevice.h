// SimDevice: an all-in-one device (printer, scanner, operator panel) played
// on the devices layer of platform/ for the USB transport's tests. It
// publishes the device's interfaces (USB printer, and optionally generic USB
// device, still image and HID) with their identities, answers what the host
// sends on each pipe as such a device does (NPA, ESC, object-store
// messages), sends what a device sends on its own (alerts, scan data, panel
// reports), misbehaves on request (refuse, stall, delay, drop, vanish and
// come back), and records every byte it receives so that a test can assert
// on it. The program pnqtsim wraps it for tests that need it in another
// process (sim/README.md).
#pragma once

#include "platform/devices/devices.h"
#include "sim/Device.h"
#include "sim/DeviceCore.h"
#include "sim/Packets.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

struct Config {
  Identity identity;
  Generation printer = Generation::Cpd;
  Generation scanner = Generation::Cpd;
  bool hid = true;
  // Also offers the printer as a generic USB device interface.
  bool usbDeviceInterface = false;
  std::uint16_t hidReportLength = 8;
  // The maximum packet size the device summary announces.
  std::uint16_t maxPacketSize = 4096;
  // The Cpd scanner's configuration string (still-image descriptor 4).
  std::string scannerConfiguration = "SCANIN=1 BI=81 BO=2;";
  // The still-image pipes; empty: the generation's usual set (Cpd: bulk in
  // 0x81 and bulk out 0x02; Bpd: bulk out 0x01, bulk in 0x82 and 0x83).
  std::vector<usb::Pipe> scannerPipes;
  // What is kept of what arrives: every transfer (received()) and the print
  // data (printData()). Long benchmark runs turn them off; the counters stay.
  bool recordTransfers = true;
  bool recordPrintData = true;
};

// Misbehaviour of one end point (named as published: "\PIPE00", "\1", ""...
// of one interface kind).
struct Fault {
  DWORD refuseOpen = 0;  // a Win32 error for every open
  bool stallWrites = false;  // writes are never answered (until cleared)
  // As stallWrites, but only the print data: NPA requests are answered
  // meanwhile, as by a printer busy with its page.
  bool stallPrintData = false;
  DWORD writeTakes = 0;      // at most this many bytes of each write (0: all)
  DWORD writeError = 0;      // every write fails with this error
  std::chrono::milliseconds readDelay{0};  // reads wait this long before an answer
  // Each write is taken (and acknowledged) only this long after it came:
  // a device that reads the host's data slowly.
  std::chrono::milliseconds writeDelay{0};
  // Each write ends only once the device took it, as a USB transfer does,
  // not as soon as it is on its way: a host cannot run ahead of a device
  // that vanishes, whose untaken writes fail.
  bool acknowledgeWrites = false;
};

enum class InterfaceKind { Printer, UsbDevice, Scanner, Hid };

// What the device received, in arrival order.
struct Received {
  InterfaceKind kind;
  std::string endPoint;
  Bytes bytes;
};

class SimDevice final : public Device {
 public:
  SimDevice();
  explicit SimDevice(const Config& config);
  ~SimDevice() override;  // unplugs
  SimDevice(const SimDevice&) = delete;
  SimDevice& operator=(const SimDevice&) = delete;

  // Publishes the configured interfaces; 0 or the first publishing error.
  DWORD plugIn();
  // The interfaces vanish (the host's transfers fail); `forget` also takes
  // their registrations away.
  void unplug(bool forget = false);
  // Unplugs and plugs in again, under new interface paths when `newPath`.
  DWORD replug(bool newPath);
  bool isPlugged() const;
  // The published path of an interface ("" when not published).
  std::string path(InterfaceKind kind) const;
  const Config& config() const { return config_; }
  // Changes take effect at the next plugIn.
  void setConfig(const Config& config);

  // ------------------------------------------------------------ scripting
  void setFault(InterfaceKind kind, const std::string& endPoint, const Fault& fault);
  void clearFaults();
  void addNpaRule(const NpaRule& rule) override;
  void clearNpaRules() override;
  // Sends a packet on the printer's read pipe, as the device does on its own.
  void sendOnPrinterPipe(const Bytes& packet) override;
  // Answer the next `count` jobs-completed queries with "not yet".
  void setJobsPending(int count) override;
  // Send the cancel-acknowledged alert after this many 4096-byte NUL blocks
  // (0: never).
  void setCancelAcknowledgeAfter(int nulBlocks) override;
  // Refuse the next `count` wrapped print-data packets of a Bpd printer.
  void refuseWrappedPackets(int count) override;
  // Writes a stall holds, and the oldest of them taken (and acknowledged)
  // while the stall stays: a test paces the host's data write by write.
  // False when none is held.
  std::size_t heldWrites() const;
  bool releaseOldestHeldWrite();
  // Vanish once this many print-data bytes have arrived; come back after
  // `reappearAfter` (negative: stay away), under a new path when `newPath`.
  void disconnectAfterPrintBytes(std::size_t bytes, std::chrono::milliseconds reappearAfter = std::chrono::milliseconds(-1),
                                 bool newPath = false);
  // Vanish once this many scan-data bytes have been sent (Cpd or Bpd).
  void disconnectAfterScanBytes(std::size_t bytes, std::chrono::milliseconds reappearAfter = std::chrono::milliseconds(-1),
                                bool newPath = false);

  // The Cpd scanner: the image that scan go streams, in data packets of at
  // most `packetSize` bytes, closed by a status packet with `finalStatus`.
  void setCpdScan(const Bytes& image, std::size_t packetSize = 16384, std::uint8_t finalStatus = 0) override;
  // Replace the answer to ESC requests beginning with `prefix` (empty reply: none).
  void setEscReply(const Bytes& prefix, const Bytes& reply) override;
  // The Bpd scanner: the pages of the next job, the size of its data
  // packets, and whether host send mode is refused (-1 in the response),
  // failed (event "Enter HostSend Fail") or entered.
  void setBpdJob(const std::vector<ScanPage>& pages, std::size_t packetSize = 32768) override;
  using HostMode = sim::HostMode;
  void setHostMode(HostMode mode) override;
  // Answer object-store calls of `method` (e.g. "start", "create") with an
  // exception instead.
  void failMethod(const std::string& method) override;
  void setGlass(std::shared_ptr<const Glass> glass) override;
  void loadFeeder(std::vector<std::shared_ptr<const Glass>> pages) override;
  void emptyFeeder() override;
  std::size_t feederPages() const override;
  void setScannerCondition(const ScannerCondition& condition) override;
  ScannerCondition scannerCondition() const override;
  void setPrinterCondition(const PrinterCondition& condition) override;
  PrinterCondition printerCondition() const override;

  // A report for the panel's next read.
  void queueHidReport(const Bytes& report) override;

  // ------------------------------------------------------------ recording
  std::vector<Received> received() const;
  Bytes printData() const override;
  std::vector<Bytes> npaRequests() const override;
  std::vector<Bytes> escRequests() const override;
  std::vector<std::string> objectStoreRequests() const override;
  std::vector<ScanSettings> flatbedScans() const override;
  std::vector<ScanSettings> feederScans() const override;
  std::vector<AppList> appLists() const override;
  // Counters by name: "printBytes", "jobs", "nulBlocks", "readBreaks", "wrappedPackets",
  // "refusedPackets", "opens", "scanJobs", "scanBytes", "hidReports",
  // "disconnects", "plugIns".
  std::size_t count(const std::string& name) const override;
  void clearRecords() override;
  // Waits until `condition` holds (checked after every change), at most `timeout`.
  bool waitUntil(const std::function<bool(const SimDevice&)>& condition, std::chrono::milliseconds timeout) const;
  bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) const override {
    return waitUntil([&](const SimDevice&) { return condition(); }, timeout);
  }
  // Called after every change that waitUntil looks at, with the device's
  // lock held (it must not call the device): pnqtsim wakes its control loop
  // with it. Empty: none.
  void setChangeListener(std::function<void()> listener);

 private:
  class Interface;
  struct PendingRead;
  struct Channel;
  friend class Interface;

  // Under mutex_.
  Channel& channel(InterfaceKind kind, const std::string& endPoint);
  void serveLocked(Channel& channel);
  void queueLocked(Channel& channel, Bytes transfer);
  void queueEachLocked(Channel& channel, std::function<bool(Bytes&)> next);
  // Makes the channel's next transfer when none is made; false when there
  // is nothing to send.
  bool makeTransferLocked(Channel& channel);
  void changedLocked();
  void schedule(std::chrono::milliseconds delay, std::function<void()> action);
  void runScheduler();
  void reappearLater(std::chrono::milliseconds after, bool newPath);

  // Records and answers what the host wrote on an end point.
  void takeWriteLocked(InterfaceKind kind, const std::string& endPoint, const Bytes& bytes);
  void releaseHeldWritesLocked();
  // The one held write, when it is still held (not cancelled meanwhile).
  void releaseHeldWriteLocked(const platform::DevicePeerConnection* connection, std::uint32_t id);
  void sendScanBytesLocked(std::size_t bytes);
  void checkPrintDisconnectLocked();
  Bytes ioControlLocked(InterfaceKind kind, DWORD code, const Bytes& input, DWORD& error) const;

  // plugIn, unplug and replug, one at a time; never held by a handler.
  mutable std::mutex plugMutex_;
  Config config_;
  int pathGeneration_ = 0;
  std::vector<std::unique_ptr<Interface>> interfaces_;
  struct HeldWrite {
    platform::DevicePeerConnection* connection;
    std::uint32_t id;
    InterfaceKind kind;
    std::string endPoint;
    Bytes bytes;
  };
  std::vector<HeldWrite> heldWrites_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::uint64_t changes_ = 0;
  std::function<void()> changeListener_;
  std::vector<Received> received_;
  std::map<std::string, Fault> faults_;
  std::map<std::string, std::unique_ptr<Channel>> channels_;
  struct Disconnect {
    std::size_t after = 0;
    std::chrono::milliseconds reappear{-1};
    bool newPath = false;
    bool armed = false;
  } printDisconnect_, scanDisconnect_;
  std::size_t scanBytesSent_ = 0;
  // Set when a fault made the device go: it sends and takes nothing more
  // while its interfaces are being withdrawn.
  bool vanishing_ = false;

  // The device's answers, sent on its pipes through output_.
  class PipeOutput;
  std::unique_ptr<PipeOutput> output_;
  std::unique_ptr<DeviceCore> core_;

  // Delayed actions.
  std::mutex schedulerMutex_;
  std::condition_variable schedulerChanged_;
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> scheduled_;
  bool stopping_ = false;
  std::thread scheduler_;  // under schedulerMutex_ until the stop
};

}  // namespace sim
