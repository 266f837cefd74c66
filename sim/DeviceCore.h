// DeviceCore: what the simulated all-in-one answers, whatever carries its
// bytes. The USB device (SimDevice) and the network devices (NetDevice)
// hand it what the host wrote on the printer, Cpd scanner and Bpd scanner
// channels; it answers NPA requests, ESC requests and object-store calls,
// streams scan jobs, sends alerts and keeps the records, through an Output
// that the carrier provides (USB pipes, framed TCP channels). It takes no
// lock: its owner calls it under its own.
#pragma once

#include "sim/Flatbed.h"
#include "sim/Packets.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

enum class Generation { None, Cpd, Bpd };

struct Identity {
  std::uint16_t vendorId = 0x0C5D;
  std::uint16_t productId = 0x2F71;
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

// The answer rule for NPA requests whose first bytes match `prefix`.
struct NpaRule {
  Bytes prefix;  // compared with the request from byte 0
  enum class Action { Reply, Drop, Reject } action = Action::Reply;
  Bytes reply;  // Reply: these bytes (empty: the usual answer)
  int keepWaiting = 0;  // keep-waiting alerts sent before the answer (spread over the delay)
  std::chrono::milliseconds delay{0};
  int times = -1;  // requests it applies to; -1: all
};

// A page of a Bpd scan job.
struct ScanPage {
  std::string source = "Flatbed";  // or "ADF"
  Bytes image;
};

// What the scanner tells of itself, and refuses for: another host or a
// copy holds it (busy), a cover open or a jam (needs attention), the lamp
// warming up (seconds left), paper in the document feeder (its sensor
// alone: the pages it feeds are the feeder's, DeviceCore::loadFeeder), and
// the operator panel's code page.
struct ScannerCondition {
  bool busy = false;
  bool attention = false;
  std::uint16_t warmUpSeconds = 0;
  bool feederLoaded = false;
  std::uint16_t codePage = 1252;
  bool operator==(const ScannerCondition&) const = default;
};

// What the printer tells of itself when the host asks: its ink levels in
// percent (black, cyan, magenta, yellow), paper out in the automatic
// feeder, and busy with work of its own (a copy, another host's job).
struct PrinterCondition {
  std::array<std::uint8_t, 4> inkPercents{100, 100, 100, 100};
  bool paperOut = false;
  bool busy = false;
  bool operator==(const PrinterCondition&) const = default;
};

// An application list the host sent to the operator panel.
struct AppList {
  std::uint16_t codePage = 0;
  Bytes list;
};

// Whether host send mode is entered, refused (-1 in the response), failed
// (event "Enter HostSend Fail") or answered without an event.
enum class HostMode { Enter, Refuse, Fail, Ignore };

// Where the device's own bytes go.
enum class Stream {
  Printer,  // NPA replies and alerts
  Scan,     // the Cpd scanner's ESC replies and scan data
  Control,  // the Bpd scanner's object-store messages
  Data,     // the Bpd scanner's scan-data packets
};

class DeviceCore {
 public:
  class Output {
   public:
    virtual ~Output() = default;
    virtual void send(Stream stream, Bytes bytes) = 0;
    // A long answer made one transfer at a time by `next` (false when it has
    // no more), in its place among the sends on `stream`. An output that can
    // make it as the host reads spares the memory and the time of making it
    // all at once; this one makes it at once.
    virtual void sendEach(Stream stream, std::function<bool(Bytes&)> next) {
      for (Bytes bytes; next(bytes); bytes.clear()) send(stream, std::move(bytes));
    }
    // The read-break packet goes back at once, ahead of what is queued.
    virtual void readBreak(const Bytes& packet) = 0;
    // Drops what the device queued on `stream` and the host has not taken yet.
    virtual void discard(Stream stream, const std::function<bool(const Bytes&)>& which) = 0;
    // Runs `action` after `delay`, under the owner's lock.
    virtual void later(std::chrono::milliseconds delay, std::function<void()> action) = 0;
  };

  // Fields of the configuration the answers use.
  struct Settings {
    Identity identity;
    Generation printer = Generation::Cpd;
    Generation scanner = Generation::Cpd;
    std::uint16_t maxPacketSize = 4096;  // announced by the device summary
    bool recordPrintData = true;
  };

  explicit DeviceCore(Output& output) : output_(output) {}
  DeviceCore(const DeviceCore&) = delete;
  DeviceCore& operator=(const DeviceCore&) = delete;

  void setSettings(const Settings& settings) { settings_ = settings; }
  const Settings& settings() const { return settings_; }

  // What the host wrote. The printer channel takes NPA packets and print
  // data, the Cpd scanner ESC requests, the Bpd scanner object-store packets.
  void printerWrite(const Bytes& bytes);
  // Print data only, whatever its first byte (a stream without write
  // boundaries has told packets and data apart already).
  void printDataWrite(const Bytes& bytes);
  void escWrite(const Bytes& bytes);
  void objectStoreWrite(const Bytes& bytes);
  // Power lost: half-received requests and a running Bpd job are gone.
  void reset();

  // The 1284 id as the printer returns it, and its text alone.
  Bytes deviceId() const;
  std::string deviceIdText() const;

  // ------------------------------------------------------------ scripting
  void addNpaRule(const NpaRule& rule) { npaRules_.push_back(rule); }
  void clearNpaRules() { npaRules_.clear(); }
  void setJobsPending(int count) { jobsPending_ = count; }
  void setCancelAcknowledgeAfter(int nulBlocks) {
    cancelAcknowledgeAfter_ = nulBlocks;
    nulBlocksSinceAck_ = 0;
  }
  void refuseWrappedPackets(int count) { refuseWrapped_ = count; }
  void setCpdScan(const Bytes& image, std::size_t packetSize, std::uint8_t finalStatus);
  void setEscReply(const Bytes& prefix, const Bytes& reply);
  void setBpdJob(const std::vector<ScanPage>& pages, std::size_t packetSize);
  void setHostMode(HostMode mode) { hostMode_ = mode; }
  void failMethod(const std::string& method) { failedMethods_.push_back(method); }
  // What lies on the glass; null: no flatbed, scan go streams the image of
  // setCpdScan and a Bpd job its pages.
  void setGlass(std::shared_ptr<const Glass> glass) { glass_ = std::move(glass); }
  // Pages laid in the document feeder, under those in it already; the
  // first is fed first (Glasses made Glass::kFeederLengthMils long, or as
  // long as the paper). While one waits, the status says so and a scan
  // takes it instead of the glass, at a window within the page.
  void loadFeeder(std::vector<std::shared_ptr<const Glass>> pages);
  void emptyFeeder() { feeder_.clear(); }
  std::size_t feederPages() const { return feeder_.size(); }
  void setScannerCondition(const ScannerCondition& condition) { condition_ = condition; }
  const ScannerCondition& scannerCondition() const { return condition_; }
  void setPrinterCondition(const PrinterCondition& condition) { printerCondition_ = condition; }
  const PrinterCondition& printerCondition() const { return printerCondition_; }

  // ------------------------------------------------------------ recording
  std::size_t& counter(const std::string& name) { return counters_[name]; }
  std::size_t count(const std::string& name) const;
  const Bytes& printData() const { return printData_; }
  const std::vector<Bytes>& npaRequests() const { return npaRequests_; }
  const std::vector<Bytes>& escRequests() const { return escRequests_; }
  const std::vector<std::string>& objectStoreRequests() const { return objectStoreRequests_; }
  // The settings of every flatbed scan, in order.
  const std::vector<ScanSettings>& flatbedScans() const { return flatbedScans_; }
  // The settings of every scan of a feeder page, in order.
  const std::vector<ScanSettings>& feederScans() const { return feederScans_; }
  const std::vector<AppList>& appLists() const { return appLists_; }
  void clearRecords();

 private:
  void onNpaRequest(const Bytes& packet);
  void onObjectStoreRequest(const std::string& xml);
  void runBpdJobStep();
  // The scanner's own requests (lock, status, parameters, session); false
  // for the others.
  bool onScannerRequest(const Bytes& request);
  void startFlatbedScan();
  void startFeederScan();
  // The image of `scan` in scan-data packets, then the closing status.
  void streamScan(std::shared_ptr<FlatbedScan> scan);

  Output& output_;
  Settings settings_;
  std::map<std::string, std::size_t> counters_;
  Bytes printData_;
  std::vector<Bytes> npaRequests_;
  std::vector<Bytes> escRequests_;
  std::vector<std::string> objectStoreRequests_;

  std::vector<NpaRule> npaRules_;
  std::uint16_t nextJobId_ = 1;
  int jobsPending_ = 0;
  int cancelAcknowledgeAfter_ = 0;
  int nulBlocksSinceAck_ = 0;
  int refuseWrapped_ = 0;

  // Cpd scanning.
  Bytes escStream_;
  // Shared with the scans under way, which read it as the host takes it.
  std::shared_ptr<const Bytes> cpdImage_ = std::make_shared<const Bytes>();
  std::size_t cpdPacketSize_ = 16384;
  std::uint8_t cpdFinalStatus_ = 0;
  std::vector<std::pair<Bytes, Bytes>> escReplies_;  // request prefix, reply

  // The flatbed.
  std::shared_ptr<const Glass> glass_;
  ScanSettings scanSettings_;
  ScannerCondition condition_;
  PrinterCondition printerCondition_;
  bool scanLocked_ = false;
  std::vector<ScanSettings> flatbedScans_;
  std::vector<AppList> appLists_;
  // The document feeder: the pages still to feed, and what it fed.
  std::deque<std::shared_ptr<const Glass>> feeder_;
  std::vector<ScanSettings> feederScans_;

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
    std::vector<ScanPage> pages;  // the scripted pages, or the glass
    ScanSettings settings;        // of the create request (the flatbed's)
    bool settingsTaken = true;
  } bpdJob_;
  int jobNumber_ = 0;
};

}  // namespace sim
