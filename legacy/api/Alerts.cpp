// Alerts and printer notifications delivered to the legacy client's window.
#include "legacy/api/CallbackBinding.h"
#include "legacy/api/LegacyLibrary.h"
#include "legacy/core/LegacyTrace.h"
#include "service/model/events/NotificationIds.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

using namespace legacy;

namespace {

// Asks getStringPrinter for the printer's Device string, which routeAlert then receives with the
// alert.
const char* const kDeviceKey = "<Name>Device</Name><Type>String</Type><Access>ReadOnly</Access>";

std::string withHandle(const char* name, DWORD handle) { return name + std::to_string(handle16(handle)); }

// Runs on the client library's threads.
void BceAlertCallback(DWORD handle, const unsigned char* packet, DWORD length, DWORD) {
  // Without a registration there is no logger either: nothing is written.
  const CallbackBinding binding;
  QmxClient* client = binding.get();
  if (!client) return;
  // Declared after the binding and so destroyed before it: the logger that the trace uses is still
  // held when the trace ends.
  LegacyTrace trace([&] {
    return "BceAlertCallback() handle=" + std::to_string(handle) + ", Alert=" + hexText(packet, length);
  });
  LegacyProcess& process = legacyProcess();
  HWND window = process.alerts.window(client->currentClientId());
  // An alert nobody has a window for is dropped and counts as success.
  if (!window) {
    legacyLog(1, "No clients want this alert.");
    trace.result("ERROR_SUCCESS");
    return;
  }
  char device[20] = {};
  DWORD needed = 0;
  if (client->getStringPrinter(handle, kDeviceKey, device, sizeof device, &needed) != ERROR_SUCCESS) {
    trace.result("BCE_FAIL");
    return;
  }
  // Whatever was written into the buffer, the name ends within its 20 bytes.
  device[sizeof device - 1] = '\0';
  routeAlert(process.alerts, device, handle, packet, length, window, trace);
}

// Turns printer notifications into posted window messages: one kind for a change of state, another
// for the true end of a job. The remaining ids are only traced.
void BceNotificationCallback(DWORD handle, DWORD category, DWORD id, const unsigned char*, DWORD, DWORD) {
  const CallbackBinding binding;
  QmxClient* client = binding.get();
  if (!client) return;
  LegacyTrace trace([&] {
    return "BceNotificationCallback() handle=" + std::to_string(handle) + " category=" + std::to_string(category) +
           " notification=" + std::to_string(id);
  });
  LegacyProcess& process = legacyProcess();
  HWND window = process.alerts.window(client->currentClientId());
  if (!window) {
    trace.result("0, No clients are registered for alerts, so we cannot send notifications.");
    return;
  }
  // Other categories leave nothing but the trace line.
  if (category != kPrinterNotification) return;
  // Indexed by the notification id, so the order must follow the ids. There are nine entries, so
  // kTrueEndOfJob may be at most 8; a greater id takes entry 0.
  static const char* const kNotes[] = {
      " id=unknown",
      " id=PRINTER_PRINTING_AND_OKAY",
      " id=PRINTER_PRINTING_AND_ERROR",
      " id=PRINTER_IDLE_AND_OKAY",
      " id=NOTIFICATION_START_JOB_REQUESTED, not sent to client",
      " id=NOTIFICATION_FIRST_WRITE, not sent to client",
      " id=NOTIFICATION_END_JOB_REQUESTED, not sent to client",
      " id=NOTIFICATION_JOB_CANCELED, not sent to client",
      " id=NOTIFICATION_TRUE_END_OF_JOB",
  };
  trace.note(kNotes[id <= kTrueEndOfJob ? id : 0]);
  const DWORD h = handle16(handle);
  // A negative state means that this notification stands for no printer state.
  if (const int state = printerStateOfNotification(id); state >= 0) {
    trace.note(" Posting message to hwnd=" + windowText(window));
    // The state goes into the high word and the handle into the low one: state 2 with handle 5
    // gives 0x20005.
    postToLiveWindow(window, WM_BCE_PRINTERSTATE, (static_cast<DWORD>(state) << 16) | h, 0);
  } else if (id == kTrueEndOfJob) {
    const DWORD portType = getRealNetType(*client, handle);
    trace.note(" Posting message to hwnd=" + windowText(window));
    // The high word is fixed at 1, so handle 5 gives 0x10005; the port type travels in the last
    // argument.
    postToLiveWindow(window, WM_BCE_TRUEENDOFJOB, 0x10000 | h, static_cast<std::intptr_t>(portType));
  }
}

}  // namespace

extern "C" {

// Opens the printer, registers BceAlertCallback on it, then stores the window and counts the
// capture. After success the printer stays open until BceReleaseAlerts closes it, so each
// successful call needs its own release.
LONG BceCaptureAlerts(DWORD, DWORD handle, const DWORD* mask, HWND window, DWORD) {
  LegacyTrace trace([&] { return withHandle("BceCaptureAlerts() handle=", handle) + ", hwnd=" + windowText(window); });
  LegacyProcess& process = legacyProcess();
  QmxClient* client = process.qmxClient.load();
  if (!client) {
    legacyLog(1, "qmxClient=NULL.");
    trace.result("BCE_FAIL");
    return BCE_FAIL;
  }
  const DWORD h = handle16(handle);
  if (const DWORD result = client->openPrinter(h); result != ERROR_SUCCESS) {
    trace.note(" openPrinter() failed, rc=" + std::to_string(result));
    trace.result("DEVERR_INVHANDLE" + std::to_string(result));
    return DEVERR_INVHANDLE;
  }
  // A missing mask asks for nothing rather than reading through null.
  const DWORD qmxMask = mask ? toQmxAlertMask(*mask) : 0;
  if (const DWORD result = client->registerForAlertsPrinter(h, qmxMask, &BceAlertCallback);
      result != ERROR_SUCCESS) {
    // Undoes the open above: no capture is counted for this call, so no release would close the
    // printer.
    client->closePrinter(h);
    trace.result("BCE_FAIL, errorCode=" + std::to_string(result));
    return BCE_FAIL;
  }
  // Kept under the client id and not under the printer, which is how both callbacks look the
  // window up.
  process.alerts.setWindow(client->currentClientId(), window);
  {
    // The lock covers only the count and is not held during the calls into the client library.
    std::lock_guard guard(process.captureLock);
    ++process.captureCounts[static_cast<WORD>(h)];
  }
  return trace.named(BCE_OKAY);
}

// Undoes one capture. Once the count shows that there was one, failures of the client library are
// only traced and the caller still gets BCE_OKAY.
LONG BceReleaseAlerts(DWORD, DWORD handle, DWORD) {
  LegacyTrace trace([&] { return withHandle("BceReleaseAlerts() handle=", handle); });
  LegacyProcess& process = legacyProcess();
  QmxClient* client = process.qmxClient.load();
  if (!client) {
    legacyLog(1, "BceReleaseAlerts() qmxClient = NULL");
    trace.result("BCE_FAIL");
    return BCE_FAIL;
  }
  const DWORD h = handle16(handle);
  {
    std::lock_guard guard(process.captureLock);
    const auto found = process.captureCounts.find(static_cast<WORD>(h));
    // An entry exists only while its count is above zero. After two captures the first release
    // leaves 1, the second erases the entry, and a third ends here without touching the client
    // library.
    if (found == process.captureCounts.end()) return trace.named(DEVERR_INVHANDLE);
    if (--found->second == 0) process.captureCounts.erase(found);
  }
  if (const DWORD r = client->unregisterForAlertsPrinter(h); r != ERROR_SUCCESS)
    trace.note(" unregisterForAlertsPrinter() failed, errorCode=" + std::to_string(r));
  if (const DWORD r = client->closePrinter(h); r != ERROR_SUCCESS)
    trace.note(" closePrinter() failed, rc=" + std::to_string(r));
  // Also ends what BceSetJobControlMode registered with mode 2. The second close belongs to the
  // open made there, so it is tried only when this unregistration succeeds.
  if (const DWORD r = client->unregisterForNotificationsPrinter(h); r != ERROR_SUCCESS) {
    trace.note(" unregisterForNotificationsPrinter() failed, errorCode=" + std::to_string(r));
  } else if (const DWORD c = client->closePrinter(h); c != ERROR_SUCCESS) {
    trace.note(" 2nd closePrinter() failed, rc=" + std::to_string(c));
  }
  return trace.named(BCE_OKAY);
}

// Mode 2 opens the printer and registers for notifications, mode 1 takes both back, and 128 is
// refused. Any other mode changes nothing and gives BCE_OKAY.
LONG BceSetJobControlMode(DWORD, DWORD handle, DWORD mode, DWORD) {
  LegacyTrace trace([&] { return withHandle("BceSetJobControlMode() handle=", handle); });
  QmxClient* client = legacyProcess().qmxClient.load();
  if (!client) {
    legacyLog(1, "qmxClient=NULL.");
    trace.result("BCE_FAIL");
    return BCE_FAIL;
  }
  const DWORD h = handle16(handle);
  DWORD result = ERROR_SUCCESS;
  if (mode == 128) return trace.named(BCE_FAIL);
  if (mode == 2) {
    if (client->openPrinter(h) != ERROR_SUCCESS) return trace.named(DEVERR_INVHANDLE);
    // The printer stays open, also when the registration fails: the
    // release closes it.
    result = client->registerForNotificationsPrinter(h, 0xFFFFFFFF, &BceNotificationCallback);
  } else if (mode == 1) {
    result = client->unregisterForNotificationsPrinter(h);
    // ERROR_INVALID_FUNCTION has the value 1, so without this mapping the test for 1 below would
    // report DEVERR_INVHANDLE.
    if (result == ERROR_INVALID_FUNCTION) {
      trace.note(" unregisterForNotifications() rc=ERROR_INVALID_FUNCTION,                     mapping to "
                 "ERROR_SUCCESS");
      result = ERROR_SUCCESS;
    }
    // Matches the open of mode 2, and runs whatever the unregistration gave.
    client->closePrinter(h);
  }
  if (result == 1) return trace.named(DEVERR_INVHANDLE);
  if (result == 2) return trace.named(DEVERR_CONNECT);
  return trace.named(BCE_OKAY);
}

LONG BceQueryAlerts(DWORD, DWORD alertId, DWORD, DWORD, unsigned char* buffer, WORD* size) {
  LegacyProcess& process = legacyProcess();
  LegacyTrace trace([&] { return "BceQueryAlerts()  alertId=" + std::to_string(process.alerts.nextAlertId()); });
  const LONG result = process.alerts.query(alertId, buffer, size);
  // Other results reach the caller as query gave them, traced as a buffer that is too small.
  if (result == BCE_OKAY || result == BCE_FAIL) return trace.named(result);
  trace.result("buffer size too small");
  return result;
}

}  // extern "C"
