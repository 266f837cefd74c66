#include "ui/testing/DeviceHost.h"

#include "platform/files/files.h"

#include <algorithm>
#include <utility>

namespace ui::testing {

namespace {

constexpr DWORD kChunk = 4096;
// The status cache's tagged fields (a 16-bit big-endian id, a length byte,
// the value) from this offset; field 18 is the last status alert's code.
constexpr std::size_t kCacheFieldsAt = 15;
constexpr int kAlertCodeField = 18;

}  // namespace

std::int32_t printerStateOf(const ErrorStatus& errors) {
  if (errors[2] & kPaperOutErrorBits) return kStatePaperOut;
  if (errors[5] & kBusyStatusBit) return kStateBusyPrinting;
  return kStateReady;
}

DeviceHost::DeviceHost(DWORD printer, std::string printFiles) : printer_(printer), printFiles_(std::move(printFiles)) {}

DeviceHost::~DeviceHost() { closeSession(); }

DWORD DeviceHost::kept(DWORD error) {
  if (error != ERROR_SUCCESS) {
    std::lock_guard guard(mutex_);
    errors_.push_back(error);
  }
  return error;
}

DWORD DeviceHost::discover(const char* transport) { return kept(client_.discovery(transport, "")); }

DWORD DeviceHost::findPrinter(const char* transport) {
  if (const DWORD error = discover(transport)) return error;
  std::vector<DWORD> handles;
  if (const DWORD error = kept(client_.collectPrinters(transport, nullptr, handles))) return error;
  if (handles.empty()) return kept(ERROR_NOT_FOUND);
  printer_ = handles.front();
  return ERROR_SUCCESS;
}

DWORD DeviceHost::openSession() {
  std::lock_guard guard(mutex_);
  if (open_) return ERROR_SUCCESS;
  const DWORD error = client_.openPrinter(printer_);
  if (error == ERROR_SUCCESS) {
    open_ = true;
  } else {
    errors_.push_back(error);
  }
  return error;
}

DWORD DeviceHost::closeSession() {
  std::lock_guard guard(mutex_);
  if (!open_) return ERROR_SUCCESS;
  const DWORD error = client_.closePrinter(printer_);
  if (error == ERROR_SUCCESS) {
    open_ = false;
  } else {
    errors_.push_back(error);
  }
  return error;
}

bool DeviceHost::sessionOpen() const {
  std::lock_guard guard(mutex_);
  return open_;
}

DWORD DeviceHost::sendFile(const std::string& name, const char* title) {
  // The library names a file of the host's folder, never a path.
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos || name.find("..") != std::string::npos)
    return kept(ERROR_INVALID_NAME);
  HANDLE file = CreateFileA((printFiles_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kept(GetLastError());
  std::vector<unsigned char> bytes;
  unsigned char buffer[kChunk];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  CloseHandle(file);
  if (bytes.empty()) return kept(ERROR_INVALID_DATA);

  if (const DWORD error = client_.startJobPrinter(printer_, 0, title, nullptr, name.c_str(), nullptr))
    return kept(error);
  for (std::size_t at = 0; at < bytes.size();) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, kChunk));
    const DWORD error = client_.writePrinter(printer_, bytes.data() + at, size, &written);
    if (error == ERROR_SUCCESS && written == 0) {
      client_.endJobPrinter(printer_);
      return kept(ERROR_WRITE_FAULT);
    }
    if (error != ERROR_SUCCESS) {
      client_.endJobPrinter(printer_);
      return kept(error);
    }
    at += written;
  }
  return kept(client_.endJobPrinter(printer_));
}

DWORD DeviceHost::exchange(const std::vector<unsigned char>& packet) {
  unsigned char reply[256] = {};
  DWORD length = 0;
  return kept(client_.exchangeNpaPrinter(printer_, packet.data(), static_cast<DWORD>(packet.size()), reply,
                                         sizeof reply, &length));
}

DWORD DeviceHost::ask(std::uint8_t command, std::vector<unsigned char>& answer) {
  // Outside a session the printer is opened for the one request.
  const bool borrowed = !sessionOpen();
  if (borrowed)
    if (const DWORD error = kept(client_.openPrinter(printer_))) return error;
  const std::vector<unsigned char> packet = {0xA5, 0x00, 0x03, kHostRequestFlags, command, 0x00};
  unsigned char reply[256] = {};
  DWORD length = 0;
  DWORD error = client_.exchangeNpaPrinter(printer_, packet.data(), static_cast<DWORD>(packet.size()), reply,
                                           sizeof reply, &length);
  if (borrowed) client_.closePrinter(printer_);
  length = std::min<DWORD>(length, sizeof reply);
  // A5, the length, flags, the command, the request's byte, then the answer.
  if (error == ERROR_SUCCESS && (length < 6 || reply[0] != 0xA5 || reply[4] != command)) error = ERROR_INVALID_DATA;
  if (error == ERROR_SUCCESS) answer.assign(reply + 6, reply + length);
  return kept(error);
}

DWORD DeviceHost::inkLevels(INKINFO& ink) {
  std::vector<unsigned char> levels;
  if (const DWORD error = ask(kInkLevelsCommand, levels)) return error;
  if (levels.size() < 4) return kept(ERROR_INVALID_DATA);
  LONG* const percents[] = {&ink.InkPercent1, &ink.InkPercent2, &ink.InkPercent3, &ink.InkPercent4};
  for (std::size_t i = 0; i < 4; ++i) *percents[i] = levels[i];
  return ERROR_SUCCESS;
}

DWORD DeviceHost::errorStatus(ErrorStatus& bytes) {
  std::vector<unsigned char> status;
  if (const DWORD error = ask(kErrorStatusCommand, status)) return error;
  if (status.size() < bytes.size()) return kept(ERROR_INVALID_DATA);
  std::copy_n(status.begin(), bytes.size(), bytes.begin());
  return ERROR_SUCCESS;
}

DWORD DeviceHost::alertCode(WORD& code) {
  unsigned char cache[512] = {};
  DWORD length = 0;
  if (const DWORD error = kept(client_.getCachePrinter(printer_, cache, sizeof cache, &length))) return error;
  length = std::min<DWORD>(length, sizeof cache);
  code = 0;
  for (std::size_t at = kCacheFieldsAt; at + 3 <= length;) {
    const int id = (cache[at] << 8) | cache[at + 1];
    const std::size_t size = cache[at + 2];
    if (at + 3 + size > length) break;
    if (id == kAlertCodeField && size == 2) {
      code = static_cast<WORD>((cache[at + 3] << 8) | cache[at + 4]);
      break;
    }
    at += 3 + size;
  }
  return ERROR_SUCCESS;
}

DWORD DeviceHost::printerState(std::int32_t& state, INKINFO& ink) {
  if (const DWORD error = inkLevels(ink)) return error;
  ErrorStatus errors{};
  if (const DWORD error = errorStatus(errors)) return error;
  state = printerStateOf(errors);
  return ERROR_SUCCESS;
}

void DeviceHost::serve(HostDouble& host, const DeviceActions& actions) {
  host.setAction(actions.openSession, [this](void*, std::int32_t, std::int32_t) { return openSession() == 0 ? 1 : 0; });
  host.setAction(actions.closeSession, [this](void*, std::int32_t, std::int32_t) {
    closeSession();
    return 1;
  });
  host.setAction(actions.sendFile, [this](void* data, std::int32_t, std::int32_t) {
    return data && sessionOpen() && sendFile(static_cast<const char*>(data)) == 0 ? 1 : 0;
  });
}

std::vector<DWORD> DeviceHost::errors() const {
  std::lock_guard guard(mutex_);
  return errors_;
}

}  // namespace ui::testing
