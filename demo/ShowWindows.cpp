/*
 * Puts one of the driver's windows on the display and keeps it until a person closes it.
 * showWindow picks the road by mode name; except for the uninstaller, which runs as a process of
 * its own, a Device is opened first and its port, ink and error records are handed to the window's
 * library. The utility, job status and alert libraries are driven on a HostDouble's thread, while
 * the preferences run on the caller's. The wait for windows counts those of the one thread that
 * shows them, so library calls that open windows must stay on that thread. The answer is 0 when
 * the window showed, or the uninstaller ended with 0, else 1.
 */
#include "demo/ShowWindows.h"

#include "driver/common/TzDevMode.h"
#include "platform/com/com.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "service/model/settings/PropertyKeys.h"
#include "ui/alerts/AlertTypes.h"
#include "ui/prefs/core/PrefsStart.h"
#include "ui/testing/DeviceHost.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/window/CXKUTabDlg.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace demo {

// The names are repeated in isShowMode and, all but wizard, in showWindow; a new mode goes into
// each of them.
const char* const kShowModes = "prefs|alerts|jobstatus|utility|wizard|postinstall|uninstall";

// Compares whole names, case included. It matters before showWindow, which takes a name it does
// not know for the alignment topic instead of refusing it.
bool isShowMode(const std::string& mode) {
  for (const char* name : {"prefs", "alerts", "jobstatus", "utility", "wizard", "postinstall", "uninstall"})
    if (mode == name) return true;
  return false;
}

namespace {

using platform::user::testing::UiDriver;
using ui::testing::DeviceHost;
using ui::testing::ErrorStatus;
using ui::testing::HostDouble;

// A window stays as long as the person keeps it: the host's calls and the
// waits for its end are bounded by a day, not by the demo's usual bound.
constexpr DWORD kPersonMs = 24u * 60u * 60u * 1000u;
// The preferences watcher spells this bound out in its failure text, so the two change together.
constexpr DWORD kShowsWithinMs = 30000;
// The first three are topics for XKUInit: the modes utility, postinstall and wizard take the same
// path and differ only in this number.
constexpr INT kUtilityHome = 100;
constexpr INT kPostInstall = 416;
constexpr INT kAlignment = 304;
constexpr INT kPrintJob = 1;

using XkuCallback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using XkuOpen = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, XkuCallback);
using JswInit = INT (*)(LPCSTR, LPCSTR, INT, INT, INT, INT, INT, INKINFO*, INT, INT, void (*)(INT));
using JswUpdate = void (*)(INT, INT, INT, INT, INT, INKINFO*);
using PswDisplay = INT (*)(LPCSTR, BYTE*, DWORD, PORTINFO*, INKINFO*, PSWCALLBACK);
using NoArguments = INT (*)();
using VoidFunction = void (*)();

// What the host knows of the device, read through the client library.
struct Device {
  DeviceHost host{0, ""};
  PORTINFO port{};
  // The libraries get the addresses of port and ink, not copies made here, so the Device must
  // outlive every window opened with it. A later read() changes the same ink record the library
  // was pointed to.
  INKINFO ink{};
  ErrorStatus errors{};
  // Zero counts as no alert: alertWindows then shows nothing for it at the start.
  WORD alert = 0;
  // The utility window's state of the device (0: not known).
  std::int32_t state = 0;

  // Finds the printer, fills the fixed parts of the port and ink records and takes a first
  // reading. Only a printer that is not found makes it fail; a device that does not answer the
  // queries in read() still opens, with its state unknown.
  bool open() {
    if (const DWORD error = host.findPrinter()) {
      std::printf("FAILED     no printer of the device through the client library (error %lu)\n",
                  static_cast<unsigned long>(error));
      return false;
    }
    port.iPortType = 3;
    DWORD needed = 0;
    host.client().getStringPrinter(host.printer(), PropertyKey::SerialNumber, port.SerialNumber,
                                   sizeof port.SerialNumber, &needed);
    // Ends the text inside the array whatever the query stored, since read() prints it with %s.
    port.SerialNumber[sizeof port.SerialNumber - 1] = '\0';
    ink.InkStyle = 2;
    ink.iLogCartID1 = 80;
    ink.iLogCartID2 = 48;
    read();
    return true;
  }

  // The state now; what the device does not answer stays unknown (-1 for
  // a level) and is said.
  void read() {
    // The record is reused for each reading, so the levels are reset first; otherwise an
    // unanswered query could pass the previous levels off as current.
    ink.InkPercent1 = ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = -1;
    const DWORD inkError = host.inkLevels(ink);
    errors = {};
    const DWORD statusError = host.errorStatus(errors);
    // Both queries must succeed for a known state: with the error status read but the ink levels
    // missing, the state is still 0.
    state = inkError || statusError ? 0 : ui::testing::printerStateOf(errors);
    const DWORD alertError = host.alertCode(alert);
    std::printf("device     printer 0x%04lX serial %s: ", static_cast<unsigned long>(host.printer()), port.SerialNumber);
    if (inkError)
      std::printf("no ink levels (error %lu); ", static_cast<unsigned long>(inkError));
    else
      std::printf("ink black %ld%% cyan %ld%% magenta %ld%% yellow %ld%%; ", static_cast<long>(ink.InkPercent1),
                  static_cast<long>(ink.InkPercent2), static_cast<long>(ink.InkPercent3),
                  static_cast<long>(ink.InkPercent4));
    if (statusError)
      std::printf("no error status (error %lu); ", static_cast<unsigned long>(statusError));
    else
      std::printf("error status %02X %02X %02X %02X %02X %02X; ", errors[0], errors[1], errors[2], errors[3], errors[4],
                  errors[5]);
    if (alertError)
      std::printf("no status cache (error %lu)\n", static_cast<unsigned long>(alertError));
    else
      std::printf("last alert %04X\n", alert);
    // Output to a pipe or file is buffered, and the window may stay open for hours; the flush
    // makes the line appear now.
    std::fflush(stdout);
  }

  // Looks at the bytes of the last read() and does not ask the device again.
  bool anyError() const {
    for (BYTE b : errors)
      if (b) return true;
    return false;
  }
};

// Visible top-level windows of one thread.
int visibleWindowsOf(DWORD thread) {
  int count = 0;
  // The callback has to be a plain function, so the lambda captures nothing and gets the counter's
  // address through the LPARAM. Its TRUE keeps the enumeration going to the last window.
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM counted) {
        // A window with a parent is left out.
        if (IsWindowVisible(window) && !GetParent(window)) ++*reinterpret_cast<int*>(counted);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

// Waits (bounded) until the host's thread shows a window, then until the
// person has closed every window it shows.
bool shownAndClosed(DWORD thread, DWORD showsWithin = kShowsWithinMs) {
  // Before the first window the count is zero too, so waiting only for zero would end at once.
  // This first wait tells "not yet shown" from "closed".
  if (!UiDriver(showsWithin).waitUntil([&] { return visibleWindowsOf(thread) > 0; })) {
    std::printf("FAILED     no window showed within %lu ms\n", static_cast<unsigned long>(showsWithin));
    return false;
  }
  std::printf("shown      on the display; close it to end\n");
  std::fflush(stdout);
  // The result is not looked at: the function's true means that a window showed, even if the day
  // runs out with it still open.
  UiDriver(kPersonMs).waitUntil([&] { return visibleWindowsOf(thread) == 0; });
  return true;
}

// Opens the utility library at the given topic. The session calls and the status action are set on
// the host before XKUInit, so they are in place for whatever the library asks while it opens.
int utilityWindow(Device& device, const char* printer, INT topic) {
  HostDouble host("pnqtxku.dll", "XKUFilterDllMsg", kPersonMs);
  if (!host.loaded()) {
    std::printf("FAILED     the utility library pnqtxku did not load\n");
    return 1;
  }
  device.host.serve(host, {CBOpenSession, CBCloseSession, CBSendFile});
  // Each status the library asks for is the device's as it stands then.
  host.setAction(CBGetStatus, [&](void*, std::int32_t, std::int32_t) {
    // Reading first refreshes device.state and device.ink, which the next line pushes.
    device.read();
    host.pushStatus({device.state, 0, 0, device.ink, {}});
    return 1;
  });
  // These records stay in this frame until after XKUTerminateNow, because status carries their
  // addresses into the library.
  ALIGNINFO align{};
  STATUSERROR error{};
  STATUSINFO status{};
  status.iStatus = device.state;
  status.lpInk = &device.ink;
  status.lpAlign = &align;
  status.lpStatusError = &error;
  host.pushStatus({device.state, 0, 0, device.ink, {}});
  const int opened =
      host.onHostThread([&] { return host.entry<XkuOpen>("XKUInit")(printer, topic, &status, &device.port, &HostDouble::callback); });
  // With XKUInit refused there is no wait for a window; the termination and the closing of the
  // session below still run.
  const bool ok = opened == 1 && shownAndClosed(host.threadId());
  if (opened != 1) std::printf("FAILED     XKUInit answered %d\n", opened);
  host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  device.host.closeSession();
  return ok ? 0 : 1;
}

// The newest job of the printer that has not ended, 0 when none.
DWORD pendingJob(const char* printer, std::string& document, DWORD& pages) {
  // Asks the spooler for up to 64 jobs and keeps the one with the highest id. document and pages
  // are written only when a job is found, so the caller's defaults stand for an empty queue or a
  // printer that does not open.
  HANDLE handle = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer), &handle, nullptr)) return 0;
  DWORD needed = 0, count = 0;
  // The first call has no buffer and only learns the size. If the second one fails, for instance
  // because the queue has grown in between, the answer is 0 as for no job.
  EnumJobsA(handle, 0, 64, 1, nullptr, 0, &needed, &count);
  // The extra byte keeps the buffer from being empty when no size is needed.
  std::vector<BYTE> buffer(needed + 1);
  DWORD job = 0;
  if (EnumJobsA(handle, 0, 64, 1, buffer.data(), needed, &needed, &count)) {
    const auto* jobs = reinterpret_cast<const JOB_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      // Ids are compared rather than positions, so the order of the list does not matter: ids 7,
      // 9, 8 give 9.
      if (jobs[i].JobId <= job) continue;
      job = jobs[i].JobId;
      document = jobs[i].pDocument ? jobs[i].pDocument : "";
      pages = jobs[i].TotalPages;
    }
  }
  ClosePrinter(handle);
  return job;
}

// Shows the progress window for the newest job, or for a one-page stand-by text when there is
// none, and updates it from a second thread while this one waits for the person.
int jobStatusWindow(Device& device, const char* printer) {
  HostDouble host("pnqtjsw.dll", "JSWFilterDllMsg", kPersonMs);
  if (!host.loaded()) {
    std::printf("FAILED     the job status library pnqtjsw did not load\n");
    return 1;
  }
  std::string document = "Demo page";
  DWORD pages = 0;
  const DWORD job = pendingJob(printer, document, pages);
  // The window gets at least one page as its total. The follower keeps using pages itself, where 0
  // means there is nothing to follow.
  const INT total = static_cast<INT>(pages > 0 ? pages : 1);
  if (job)
    std::printf("job        %lu \"%s\", %ld pages\n", static_cast<unsigned long>(job), document.c_str(),
                static_cast<long>(total));
  else
    std::printf("job        none is printing (print one with pnqtprint, then show the window again)\n");
  const int opened = host.onHostThread([&] {
    return host.entry<JswInit>("JSWInit")(printer, document.c_str(), kPrintJob, 1, total, 1, 1, &device.ink, 1, 0,
                                          &HostDouble::callbackWithCode);
  });
  if (opened != 1) {
    std::printf("FAILED     JSWInit answered %d\n", opened);
    return 1;
  }
  // The window follows the job's pages as the spooler counts them printed.
  std::jthread follower([&](std::stop_token stop) {
    DWORD reported = 0;
    // Without a job, or with a page count of 0, the loop never starts, which also keeps the
    // division by pages below from meeting a zero.
    while (job && !stop.stop_requested() && reported < pages) {
      DWORD printed = 0;
      const bool more = platform::spooler::waitForJobPages(job, reported + 1, 1000, printed);
      // Only an advance is passed on. With 4 pages and 3 printed, the window gets page 3 and 3 *
      // 100 / 4 = 75 percent.
      if (printed > reported) {
        reported = printed;
        const INT percent = static_cast<INT>(reported * 100 / pages);
        host.onHostThread([&] {
          host.entry<JswUpdate>("JSWUpdateInfo")(static_cast<INT>(reported), 1, percent, 0, 0, &device.ink);
          return 0;
        });
      }
      DWORD status = 0;
      // Leaves the loop when a job ends with fewer pages printed than it announced; reported would
      // never reach pages then.
      if (!more && platform::spooler::waitForJobEnd(job, 0, status)) break;
    }
  });
  const bool ok = shownAndClosed(host.threadId());
  // The follower is stopped and joined before JSWTerminate, so no JSWUpdateInfo can reach the
  // library after its end.
  follower.request_stop();
  follower.join();
  host.onHostThread([&] {
    host.entry<VoidFunction>("JSWTerminate")();
    return 0;
  });
  return ok ? 0 : 1;
}

// The status host's part for the alerts: every alert of the device and its
// error status go to the alert library, and its re-query is answered with
// the device's error status as it stands then.
struct AlertHost {
  HostDouble& host;
  Device& device;
  std::string printer;
};
// onAlert uses no context argument, so it finds its host here. The pointer leads into
// alertWindows' frame and is set only while that frame lives.
std::atomic<AlertHost*> alertHost{nullptr};
// Held for the reading alone, never across a library call: a modal window keeps onAlert waiting
// while its re-query takes this lock on the host's thread, and holding it there would block both.
std::mutex alertLock;
// Where a status alert carries its two-byte code.
constexpr std::size_t kAlertCodeAt = 22;

// An all-zero status opens no window. The bytes come by value because the call can last as long as
// the window, while device.errors may be read anew meanwhile.
void showErrorStatus(AlertHost& alerts, ErrorStatus bytes) {
  bool any = false;
  for (BYTE b : bytes) any = any || b != 0;
  if (!any) return;
  alerts.host.onHostThread([&] {
    return alerts.host.entry<PswDisplay>("PSWDisplayOtherError")(alerts.printer.c_str(), bytes.data(),
                                                                static_cast<DWORD>(bytes.size()), &alerts.device.port,
                                                                &alerts.device.ink, &HostDouble::alertCallback);
  });
}

// The library gets the code high byte first, the order onAlert reads it in: 0x1234 goes out as 12
// 34.
void showAlert(AlertHost& alerts, WORD code) {
  BYTE bytes[2] = {static_cast<BYTE>(code >> 8), static_cast<BYTE>(code)};
  alerts.host.onHostThread([&] {
    return alerts.host.entry<PswDisplay>("PSWDisplayAlert")(alerts.printer.c_str(), bytes, 2, &alerts.device.port,
                                                           &alerts.device.ink, &HostDouble::alertCallback);
  });
}

// The device's error status read now (under the lock: the client's
// callback thread and the host's thread both read it).
ErrorStatus freshErrors(Device& device) {
  // The copy to return is made before the lock is released, so the caller never sees a
  // half-renewed status.
  std::lock_guard lock(alertLock);
  device.read();
  return device.errors;
}

// The client library's alert callback (its own thread). A modal window
// holds it until the person answers, as it holds the status host.
void onAlert(DWORD, const unsigned char* bytes, DWORD length, DWORD) {
  // The pointer is loaded once and used throughout; an alert that finds it null is dropped.
  AlertHost* alerts = alertHost;
  if (!alerts) return;
  // The code takes bytes 22 and 23, so at least 24 are needed. A shorter alert shows no code but
  // still leads to the error status below.
  if (length >= kAlertCodeAt + 2) {
    const WORD code = static_cast<WORD>((bytes[kAlertCodeAt] << 8) | bytes[kAlertCodeAt + 1]);
    std::printf("alert      %04X from the device\n", code);
    std::fflush(stdout);
    showAlert(*alerts, code);
  }
  showErrorStatus(*alerts, freshErrors(alerts->device));
}

// Shows what the device reports now and then whatever it sends, until the windows are closed. The
// query action is set before any window can ask for it.
int alertWindows(Device& device, const char* printer) {
  HostDouble host("pnqtpsw.dll", "PSWFilterDllMsg", kPersonMs);
  if (!host.loaded()) {
    std::printf("FAILED     the alert library pnqtpsw did not load\n");
    return 1;
  }
  host.setAction(alerts::kCallbackQueryError, [&](void* buffer, std::int32_t size, std::int32_t) {
    const ErrorStatus now = freshErrors(device);
    // Copies no more than the caller's size, and tests for a positive size first, since a negative
    // one would turn huge in the cast.
    if (buffer && size > 0)
      std::memcpy(buffer, now.data(), std::min<std::size_t>(now.size(), static_cast<std::size_t>(size)));
    return 1;
  });
  AlertHost alerts{host, device, printer};
  if (const DWORD error = device.host.openSession()) {
    std::printf("FAILED     the printer did not open (error %lu)\n", static_cast<unsigned long>(error));
    return 1;
  }
  // Set before registering, so that the very first alert already finds its host.
  alertHost = &alerts;
  const DWORD registered = device.host.client().registerForAlertsPrinter(device.host.printer(), 0xFFFFFFFF, &onAlert);
  if (registered)
    std::printf("FAILED     no alerts from the device (error %lu)\n", static_cast<unsigned long>(registered));
  bool ok = registered == 0;
  if (ok) {
    // What the device reports already shows at once; a modal window runs
    // on the host's thread while this one waits for its end.
    const WORD alert = device.alert;
    // Copied here, because an alert arriving from now on may renew device.errors on the client's
    // thread.
    const ErrorStatus errors = device.errors;
    // Its destructor joins at the end of this block, so both opening windows are answered before
    // the alerts are unregistered and the library is terminated.
    std::jthread first([&alerts, alert, errors] {
      if (alert) showAlert(alerts, alert);
      showErrorStatus(alerts, errors);
    });
    if (!device.alert && !device.anyError()) {
      std::printf("alerts     the device reports nothing: waiting for its alerts (Ctrl-C ends)\n");
      std::fflush(stdout);
    }
    // With something to report a window is due within 30 seconds; otherwise the first one depends
    // on the device's next alert, and the wait is a day.
    ok = shownAndClosed(host.threadId(), device.alert || device.anyError() ? kShowsWithinMs : kPersonMs);
  }
  // Teardown runs against the setup: first no more alerts, then no host for them, then the
  // library's end, and the session last.
  if (registered == 0) device.host.client().unregisterForAlertsPrinter(device.host.printer());
  alertHost = nullptr;
  host.onHostThread([&] { return host.entry<NoArguments>("PSWTerminate")(); });
  device.host.closeSession();
  return ok ? 0 : 1;
}

// Calls the library directly on this thread, without a HostDouble, and looks up its four entries
// before using the first.
int preferencesWindow(Device& device, const char* printer) {
  HMODULE library = LoadLibraryA("pnqtprp.dll");
  auto find = [&](const char* name) { return reinterpret_cast<void (*)()>(GetProcAddress(library, name)); };
  if (!library || !find("PPInit") || !find("PPStart") || !find("PPDefaultGenDevMode") || !find("PPTerminate")) {
    std::printf("FAILED     the preferences library pnqtprp did not load\n");
    return 1;
  }
  reinterpret_cast<void (*)()>(find("PPInit"))();
  TZDEVMODE record{};
  reinterpret_cast<void (*)(TZDEVMODE*)>(find("PPDefaultGenDevMode"))(&record);
  // Set after PPDefaultGenDevMode, which is given the whole record to fill. A longer name is cut
  // to leave the last byte alone.
  std::strncpy(record.dmPrinterFriendlyName, printer, sizeof record.dmPrinterFriendlyName - 1);
  const PPDriverContext context{0, 0, 1};
  // Taken here because inside the watcher the same call would name the watcher's thread, which has
  // no windows.
  const DWORD thread = GetCurrentThreadId();
  // PPStart runs the window to its end on this thread; another watches it show.
  bool shown = false;
  std::thread watcher([&] {
    shown = UiDriver(kShowsWithinMs).waitUntil([&] { return visibleWindowsOf(thread) > 0; });
    std::printf(shown ? "shown      on the display; close it to end\n"
                      : "FAILED     no window showed within 30000 ms\n");
    std::fflush(stdout);
  });
  reinterpret_cast<void (*)(TZDEVMODE*, const PPDriverContext*, PORTINFO*, INKINFO*)>(find("PPStart"))(
      &record, &context, &device.port, &device.ink);
  // The join comes before shown is read. If PPStart returns without having shown a window, it
  // lasts until the watcher's 30 seconds are over.
  watcher.join();
  std::printf("prefs      closed (%s)\n", record.dmReturnState == kReturnAccepted ? "accepted" : "cancelled");
  reinterpret_cast<void (*)()>(find("PPTerminate"))();
  FreeLibrary(library);
  return shown ? 0 : 1;
}

// The driver's uninstaller shows its messages and dialogs, changing
// nothing.
int uninstallerWindows() {
  // CreateProcessA takes the command line as a writable buffer, so it is a string of its own and
  // not a literal.
  std::string line = "pnqtun5c dialogs";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("FAILED     pnqtun5c did not start (error %lu)\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  std::printf("shown      the uninstaller's messages and dialogs, one after the other; it changes nothing\n");
  std::fflush(stdout);
  // Starts as a failure, so an exit code that cannot be read does not count as success.
  DWORD code = 1;
  WaitForSingleObject(process.hProcess, kPersonMs);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code == 0 ? 0 : 1;
}

}  // namespace

// The uninstaller comes first because it needs no printer; the other modes end with 1 when the
// device does not open. The last line serves wizard, and any name not matched above it.
int showWindow(const std::string& mode, const char* printer) {
  if (mode == "uninstall") return uninstallerWindows();
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  Device device;
  if (!device.open()) return 1;
  if (mode == "alerts") return alertWindows(device, printer);
  if (mode == "jobstatus") return jobStatusWindow(device, printer);
  if (mode == "prefs") return preferencesWindow(device, printer);
  if (mode == "utility") return utilityWindow(device, printer, kUtilityHome);
  if (mode == "postinstall") return utilityWindow(device, printer, kPostInstall);
  return utilityWindow(device, printer, kAlignment);
}

}  // namespace demo
