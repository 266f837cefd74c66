// The way from any process of the root to the spooler process: one request
// and one answer per connection over the socket "spooler/spoolsv.sock" of
// the root, each a length-prefixed message. A caller inside the spooler
// process is answered in place by the process's own handler. Private to the
// spooler module and its process.
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

namespace platform::spooler {

enum class Request : DWORD {
  Ping = 1,
  XcvOpen,          // kind (0 monitor, 1 port), name, access -> error, handle
  XcvData,          // handle, data name (UTF-16 bytes), input, output size -> error, status, needed, output
  XcvClose,         // handle -> error
  RefreshPorts,     // -> error
  JobQueued,        // job id -> error
  MonitorsChanged,  // -> error
  AddPort,          // monitor name -> error
  Stop,             // -> error
};

// A message: 32-bit numbers and byte strings, little-endian, each string
// led by its length. Reading past the end marks the message bad and gives
// zeros and empty strings.
class Message {
 public:
  Message() = default;
  explicit Message(std::vector<BYTE> bytes) : data_(std::move(bytes)) {}

  Message& put(DWORD value);
  Message& put(const std::string& bytes);
  Message& put(const void* bytes, std::size_t size);
  DWORD number();
  std::string text();
  bool bad() const { return bad_; }
  const std::vector<BYTE>& bytes() const { return data_; }

 private:
  std::vector<BYTE> data_;
  std::size_t at_ = 0;
  bool bad_ = false;
};

// The spooler process answers requests in place through this.
class Host {
 public:
  virtual ~Host() = default;
  virtual void handle(Message& request, Message& reply) = 0;
};
void setHost(Host* host);
bool inSpoolerProcess();

// Sends a request and reads its answer; 0, or the Win32 number of the
// failure: RPC_S_SERVER_UNAVAILABLE when no spooler listens (or it went
// away mid-call), ERROR_TIMEOUT when it did not take the request and
// answer within the request's limit (180 s for transceive commands and
// added ports, 60 s for the rest). Starts the spooler process (its
// service, made at the first start) when none listens and start is set.
DWORD call(const Message& request, Message& reply, bool start = true);
// One limit in milliseconds for every later call, in place of the limits
// per request; 0 restores those (tests of a spooler that does not answer).
void setCallLimit(DWORD milliseconds);

// The socket of the spooler process.
std::string socketPath();
// The named mutex the spooler process holds while it serves.
inline constexpr const char* kRunningMutexName = "PNQTSpoolerRunning";
// The spooler process's service, started when no spooler process listens.
inline constexpr const char* kSpoolerServiceName = "Spooler";
// The named event the spooler process sets when it has stopped.
inline constexpr const char* kStoppedEventName = "PNQTSpoolerStopped";
// A whole message over a stream socket: false on an error or end of stream.
bool sendMessage(int fd, const Message& message);
bool receiveMessage(int fd, Message& message);

}  // namespace platform::spooler
