#include "legacy/core/AlertRouter.h"

#include "legacy/core/LegacyCodes.h"
#include "legacy/core/LegacyTrace.h"
#include "platform/user/user.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace legacy {

namespace {
constexpr DWORD kHeaderSize = 5;

bool hasBytes(const unsigned char* packet, DWORD length, DWORD at, std::initializer_list<unsigned char> bytes) {
  if (!packet || length < at + bytes.size()) return false;
  return std::equal(bytes.begin(), bytes.end(), packet + at);
}
}  // namespace

DWORD toQmxAlertMask(DWORD legacy) {
  if (legacy & 0x400000) return 0x100000;
  static constexpr std::pair<DWORD, DWORD> kMoved[] = {
      {0x800, 0x400},       {0x1000, 0x800},      {0x2000, 0x1000},     {0x4000, 0x2000},
      {0x8000, 0x4000},     {0x10000, 0x80000},   {0x20000, 0x8000},    {0x40000, 0x10000},
      {0x80000, 0x20000},   {0x100000, 0x40000},  {0x800000, 0x200000}, {0x1000000, 0x400000},
      {0x2000000, 0x800000}, {0x4000000, 0x1000000},
  };
  DWORD mask = legacy & 0x3FF;
  for (const auto& [from, to] : kMoved)
    if (legacy & from) mask |= to;
  return mask;
}

bool isShortAlert(const unsigned char* packet, DWORD length) {
  return length == 8 && packet[0] == 0xA5 && hasBytes(packet, length, 4, {0xFF, 0x01, 0x00, 0x00});
}

bool isCancelAcknowledgedAlert(const unsigned char* packet, DWORD length) {
  return length == 12 && packet[0] == 0xA5 &&
         hasBytes(packet, length, 4, {0xF0, 0x73, 0x01, 0x01, 0x08, 0x01, 0x08, 0x00});
}

bool isValidCpdAlert(const unsigned char* packet, DWORD length) {
  if (!packet || length == 0) return false;
  if (isShortAlert(packet, length) || isCancelAcknowledgedAlert(packet, length)) return true;
  return packet[0] == 0xA5 && length >= 24 &&
         hasBytes(packet, length, 4, {0xF0, 0x73, 0x01, 0x01, 0x10, 0x01, 0x10, 0x00});
}

bool statusWindowAlert(const unsigned char* packet, DWORD length, unsigned* message) {
  LegacyTrace trace([] { return std::string("statusWindowAlert"); });
  auto answer = [&](bool wanted, const char* note, unsigned value = 0) {
    trace.note(note);
    trace.result(wanted ? "true" : "false");
    if (wanted) *message = value;
    return wanted;
  };
  if (!packet || length < 6) return answer(false, " Size of alert is not valid.");
  if (packet[0] != 0xA5) return answer(false, " Alert does not begin with 0xA5");
  if (packet[4] != 0xF0) return answer(false, " Alert does not have a command byte of 0xF0");
  if (packet[5] == 0x73) {
    // The kind is in byte 10: a shorter packet has none.
    const int kind = length > 10 ? packet[10] : -1;
    if (kind == 1) return answer(true, " Alert message = WM_BCE_JOBOIRALERTEX", WM_BCE_JOBOIRALERTEX);
    if (kind == 2) return answer(true, " Alert message = WM_BCE_WARNINGSEX", WM_BCE_WARNINGSEX);
    if (kind == 4) return answer(true, " Alert message = WM_BCE_CONFIGCHANGEEX", WM_BCE_CONFIGCHANGEEX);
    return answer(false, " Alert is an extended alert but not one that the staus window cares about.");
  }
  if (packet[5] == 0x03) {
    if (length >= 21 && packet[6] == 0x80 && packet[7] == 1)
      return answer(true, " Alert message = WM_BCE_TONERPREDICTION", WM_BCE_TONERPREDICTION);
    return answer(false, " Alert is an extension alert but not one that the staus window cares about.");
  }
  return answer(false, " Alert not one that the staus window cares about.");
}

int printerStateOfNotification(DWORD id) {
  switch (id) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 0;
    default: return -1;
  }
}

void AlertStore::restart() {
  std::lock_guard guard(storeLock_);
  nextAlertId_ = 0;
}

WORD AlertStore::store(const unsigned char* packet, DWORD length) {
  std::vector<unsigned char> body;
  if (packet && length > kHeaderSize) body.assign(packet + kHeaderSize, packet + length);
  std::lock_guard guard(storeLock_);
  const WORD id = nextAlertId_++;
  // A later alert under an id in use takes its place; the old body goes.
  bodies_[id] = std::move(body);
  return id;
}

LONG AlertStore::query(DWORD alertId, unsigned char* buffer, WORD* size) const {
  std::lock_guard guard(storeLock_);
  const auto found = bodies_.find(static_cast<WORD>(alertId & 0xFFFF));
  if (found == bodies_.end() || !size) return BCE_FAIL;
  const WORD length = static_cast<WORD>(std::min<std::size_t>(found->second.size(), 0xFFFF));
  if (length > *size || (length > 0 && !buffer)) {
    *size = length;
    return length;
  }
  *size = length;
  if (length > 0) std::memcpy(buffer, found->second.data(), length);
  return BCE_OKAY;
}

WORD AlertStore::nextAlertId() const {
  std::lock_guard guard(storeLock_);
  return nextAlertId_;
}

void AlertStore::setWindow(DWORD clientId, HWND window) {
  std::lock_guard guard(windowLock_);
  windows_[clientId] = window;
}

HWND AlertStore::window(DWORD clientId) const {
  std::lock_guard guard(windowLock_);
  const auto found = windows_.find(clientId);
  return found == windows_.end() ? nullptr : found->second;
}

bool postToLiveWindow(HWND window, unsigned message, std::size_t wParam, std::intptr_t lParam) {
  // A destroyed window's handle stays invalid, so a client that closed its
  // window gets nothing and no one else gets its messages.
  if (!window || !IsWindow(window)) return false;
  return PostMessageA(window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)) != FALSE;
}

DWORD routeAlert(AlertStore& store, const std::string& device, DWORD handle, const unsigned char* packet,
                 DWORD length, HWND window, LegacyTrace& trace) {
  const DWORD h = handle16(handle);
  if (!strcasecmp(device.c_str(), "CpdPrinter")) {
    trace.note(" CpdPrinter");
    if (!isValidCpdAlert(packet, length)) {
      trace.note(" Invalid alert data");
      return ERROR_INVALID_PARAMETER;
    }
    if (isCancelAcknowledgedAlert(packet, length)) {
      trace.note(" got Print Resync Alert - consuming it...");
      trace.result("ERROR_SUCCESS");
      return ERROR_SUCCESS;
    }
    const WORD id = store.store(packet, length);
    if (isShortAlert(packet, length)) {
      trace.note(" POR alert, posting WM_BCE_DSA to hwnd=" + windowText(window));
      postToLiveWindow(window, WM_BCE_DSA, (static_cast<DWORD>(id) << 16) | h, 0);
    } else {
      trace.note(" Posting WM_BCE_CPD_STATUSCHANGE to hwnd=" + windowText(window));
      postToLiveWindow(window, WM_BCE_CPD_STATUSCHANGE, (static_cast<DWORD>(id) << 16) | h, 0);
    }
    trace.result("ERROR_SUCCESS");
    return ERROR_SUCCESS;
  }
  if (!strcasecmp(device.c_str(), "BpdPrinter")) {
    trace.note(" BpdPrinter");
    unsigned message = 0;
    if (statusWindowAlert(packet, length, &message)) {
      const WORD id = store.store(packet, length);
      postToLiveWindow(window, message, (static_cast<DWORD>(id) << 16) | h, 0);
    }
    return ERROR_SUCCESS;
  }
  legacyLog(1, "not a valid cpd or bpd printer.");
  trace.result("BCE_FAIL");
  return ERROR_INVALID_FUNCTION;
}

}  // namespace legacy
