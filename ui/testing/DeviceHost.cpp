#include "ui/testing/DeviceHost.h"

#include "platform/files/files.h"

#include <algorithm>
#include <utility>

namespace ui::testing {

namespace {

constexpr DWORD kChunk = 4096;

}  // namespace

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
