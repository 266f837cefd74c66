/*
 * Passes data through a connection chain and, when the settings ask for it, copies print data
 * going down and scan data coming up into files on drive c:. The constructor decides for each
 * direction and creates its file empty. doWrite and doAccept then reopen the file for each append,
 * so it is closed between calls. If it cannot be opened, that direction's trace goes off for good
 * while the data still flows.
 */
#include "transports/usb1/core/TraceFileProtocol.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "export/Common/Data.h"
#include "export/Common/QmxSettings.h"
#include "platform/files/files.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"

namespace {

constexpr const char* kSettingsKey = "Settings\\";
constexpr const char* kTracePrintData = "TracePrintData";
constexpr const char* kTraceScanData = "TraceScanData";

bool settingOn(const char* valueName) {
  try {
    QmxSettings settings;
    DWORD value = 0;
    return settings.getLongOrDefault(kSettingsKey, valueName, value, 0, 0) && value != 0;
  } catch (...) {
    // A failure to read the settings counts as off, so it cannot keep the connection from being
    // built.
    return false;
  }
}

// Appends bytes to a trace file; false when it cannot be opened.
class TraceFile {
 public:
  explicit TraceFile(const std::string& name)
      : handle(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    // OPEN_ALWAYS keeps the old content but starts at its beginning; without this move each append
    // would overwrite the earlier trace.
    if (handle != INVALID_HANDLE_VALUE) SetFilePointer(handle, 0, nullptr, FILE_END);
  }
  ~TraceFile() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
  void append(const unsigned char* bytes, DWORD count) {
    DWORD written = 0;
    if (count) WriteFile(handle, bytes, count, &written, nullptr);
  }

 private:
  HANDLE handle;
};

}  // namespace

TraceFileProtocol::TraceFileProtocol(const std::string& transportString) {
  if (settingOn(kTracePrintData) && makeTraceFile(".prn", transportString, printTraceName)) tracePrint = true;
  if (settingOn(kTraceScanData) && makeTraceFile(".raw", transportString, scanTraceName)) traceScan = true;
}

TraceFileProtocol::~TraceFileProtocol() = default;

// Drops path separators, dots and colons, so a port name cannot point into another directory:
// "USB001:" becomes "USB001". The length limit counts only the characters kept.
std::string TraceFileProtocol::safeFileName(const std::string& portname) {
  std::string name;
  for (const char c : portname) {
    if (name.size() == kMaxNameLength) break;
    // The cast matters: isalnum is undefined for a negative char.
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') name += c;
  }
  return name;
}

bool TraceFileProtocol::makeTraceFile(const std::string& extension, const std::string& transportString,
                                      std::string& name) {
  std::string portname;
  if (getStringProperty(transportString, PropertyKey::Portname, portname) != 0) return false;
  const std::string safe = safeFileName(portname);
  if (safe.empty()) return false;
  name = "c:\\" + safe + extension;
  // CREATE_ALWAYS empties a trace left by an earlier connection on the same port and shows early
  // whether the file can be written.
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

DWORD TraceFileProtocol::doOpen() { return passDownOpen(); }

DWORD TraceFileProtocol::doClose() { return passDownClose(); }

void TraceFileProtocol::doAccept(Visitor& visitor) { acceptGenericVisit(visitor); }

void TraceFileProtocol::doWrite(Data& data) {
  // The bytes to trace are the ones the write took, from where the data
  // stood before it (a lower layer may move the read position).
  const unsigned char* start = data.getBuffer();
  const Data before = tracePrint ? Data(start, data.size()) : Data();
  passDownWrite(data);
  const int written = data.getTransferred();
  if (written <= 0 || !tracePrint || printTraceName.empty()) return;
  TraceFile file(printTraceName);
  if (!file.isOpen()) {
    tracePrint = false;
    return;
  }
  // Example: of 100 bytes offered and 60 transferred, the first 60 are traced. The minimum keeps
  // the count within the bytes offered.
  file.append(before.getBuffer(), static_cast<DWORD>(std::min(written, before.size())));
}

void TraceFileProtocol::doAccept(Data& data) {
  if (!traceScan || scanTraceName.empty()) {
    passUpAccept(data);
    return;
  }
  // The layers above may take the bytes they are given.
  const Data received(data);
  passUpAccept(data);
  const unsigned char* bytes = received.getBuffer();
  const int size = received.size();
  // Opened at the first record found, so data without one leaves the disk alone.
  std::unique_ptr<TraceFile> file;
  int offset = 0;
  // Each record is an 8-byte header, of which the first three bytes are a fixed marker, followed
  // by its payload. Only payloads reach the file; the first mismatch ends the walk.
  while (offset + 8 < size) {
    if (bytes[offset] != 0x1B || bytes[offset + 1] != 0x73 || bytes[offset + 2] != 0x64) break;
    if (!file) {
      file = std::make_unique<TraceFile>(scanTraceName);
      if (!file->isOpen()) {
        traceScan = false;
        break;
      }
    }
    // The length is stored low byte first: 0x10 and 0x02 give 16 + 512 = 528, so the next record
    // starts 536 bytes further on.
    const int payload = bytes[offset + 3] + 256 * bytes[offset + 4];
    // A record that runs past the end of this block is left out whole, which also keeps the append
    // within the buffer.
    if (offset + 8 + payload > size) break;
    file->append(bytes + offset + 8, static_cast<DWORD>(payload));
    offset += 8 + payload;
  }
}
