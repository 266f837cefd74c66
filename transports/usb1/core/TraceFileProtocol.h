// A pass-through protocol just above the adapter of the print chains and of
// the Cpd scanner chain. When the settings "TracePrintData" or
// "TraceScanData" (under "Settings\") are on, it copies the print data that
// went to the device into "c:\<port name>.prn" and the payloads of received
// scan-data packets into "c:\<port name>.raw", a diagnostic aid. The port
// name is a value clients can write, so only letters, digits, '-' and '_'
// of it make the file name (no folder, drive or device can be named).
#pragma once

#include <atomic>
#include <string>

#include "transports/esc/Protocol.h"

class TraceFileProtocol : public Protocol {
 public:
  // The longest port-name part of a trace file name.
  static constexpr std::size_t kMaxNameLength = 64;

  explicit TraceFileProtocol(const std::string& transportString);
  ~TraceFileProtocol() override;

  void doWrite(Data& data) override;
  using LinkedComponent::doAccept;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  DWORD doOpen() override;
  DWORD doClose() override;

  const std::string& getPrintTraceName() const { return printTraceName; }
  const std::string& getScanTraceName() const { return scanTraceName; }
  bool isTracingPrint() const { return tracePrint; }
  bool isTracingScan() const { return traceScan; }

  // The file-name part of a port name: its letters, digits, '-' and '_', at
  // most kMaxNameLength of them.
  static std::string safeFileName(const std::string& portname);

 private:
  // Makes the (empty) trace file of the extension; false when it cannot be.
  static bool makeTraceFile(const std::string& extension, const std::string& transportString, std::string& name);

  std::string printTraceName;
  std::atomic<bool> tracePrint{false};
  std::string scanTraceName;
  std::atomic<bool> traceScan{false};
};
