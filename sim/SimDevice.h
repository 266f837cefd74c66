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

enum class Generation { None, Cpd, Bpd };

struct Identity {
  std::uint16_t vendorId = 0x03F0;
  std::uint16_t productId = 0x7E11;
  std::string serialNumber = "SIM0000001";
  std::uint32_t portNumber = 1;  // "Port Number" of the printer interface
  // The IEEE 1284 id; empty: one built for the printer generation (a Cpd id
  // names the CPDNPA00 command set, a Bpd one does not).
  std::string deviceId;
  // A real device puts the id's length (two bytes, big-endian, counting
  // themselves) in front of it.
  bool deviceIdLengthPrefix = true;
  std::string model = "SIM ALL-IN-ONE";
};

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
  DWORD writeTakes = 0;      // at most this many bytes of each write (0: all)
  DWORD writeError = 0;      // every write fails with this error
  std::chrono::milliseconds readDelay{0};  // reads wait this long before an answer
};

enum class InterfaceKind { Printer, UsbDevice, Scanner, Hid };

// What the device received, in arrival order.
struct Received {
  InterfaceKind kind;
  std::string endPoint;
  Bytes bytes;
};

// The answer rule for NPA requests whose first bytes match `prefix`.
struct NpaRule {
  Bytes prefix;  // compared with the request from byte 0
  enum class Action { Reply, Drop, Reject } action = Action::Reply;
  Bytes reply;  // Reply: these bytes (empty: the usual answer)
  int keepWaiting = 0;  // keep-waiting alerts sent before the answer
  std::chrono::milliseconds delay{0};
  int times = -1;  // requests it applies to; -1: all
};

// A page of a Bpd scan job.
struct ScanPage {
  std::string source = "Flatbed";  // or "ADF"
  Bytes image;
};

class SimDevice {
 public:
  SimDevice();
  explicit SimDevice(const Config& config);
  ~SimDevice();  // unplugs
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
  void addNpaRule(const NpaRule& rule);
  void clearNpaRules();
  // Sends a packet on the printer's read pipe, as the device does on its own.
  void sendOnPrinterPipe(const Bytes& packet);
  // Answer the next `count` jobs-completed queries with "not yet".
  void setJobsPending(int count);
  // Send the cancel-acknowledged alert after this many 4096-byte NUL blocks
  // (0: never).
  void setCancelAcknowledgeAfter(int nulBlocks);
  // Refuse the next `count` wrapped print-data packets of a Bpd printer.
  void refuseWrappedPackets(int count);
  // Vanish once this many print-data bytes have arrived; come back after
  // `reappearAfter` (negative: stay away), under a new path when `newPath`.
  void disconnectAfterPrintBytes(std::size_t bytes, std::chrono::milliseconds reappearAfter = std::chrono::milliseconds(-1),
                                 bool newPath = false);
  // Vanish once this many scan-data bytes have been sent (Cpd or Bpd).
  void disconnectAfterScanBytes(std::size_t bytes, std::chrono::milliseconds reappearAfter = std::chrono::milliseconds(-1),
                                bool newPath = false);

  // The Cpd scanner: the image that scan go streams, in data packets of at
  // most `packetSize` bytes, closed by a status packet with `finalStatus`.
  void setCpdScan(const Bytes& image, std::size_t packetSize = 16384, std::uint8_t finalStatus = 0);
  // Replace the answer to ESC requests beginning with `prefix` (empty reply: none).
  void setEscReply(const Bytes& prefix, const Bytes& reply);
  // The Bpd scanner: the pages of the next job, the size of its data
  // packets, and whether host send mode is refused (-1 in the response),
  // failed (event "Enter HostSend Fail") or entered.
  void setBpdJob(const std::vector<ScanPage>& pages, std::size_t packetSize = 32768);
  enum class HostMode { Enter, Refuse, Fail, Ignore };
  void setHostMode(HostMode mode);
  // Answer object-store calls of `method` (e.g. "start", "create") with an
  // exception instead.
  void failMethod(const std::string& method);

  // A report for the panel's next read.
  void queueHidReport(const Bytes& report);

  // ------------------------------------------------------------ recording
  std::vector<Received> received() const;
  Bytes printData() const;
  std::vector<Bytes> npaRequests() const;
  std::vector<Bytes> escRequests() const;
  std::vector<std::string> objectStoreRequests() const;
  // Counters by name: "printBytes", "jobs", "nulBlocks", "readBreaks", "wrappedPackets",
  // "refusedPackets", "opens", "scanJobs", "scanBytes", "hidReports",
  // "disconnects", "plugIns".
  std::size_t count(const std::string& name) const;
  void clearRecords();
  // Waits until `condition` holds (checked after every change), at most `timeout`.
  bool waitUntil(const std::function<bool(const SimDevice&)>& condition, std::chrono::milliseconds timeout) const;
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
  void changedLocked();
  void schedule(std::chrono::milliseconds delay, std::function<void()> action);
  void runScheduler();
  void reappearLater(std::chrono::milliseconds after, bool newPath);

  void onPrinterWrite(const Bytes& bytes);
  void onNpaRequest(const Bytes& packet);
  void sendNpaReply(const Bytes& reply);
  void onEscWrite(const Bytes& bytes);
  void onObjectStoreWrite(const Bytes& bytes);
  void onObjectStoreRequest(const std::string& xml);
  void runBpdJobStep();
  void sendScanBytesLocked(std::size_t bytes);
  Bytes deviceIdLocked() const;
  Bytes ioControlLocked(InterfaceKind kind, DWORD code, const Bytes& input, DWORD& error) const;

  // plugIn, unplug and replug, one at a time; never held by a handler.
  mutable std::mutex plugMutex_;
  Config config_;
  int pathGeneration_ = 0;
  std::vector<std::unique_ptr<Interface>> interfaces_;
  struct HeldWrite {
    platform::DevicePeerConnection* connection;
    std::uint32_t id;
  };
  std::vector<HeldWrite> heldWrites_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::uint64_t changes_ = 0;
  std::function<void()> changeListener_;
  std::map<std::string, std::size_t> counters_;
  std::vector<Received> received_;
  Bytes printData_;
  std::vector<Bytes> npaRequests_;
  std::vector<Bytes> escRequests_;
  std::vector<std::string> objectStoreRequests_;
  std::map<std::string, Fault> faults_;
  std::vector<NpaRule> npaRules_;
  std::map<std::string, std::unique_ptr<Channel>> channels_;
  std::uint16_t nextJobId_ = 1;
  int jobsPending_ = 0;
  int cancelAcknowledgeAfter_ = 0;
  int nulBlocksSinceAck_ = 0;
  int refuseWrapped_ = 0;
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

  // Cpd scanning.
  Bytes escStream_;
  Bytes cpdImage_;
  std::size_t cpdPacketSize_ = 16384;
  std::uint8_t cpdFinalStatus_ = 0;
  std::vector<std::pair<Bytes, Bytes>> escReplies_;  // request prefix, reply

  // Bpd scanning.
  Bytes objectStoreStream_;
  std::vector<ScanPage> bpdPages_;
  std::size_t bpdPacketSize_ = 32768;
  HostMode hostMode_ = HostMode::Enter;
  std::vector<std::string> failedMethods_;
  std::map<std::string, std::string> observers_;  // "object/event" -> observer name
  struct BpdJob {
    std::string name;
    bool running = false;
    std::size_t page = 0;
    bool waitingForDone = false;
  } bpdJob_;
  int jobNumber_ = 0;

  // Delayed actions.
  std::mutex schedulerMutex_;
  std::condition_variable schedulerChanged_;
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> scheduled_;
  bool stopping_ = false;
  std::thread scheduler_;  // under schedulerMutex_ until the stop
};

}  // namespace sim
