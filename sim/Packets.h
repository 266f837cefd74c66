// The bytes an all-in-one device sends and recognises, built here on their
// own so that the simulator does not lean on the code it tests: NPA packets
// of the printer pipes, ESC packets of the Cpd scanner, the object-store
// messages and framed packets of the Bpd scanner, and USB descriptors.
// Used by SimDevice and by tests that want to compare bytes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

// "A5 00 06", "a50006" or "A5-00-06"; nothing for a text that is not pairs
// of hexadecimal digits.
std::optional<Bytes> parseHex(const std::string& text);
// Two upper-case digits per byte, separated by blanks.
std::string hexText(const Bytes& bytes);
Bytes bytesOf(const std::string& text);

// ------------------------------------------------------------------- NPA

namespace npa {

// A5, the 16-bit big-endian length of what follows it, flags, command, payload.
Bytes packet(std::uint8_t flags, std::uint8_t command, const Bytes& payload);
// Cuts bytes into NPA packets; false unless they are a whole number of
// well-formed packets.
bool splitPackets(const Bytes& bytes, std::vector<Bytes>& packets);

// The host's read-break packet; the device sends it back on the read pipe.
extern const Bytes kReadBreak;
// "Keep waiting": the device is busy with the request.
extern const Bytes kKeepWaiting;
// The start of the packet that switches a Bpd printer to NPA mode.
extern const Bytes kStartNpaModePrefix;
// The marker that ends a print job in the data stream.
extern const Bytes kEndOfJob;

Bytes powerOnResetAlert();
// A status alert of 24 bytes; field 17 at offset 18, field 18 at 22-23.
Bytes statusAlert(std::uint8_t field17, std::uint16_t field18);
Bytes cancelAcknowledgedAlert();
// Extension alert: byte 6 carries one bit.
Bytes extensionAlert(std::uint8_t bit);
Bytes panelAlert(const Bytes& payload);
Bytes inkAlert(std::uint8_t kind = 0x01);
Bytes extendedAlert(std::uint8_t byte7, std::uint8_t byte9, std::uint8_t byte10);

// Replies: `request` is the host's packet.
Bytes jobStartReply(std::uint16_t jobId);
Bytes jobEndReply(const Bytes& request);
// 26 bytes when every job is done, else the short form the host polls past.
Bytes jobsCompletedReply(bool allDone, std::uint16_t jobsCompleted);
// The status cache: fields 17 (one byte) and 18 (two bytes) from offset 15.
Bytes cacheReply(std::uint8_t field17, std::uint16_t field18);
Bytes serialNumberReply(const std::string& serial);
// The host's own status requests (flags with 0x10, the command, one 0
// byte), answered with the command, the request's byte and then the ink
// levels (percent: black, cyan, magenta, yellow) or the six error status
// bytes (byte 2: 0x10 paper out in the automatic feeder; byte 5: 0x01 busy
// with work of its own).
inline constexpr std::uint8_t kInkLevelsCommand = 0xE7;
inline constexpr std::uint8_t kErrorStatusCommand = 0xE8;
inline constexpr std::uint8_t kPaperOutErrorBit = 0x10;
inline constexpr std::uint8_t kBusyStatusBit = 0x01;
// The status alert code of paper out in the automatic feeder, as the
// status cache keeps it (field 18).
inline constexpr std::uint16_t kPaperOutAlertCode = 0x8001;
Bytes inkLevelsReply(const std::array<std::uint8_t, 4>& percents);
Bytes errorStatusReply(const std::array<std::uint8_t, 6>& bytes);
// The device summary: revision levels at 6-8, the maximum packet size at
// 29-30, then from offset 39 three length-prefixed fields, the third the
// serial number with a terminating NUL.
Bytes deviceSummaryReply(std::uint16_t maxPacketSize, const std::string& model, const std::string& serial);
// A reply that repeats the request's command and data (flags 0x50).
Bytes echoReply(const Bytes& request);
// The verdict on a wrapped print-data packet.
Bytes wrappedDataAnswer(bool accepted);
// Sets the rejected flag (0x80) of a reply.
Bytes rejected(Bytes reply);

}  // namespace npa

// ------------------------------------------------------------------- ESC

namespace esc {

// One host request cut from the stream; the payload length depends on the
// command (device-parameter set: bytes 6-7; fax data: bytes 4-5; others 0).
struct Request {
  Bytes bytes;  // header and payload
};
// Takes whole requests from the front of `stream`; bytes before a 0x1B are
// dropped.
std::vector<Request> takeRequests(Bytes& stream);

Bytes status(std::uint8_t code);
// Form A replies: identifier, 16-bit little-endian length, three bytes, payload.
Bytes scanData(const Bytes& data);
Bytes scanData(const std::uint8_t* data, std::size_t size);
Bytes version(const std::string& text);
Bytes copyData(const Bytes& payload);
Bytes deviceParameters(const Bytes& payload);
Bytes networkScanStatus();

enum class Kind { Status, ScanGo, ScanAbort, Version, StatusGet, CopyData, DeviceParameters, NetworkScan, SameHeader, Fax, Unknown };
// What the device does with a request.
Kind classify(const Bytes& request);

}  // namespace esc

// ---------------------------------------------------------- object store

namespace objectstore {

enum class PacketType : std::uint8_t { JobStart = 0xAA, PageStart = 0xBB, Message = 0xCC, ScanData = 0xDD, PageEnd = 0xEE, JobEnd = 0xFF };

// Type, 0, two zero bytes, 32-bit big-endian length, payload.
Bytes frame(PacketType type, const Bytes& payload);
// Takes whole CC packets' payloads from the front of `stream`; false when
// the stream holds something that is no packet (it is then emptied).
bool takeMessages(Bytes& stream, std::vector<std::string>& messages);

struct Request {
  std::string verb;  // "callMethod", "addObserver" ...
  long requestId = 0;
  std::map<std::string, std::string> args;  // plain-text arguments
};
bool parseRequest(const std::string& xml, Request& request);

std::string response(long requestId, int result);
std::string responseText(long requestId, const std::string& text);
std::string exception(long requestId, const std::string& text);
std::string systemEvent(const std::string& observer, const std::string& value);
// A job event: "stateChanged" carries "state", "pageScanned" carries "source".
std::string jobEvent(const std::string& observer, const std::string& job, const std::string& event,
                     const std::string& value, const std::string& jobType);

}  // namespace objectstore

// ------------------------------------------------------------------- USB

namespace usb {

Bytes deviceDescriptor(std::uint16_t vendorId, std::uint16_t productId);
Bytes configurationDescriptor();
// Index 0: the language list; others: the text in UTF-16LE.
Bytes stringDescriptor(std::uint8_t index, const std::string& text);

struct Pipe {
  std::uint16_t maxPacketSize;
  std::uint8_t address;
  std::uint32_t type;  // USBSCAN_PIPE_*
};
Bytes pipeConfiguration(const std::vector<Pipe>& pipes);

}  // namespace usb

}  // namespace sim
