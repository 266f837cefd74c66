// What the tests of the Cpd devices and the print road share: byte helpers,
// the NPA answers a Cpd printer gives, a recorder of client callbacks that
// a test can wait on, the settings the print road reads, and the print
// data a fake device received.
#pragma once

#include "export/Common/Data.h"
#include "export/Common/QmxSettings.h"
#include "service/testing/FakeTransportControl.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace cpd_testing {

using Bytes = std::vector<unsigned char>;

inline constexpr DWORD kWait = 10000;

inline Data data(const Bytes& bytes) { return Data(bytes.data(), static_cast<int>(bytes.size())); }

inline Bytes bytesOf(const Data& d) { return Bytes(d.getBuffer(), d.getBuffer() + d.size()); }

inline std::string hex(const Bytes& bytes) { return toHexString(bytes.data(), static_cast<int>(bytes.size())); }

inline Bytes fromHex(const std::string& text) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return bytes;
}

// An NPA packet from the device: A5, the length of what follows, flags,
// command and the rest.
inline Bytes npa(unsigned char flags, const Bytes& body) {
  Bytes packet = {0xA5, static_cast<unsigned char>((body.size() + 1) >> 8),
                  static_cast<unsigned char>((body.size() + 1) & 0xFF), flags};
  packet.insert(packet.end(), body.begin(), body.end());
  return packet;
}

// The printer's answers on the print road.
inline Bytes jobStartReply(unsigned jobId) {
  return npa(0x00,
             {0x05, 0x00, 0x00, static_cast<unsigned char>(jobId >> 8), static_cast<unsigned char>(jobId & 0xFF)});
}
inline Bytes jobStartRejected() { return npa(0x80, {0x05, 0x00, 0x00, 0x00, 0x00}); }
inline Bytes jobEndReply() { return npa(0x00, {0x05, 0x01, 0x00, 0x00, 0x00}); }
// A jobs-completed answer of the given total length.
inline Bytes jobsCompletedReply(std::size_t length) {
  Bytes body = {0x05, 0x02};
  body.resize(length - 4, 0x00);
  return npa(0x00, body);
}
inline const Bytes kCancelAcknowledged = {0xA5, 0x00, 0x09, 0x50, 0xF0, 0x73, 0x01, 0x01, 0x08, 0x01, 0x08, 0x00};
inline const Bytes kEndOfJobMarker = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

// The requests the print road sends, as the fake records them.
inline const std::string kJobStartVisit = "npaDataVisitor a50006500500000000";
inline std::string jobEndVisit(unsigned jobId) {
  return "npaDataVisitor " + hex({0xA5, 0x00, 0x06, 0x50, 0x05, 0x01, 0x00, static_cast<unsigned char>(jobId >> 8),
                                  static_cast<unsigned char>(jobId & 0xFF)});
}
inline const std::string kJobsCompletedVisit = "npaDataVisitor a500085005020000000001";

// A status cache packet: header E0 81 00 FF, then fields from offset 15
// (id 17 one byte, id 18 two bytes).
inline Bytes cachePacket(unsigned char field17, unsigned char field18a, unsigned char field18b) {
  Bytes body = {0xE0, 0x81, 0x00, 0xFF, 1,       2,    3,    4,    5,        6,
                7,    0x00, 0x11, 0x01, field17, 0x00, 0x12, 0x02, field18a, field18b};
  return npa(0x00, body);
}

inline void setSetting(const char* name, DWORD value) { QmxSettings().setLong("Settings\\", name, value, 0); }

// Every byte written on the device's connections, in order (the fake
// records each write as "write <hex>").
inline Bytes writtenBytes(FakeTransportControl* control, DWORD handle) {
  Bytes all;
  for (const std::string& visit : control->getVisits(handle)) {
    if (visit.rfind("write ", 0) != 0) continue;
    const Bytes part = fromHex(visit.substr(6));
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The visits other than writes.
inline std::vector<std::string> exchanges(FakeTransportControl* control, DWORD handle) {
  std::vector<std::string> lines;
  for (const std::string& visit : control->getVisits(handle)) {
    if (visit.rfind("write", 0) != 0) lines.push_back(visit);
  }
  return lines;
}

// Lines that client callbacks recorded; tests wait for them.
class Recorder {
 public:
  static Recorder& instance() {
    static Recorder recorder;
    return recorder;
  }
  void add(const std::string& line) {
    {
      std::lock_guard<std::mutex> guard(mutex);
      lines.push_back(line);
    }
    changed.notify_all();
  }
  // True when at least count lines are there within the time.
  bool waitFor(std::size_t count, DWORD milliseconds = kWait) {
    std::unique_lock<std::mutex> guard(mutex);
    return changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return lines.size() >= count; });
  }
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> lines;
};

inline void recordNotification(DWORD handle, DWORD category, DWORD id, const unsigned char*, DWORD, DWORD clientId) {
  Recorder::instance().add("note " + std::to_string(handle) + " " + std::to_string(category) + " " +
                           std::to_string(id) + " client " + std::to_string(clientId));
}

inline void recordAlert(DWORD handle, const unsigned char* packet, DWORD length, DWORD clientId) {
  Recorder::instance().add("alert " + std::to_string(handle) + " " + toHexString(packet, static_cast<int>(length)) +
                           " client " + std::to_string(clientId));
}

}  // namespace cpd_testing
