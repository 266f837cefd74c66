// What the command language asks of every simulated device, the USB one
// (SimDevice) and the network ones (NetDevice): the answers it gives, the
// alerts and reports it sends, and its records.
#pragma once

#include "sim/DeviceCore.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sim {

class Device {
 public:
  virtual ~Device() = default;

  virtual void addNpaRule(const NpaRule& rule) = 0;
  virtual void clearNpaRules() = 0;
  // An NPA packet sent unasked on the printer channel (alerts).
  virtual void sendOnPrinterPipe(const Bytes& packet) = 0;
  virtual void setJobsPending(int count) = 0;
  virtual void setCancelAcknowledgeAfter(int nulBlocks) = 0;
  virtual void refuseWrappedPackets(int count) = 0;
  virtual void setCpdScan(const Bytes& image, std::size_t packetSize = 16384, std::uint8_t finalStatus = 0) = 0;
  virtual void setEscReply(const Bytes& prefix, const Bytes& reply) = 0;
  virtual void setBpdJob(const std::vector<ScanPage>& pages, std::size_t packetSize = 32768) = 0;
  virtual void setHostMode(HostMode mode) = 0;
  virtual void failMethod(const std::string& method) = 0;
  // The flatbed: what lies on the glass (null: none, scans stream the
  // scripted images), and what the scanner tells of itself.
  virtual void setGlass(std::shared_ptr<const Glass> glass) = 0;
  // Pages laid in the document feeder (DeviceCore::loadFeeder), taking
  // them all out, and how many are still to feed.
  virtual void loadFeeder(std::vector<std::shared_ptr<const Glass>> pages) = 0;
  virtual void emptyFeeder() = 0;
  virtual std::size_t feederPages() const = 0;
  virtual void setScannerCondition(const ScannerCondition& condition) = 0;
  virtual ScannerCondition scannerCondition() const = 0;
  // What the printer answers to the host's status requests.
  virtual void setPrinterCondition(const PrinterCondition& condition) = 0;
  virtual PrinterCondition printerCondition() const = 0;
  // A panel report: read from the HID interface (USB) or sent to every
  // registered scan host (network).
  virtual void queueHidReport(const Bytes& report) = 0;

  virtual Bytes printData() const = 0;
  virtual std::vector<Bytes> npaRequests() const = 0;
  virtual std::vector<Bytes> escRequests() const = 0;
  virtual std::vector<std::string> objectStoreRequests() const = 0;
  virtual std::vector<ScanSettings> flatbedScans() const = 0;
  virtual std::vector<ScanSettings> feederScans() const = 0;
  virtual std::vector<AppList> appLists() const = 0;
  virtual std::size_t count(const std::string& name) const = 0;
  virtual void clearRecords() = 0;
  // Waits until `condition` holds (checked after every change), at most `timeout`.
  virtual bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) const = 0;
};

}  // namespace sim
