// The device part of a host program in the end-to-end tests of the
// user-interface libraries: the client library loaded by name through the
// host's binding, and the library's device callbacks carried out as the
// host does them. A session is the printer opened; a file sent is one print
// job of the file of that name in the host's folder of print files (a bare
// name only); the host's own packets go through the client library's
// packet exchange. Failed device calls are kept, in order, for the test to read.
#pragma once

#include "monitor/binding/QmxClient.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ui::testing {

// The host's own requests to the device (flags 0x10, the command, one 0
// byte), which the device answers with the command and its own bytes:
// the ink levels in percent (black, cyan, magenta, yellow) and the six
// error status bytes that the alert library tests bit by bit.
inline constexpr std::uint8_t kHostRequestFlags = 0x10;
inline constexpr std::uint8_t kInkLevelsCommand = 0xE7;
inline constexpr std::uint8_t kErrorStatusCommand = 0xE8;
inline constexpr std::size_t kErrorStatusSize = 6;
using ErrorStatus = std::array<BYTE, kErrorStatusSize>;

// The printer's state as a status host gives it to the utility window.
inline constexpr std::int32_t kStateReady = 1;
inline constexpr std::int32_t kStateBusyPrinting = 2;
inline constexpr std::int32_t kStatePaperOut = 8;
// Error status byte 2: paper out in the automatic (0x10) or the second
// feeder (0x20); byte 5, 0x01: busy with work of its own.
inline constexpr BYTE kPaperOutErrorBits = 0x30;
inline constexpr BYTE kBusyStatusBit = 0x01;
// The state of a device with that error status: paper out, else busy, else ready.
std::int32_t printerStateOf(const ErrorStatus& errors);

// The callback codes of a library's device actions.
struct DeviceActions {
  std::int32_t openSession = 0;
  std::int32_t closeSession = 0;
  std::int32_t sendFile = 0;
};

class DeviceHost {
 public:
  // `printFiles`: the host's folder of print files, with its separator.
  DeviceHost(DWORD printer, std::string printFiles);
  // Closes a session left open.
  ~DeviceHost();
  DeviceHost(const DeviceHost&) = delete;
  DeviceHost& operator=(const DeviceHost&) = delete;

  QmxClient& client() { return client_; }
  DWORD printer() const { return printer_; }

  // Looks for the devices of `transport` (the simulator's plugged in).
  DWORD discover(const char* transport = "USB1");
  // Discovers and takes the first printer of `transport` as the host's.
  DWORD findPrinter(const char* transport = "USB1");
  // A second open keeps the first session.
  DWORD openSession();
  DWORD closeSession();
  bool sessionOpen() const;
  // The print file `name` as one job named `title`.
  DWORD sendFile(const std::string& name, const char* title = "host");
  // A packet of the host's own to the device; its reply is not kept.
  DWORD exchange(const std::vector<unsigned char>& packet);

  // The device's state as the host asks for it with its own requests (in
  // the session, or in one opened for the request): the levels go into
  // InkPercent1..4 (black first); a short or foreign reply is
  // ERROR_INVALID_DATA with the record left as it was.
  DWORD inkLevels(INKINFO& ink);
  DWORD errorStatus(ErrorStatus& bytes);
  // The device's last status alert as its status cache keeps it: the
  // two-byte alert code (0 when it reported none).
  DWORD alertCode(WORD& code);
  // The device's state as a status host answers the utility window's
  // status query: the ink levels, and from the error status paper out,
  // else busy, else ready. The first failed request's error; the state is
  // then not known.
  DWORD printerState(std::int32_t& state, INKINFO& ink);

  // The host double answers the library's session and file callbacks from
  // here: 1 when done, 0 when not.
  void serve(HostDouble& host, const DeviceActions& actions);
  std::vector<DWORD> errors() const;

 private:
  DWORD kept(DWORD error);
  // One request of the host's own; its reply's bytes after the command.
  DWORD ask(std::uint8_t command, std::vector<unsigned char>& answer);

  QmxClient client_{"PNQTcomc.dll", "", true};
  DWORD printer_;
  std::string printFiles_;
  mutable std::mutex mutex_;
  bool open_ = false;
  std::vector<DWORD> errors_;
};

}  // namespace ui::testing
