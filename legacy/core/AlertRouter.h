// Device alerts and printer notifications turned into window messages for
// legacy clients. The store keeps each alert's body (the packet without its
// five-byte NPA header) under a 16-bit alert id for BceQueryAlerts, and the
// window each client id wants its messages in.
//
// Alerts arrive on the client library's threads while the client's own
// threads query and capture: every map here is guarded. Locks: storeLock_
// and windowLock_ are never held together, and no message is posted and no
// client library call made under either. Packets are outside input: every
// byte read is checked against the length received.
#pragma once

#include "platform/base/base.h"
#include "platform/user/user.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>


namespace legacy {

class LegacyTrace;

// The legacy alert mask as the mask of the communication system.
DWORD toQmxAlertMask(DWORD legacyMask);

// Alert shapes of a CpdPrinter.
bool isShortAlert(const unsigned char* packet, DWORD length);
bool isCancelAcknowledgedAlert(const unsigned char* packet, DWORD length);
bool isValidCpdAlert(const unsigned char* packet, DWORD length);

// The message for a BpdPrinter alert that the status window wants; false
// (no message) for any other, also for one too short for the bytes its kind
// is told by.
bool statusWindowAlert(const unsigned char* packet, DWORD length, unsigned* message);

// The state of one notification id of category 1 posted as
// WM_BCE_PRINTERSTATE; -1 for ids not posted as a state.
int printerStateOfNotification(DWORD id);

class AlertStore {
 public:
  // Alert ids start again at 0 (stored bodies stay).
  void restart();
  // A body is stored only for a packet longer than its header; the id is
  // taken anyway so that ids match the alerts posted.
  WORD store(const unsigned char* packet, DWORD length);
  // BceQueryAlerts: BCE_FAIL for an unknown id; the body length (and
  // *size) when it does not fit; else the body copied, *size its length.
  LONG query(DWORD alertId, unsigned char* buffer, WORD* size) const;
  WORD nextAlertId() const;

  void setWindow(DWORD clientId, HWND window);
  HWND window(DWORD clientId) const;

 private:
  mutable std::mutex storeLock_;
  WORD nextAlertId_ = 0;
  std::map<WORD, std::vector<unsigned char>> bodies_;
  mutable std::mutex windowLock_;
  std::map<DWORD, HWND> windows_;
};

// Posts to a window that still exists; false (nothing posted) when it was
// destroyed (of this process or another of the root).
bool postToLiveWindow(HWND window, unsigned message, std::size_t wParam, std::intptr_t lParam);

// What a CpdPrinter or BpdPrinter alert does: stores and posts, consumes,
// or rejects it. `device` is the printer's "Device" property. Returns the
// callback's result (0 handled, 1 failure, 87 invalid alert).
DWORD routeAlert(AlertStore& store, const std::string& device, DWORD handle, const unsigned char* packet,
                 DWORD length, HWND window, LegacyTrace& trace);

}  // namespace legacy
