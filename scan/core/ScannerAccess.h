// The scan core's road to the scanners: the communication system's client
// library ("pnqt" + "comc.dll" beside the core, through the QmxClient
// binding), the devices it knows, and the requests the core sends them
// outside a scan (status, the panel's code page, the application list, the
// end of a panel session). One per CScanCore object; the library is
// started at the first need and stopped with the object.
#pragma once

#include "monitor/binding/QmxClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scan {

using Bytes = std::vector<std::uint8_t>;

enum class Generation { Cpd, Bpd };

// A scanner as the communication system knows it.
struct ScanDevice {
  DWORD handle = 0;
  std::string name;       // the port name (what CScanInfo::SetDeviceName takes)
  std::string transport;  // "USB1", "DOV3" ...
  Generation generation = Generation::Cpd;
  bool network = false;
  std::string address;  // a network device's address text
};

// What a device's status packet says (byte 3 of 1B 53 53).
enum class DeviceStatus : std::uint8_t { Ready = 0, Busy = 1, BadParameter = 2, Attention = 3, ConnectionLost = 0x0B };

// The scan core's code for a device status that is not ready.
int codeOfStatus(std::uint8_t status);

class ScannerAccess {
 public:
  explicit ScannerAccess(HMODULE core);
  ~ScannerAccess();
  ScannerAccess(const ScannerAccess&) = delete;
  ScannerAccess& operator=(const ScannerAccess&) = delete;

  // Loads and starts the client library (once): SC_OK, or
  // SC_ERROR_SCAN_DRIVER when it cannot be had.
  int start();
  // The scanner of the device named; with no name the device used last,
  // or else the first scanner known. SC_ERROR_SCAN_DRIVER when the library
  // cannot be started, SC_ERROR_BUSY when no such device is known.
  int find(const std::string& name, ScanDevice& device);
  // Every scanner the communication system knows.
  int enumerate(std::vector<ScanDevice>& devices);
  QmxClient& client() { return *client_; }

  // With the scanner open for the call: an ESC request and its reply (Cpd).
  // SC_OK with the reply, or the code of the failure (the open refused:
  // SC_ERROR_BUSY; the exchange failed: SC_ERROR_DEVICE_LOST).
  int request(const ScanDevice& device, const Bytes& request, Bytes& reply);
  // The same on a scanner the caller holds open.
  int exchange(const ScanDevice& device, const Bytes& request, Bytes& reply);

 private:
  int describe(DWORD handle, ScanDevice& device);

  std::unique_ptr<QmxClient> client_;
  bool started_ = false;
  std::string current_;  // the device used last
};

// The scanner open (and closed again with the object).
class OpenScanner {
 public:
  OpenScanner(QmxClient& client, DWORD handle);
  ~OpenScanner();
  OpenScanner(const OpenScanner&) = delete;
  OpenScanner& operator=(const OpenScanner&) = delete;
  // The open's result (0 when open).
  DWORD result() const { return result_; }

 private:
  QmxClient& client_;
  DWORD handle_;
  DWORD result_;
};

}  // namespace scan
