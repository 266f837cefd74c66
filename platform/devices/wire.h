// The conversation on one end-point socket between a host handle
// (DeviceFile) and its peer (DeviceNode), and the socket helpers both use.
// Internal to the devices module.
//
// Every message is a frame: a 12-byte header (type, three zero bytes, the
// request id and the payload length, both 32-bit in host order: both ends
// run on this machine) and the payload. The host opens with HELLO and the
// peer answers OPENED; after that the host sends READ, WRITE, IOCTL and
// CANCEL, and the peer answers each READ, acknowledged WRITE and IOCTL once,
// with DATA, WRITTEN or IOCTL_DONE carrying the same id. CANCEL names a
// request still unanswered; its answer then carries ERROR_OPERATION_ABORTED
// (unless it was already on its way).
#pragma once

#include "platform/base/base.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::devices {

enum class FrameType : std::uint8_t {
  // host to device
  Hello = 1,      // payload: u32 version, u32 access, u32 flags, end point text
  Read = 2,       // payload: u32 size
  Write = 3,      // payload: the bytes
  IoControl = 4,  // payload: u32 code, u32 output size, the input bytes
  Cancel = 5,     // id: the request to end; no payload
  // device to host
  Opened = 101,      // payload: u32 error, u32 options
  Data = 102,        // payload: u32 error, the bytes
  Written = 103,     // payload: u32 error, u32 count
  IoControlDone = 104,  // payload: u32 error, the bytes
};

inline constexpr std::uint32_t kProtocolVersion = 1;
inline constexpr std::uint32_t kOptionAcknowledgeWrites = 0x1;

inline constexpr std::size_t kHeaderSize = 12;
// The largest single transfer either side accepts.
inline constexpr std::uint32_t kMaxTransfer = 64u << 20;
// The largest payload of any frame (a transfer and its fixed fields).
inline constexpr std::uint32_t kMaxPayload = kMaxTransfer + 64;

struct FrameHeader {
  FrameType type;
  std::uint32_t id;
  std::uint32_t length;
};

void encodeHeader(BYTE out[kHeaderSize], FrameType type, std::uint32_t id, std::uint32_t length);
// False when the reserved bytes are not zero or the length passes kMaxPayload.
bool decodeHeader(const BYTE in[kHeaderSize], FrameHeader& header);

void putU32(std::vector<BYTE>& out, std::uint32_t value);
std::uint32_t getU32(const BYTE* in);

// A whole frame in one buffer.
std::vector<BYTE> makeFrame(FrameType type, std::uint32_t id, const void* payload, std::size_t size);

// ------------------------------------------------------------- sockets

// Unix-domain stream sockets, close-on-exec. A socket path too long for the
// socket address is reached through /proc/self/fd of its folder.
// Both answer a file descriptor or -1 with errno set.
int listenAt(const std::string& folder, const std::string& name);
int connectTo(const std::string& folder, const std::string& name);

// Sends all of it, waiting for room while the other end reads; false when
// the connection is gone or nothing could be sent for `stallMilliseconds`.
bool sendAll(int fd, const void* bytes, std::size_t size, int stallMilliseconds);
// sendAll of several pieces as one stream of bytes, without joining them first.
struct Piece {
  const void* bytes;
  std::size_t size;
};
bool sendPieces(int fd, Piece* pieces, std::size_t count, int stallMilliseconds);
// Receives exactly `size` bytes, waiting at most `milliseconds` in all;
// false on time-out, end of stream or error.
bool receiveAll(int fd, void* bytes, std::size_t size, int milliseconds);

void setNonBlocking(int fd);

// ----------------------------------------------------------- the store

// <root>/devices; the second form makes it (0700) when missing.
std::string devicesFolder();
std::string makeDevicesFolder();
// The folder name of an interface: 16 hex digits of a hash of its path
// written in lower case.
std::string nodeName(const std::string& interfacePath);
// The socket name of an end point: "@" for the interface itself, else the
// suffix without its backslash in upper case; empty for an invalid suffix.
std::string endPointSocketName(const std::string& endPoint);

}  // namespace platform::devices
