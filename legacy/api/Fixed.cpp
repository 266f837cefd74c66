// The exports that complete the legacy interface: forwarders named after
// another export with "LM" appended, exports of the old interface that are
// not supported (BCE_FAIL), and exports with a fixed answer.
#include "legacy/api/LegacyLibrary.h"
#include "legacy/core/LegacyTrace.h"

#include <type_traits>

using namespace legacy;

namespace {

// Traces the call under the forwarder's own name, then calls the target, which may add a trace
// under its name. Params come from the target's signature and Args from the values passed, so the
// two lists are deduced separately and the usual conversions apply at the call.
template <class R, class... Params, class... Args>
R forwardTo(const char* name, R (*target)(Params...), Args... args) {
  LegacyTrace trace([&] { return std::string(name); });
  // A void target has no result to store or trace, so this branch must be chosen at compile time;
  // the other one would not compile for it.
  if constexpr (std::is_void_v<R>) {
    target(args...);
  } else {
    // Only the traced value is converted to LONG; the caller gets the target's own type back.
    const R result = target(args...);
    trace.result(static_cast<LONG>(result));
    return result;
  }
}

// The common body of the unsupported exports: it leaves a trace line with the export's name, so a
// log shows which of them a program still calls.
LONG unsupported(const char* name) {
  LegacyTrace trace([&] { return std::string(name); });
  trace.result("BCE_FAIL (unsupported)");
  return BCE_FAIL;
}

}  // namespace

extern "C" {

// Not supported: the arguments are ignored.
LONG BceCaptureAlertsEx(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceCaptureAlertsEx"); }
// Nothing is read or written through the arguments here or in the exports that follow, so a
// caller's buffers and sizes keep their contents.
LONG BceDeviceIoControl(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceDeviceIoControl"); }
// Fails, unlike BceEnumPrinters and BceEnumSpecific below, which answer 0.
LONG BceEnumJobs(DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceEnumJobs"); }
LONG BceEnumQueues(DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceEnumQueues"); }
// Does not share the answer of BceEnumSpecific: this one gives BCE_FAIL, that one 0.
LONG BceEnumSpecificEx(DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceEnumSpecificEx"); }
LONG BceExchangeNetInfo(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceExchangeNetInfo"); }
LONG BceGetConnectionNames(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceGetConnectionNames"); }
LONG BceGetDeviceIDString(DWORD, DWORD, DWORD, DWORD) { return unsupported("BceGetDeviceIDString"); }
LONG BceGetDeviceIDStringEx(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceGetDeviceIDStringEx"); }
LONG BceGetJobAlertInfo(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceGetJobAlertInfo"); }
LONG BceGetNetInfo(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceGetNetInfo"); }
LONG BceGetNets(DWORD) { return unsupported("BceGetNets"); }
// Reading and setting the polling interval both fail, so no interval is kept between the two
// calls.
LONG BceGetPollingInterval(DWORD, DWORD, DWORD, DWORD) { return unsupported("BceGetPollingInterval"); }
LONG BceGetPrinterAddr(DWORD, DWORD, DWORD) { return unsupported("BceGetPrinterAddr"); }
LONG BceGetPrinterAddrEx(DWORD, DWORD, DWORD, DWORD) { return unsupported("BceGetPrinterAddrEx"); }
LONG BceGetPrinterName(DWORD, DWORD, DWORD, DWORD) { return unsupported("BceGetPrinterName"); }
LONG BceGetPrtInfo(DWORD, DWORD, DWORD) { return unsupported("BceGetPrtInfo"); }
LONG BceGetQueueUpdate(DWORD, DWORD, DWORD) { return unsupported("BceGetQueueUpdate"); }
// No version number is given, here or in the two exports after it; the result is only the failure
// code.
LONG BceGetVersion(DWORD) { return unsupported("BceGetVersion"); }
LONG BceGetVersionEx(DWORD) { return unsupported("BceGetVersionEx"); }
LONG BceGetVersionInfoEx(DWORD, DWORD) { return unsupported("BceGetVersionInfoEx"); }
// No rights are looked up: the answer is the same for every user.
LONG BceIsUserAdmin(DWORD) { return unsupported("BceIsUserAdmin"); }
LONG BceMonitorPrinter(DWORD, DWORD, DWORD, DWORD) { return unsupported("BceMonitorPrinter"); }
LONG BceMoveJob(DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceMoveJob"); }
LONG BcePing(DWORD) { return unsupported("BcePing"); }
LONG BceQueryPortType(DWORD, DWORD, DWORD) { return unsupported("BceQueryPortType"); }
LONG BceQueryPrintBuffer(DWORD, DWORD, DWORD) { return unsupported("BceQueryPrintBuffer"); }
// Registers nothing, so no notification follows from this call.
LONG BceReceiveShutdownNotification(DWORD, DWORD) { return unsupported("BceReceiveShutdownNotification"); }
LONG BceReleaseJobs(DWORD, DWORD, DWORD) { return unsupported("BceReleaseJobs"); }
LONG BceReleasePort(DWORD, DWORD) { return unsupported("BceReleasePort"); }
LONG BceReleaseQueues(DWORD, DWORD, DWORD) { return unsupported("BceReleaseQueues"); }
// BceStoreData fails too, so there is no stored data that this could give back.
LONG BceRetrieveData(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceRetrieveData"); }
LONG BceSetJobStatus(DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceSetJobStatus"); }
LONG BceSetNetInfo(DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceSetNetInfo"); }
LONG BceSetPollingInterval(DWORD, DWORD, DWORD, DWORD) { return unsupported("BceSetPollingInterval"); }
LONG BceSetQueueStatus(DWORD, DWORD, DWORD, DWORD) { return unsupported("BceSetQueueStatus"); }
// Neither this nor BceStopTrace switches the library's own trace; the call itself is traced like
// the others.
LONG BceStartTrace(DWORD, DWORD) { return unsupported("BceStartTrace"); }
LONG BceStopTrace(void) { return unsupported("BceStopTrace"); }
LONG BceStoreData(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) { return unsupported("BceStoreData"); }
LONG BceWriteUNI(DWORD, DWORD, DWORD) { return unsupported("BceWriteUNI"); }

// Fixed answers.
LONG BceEnumPrinters(DWORD, DWORD, DWORD) { return 0; }
// Leaves no trace line itself, and neither does BceEnumPrinters; a call through the LM name is
// traced by the forwarder.
LONG BceEnumSpecific(DWORD, DWORD, DWORD, DWORD) { return 0; }

// Flushes nothing: the call is traced and reported as done.
LONG BceFlushMWOBuffer(DWORD, DWORD) {
  LegacyTrace trace([] { return std::string("BceFlushMWOBuffer"); });
  return trace.named(BCE_OKAY);
}

// The install engine's uninstall step fails on anything but 0.
LONG BceUninstallQMX(DWORD, DWORD, DWORD) {
  // Nothing is removed here; the fixed success lets the uninstall go on.
  LegacyTrace trace([] { return std::string("BceUninstallQMX"); });
  return trace.named(BCE_OKAY);
}

// Starts no server. The answer is a truth value, 1 for yes, and not one of the BCE codes that the
// neighbouring exports return.
LONG BceStartRpcServer(DWORD) {
  LegacyTrace trace([] { return std::string("BceStartRpcServer"); });
  trace.result("TRUE");
  return 1;
}

// Does nothing and leaves no trace; it is there so that callers find the name.
void BcePrepareTzmoForUninstall() {}

// The handle is only traced and the other arguments are ignored, so the end-of-job mode cannot be
// changed through this call.
LONG BceSetEndOfJobMode(DWORD, DWORD handle, DWORD, DWORD, DWORD) {
  LegacyTrace trace([&] { return "BceSetEndOfJobMode() handle=" + std::to_string(handle16(handle)); });
  trace.result(0);
  return 0;
}

// Reports success for any mode and any handle, without asking the client library whether the
// printer exists.
LONG BceSetJobCancelMode(DWORD, DWORD handle, DWORD) {
  LegacyTrace trace([&] { return "BceSetJobCancelMode() handle=" + std::to_string(handle16(handle)); });
  return trace.named(BCE_OKAY);
}

// The name is neither read nor kept, so a null pointer makes no difference. The line appears only
// when log level 8 is enabled.
void BceSetClientName(const char*) {
  if (legacyLogEnabled(8)) legacyLog(8, "BceSetClientName was called");
}

// Forwarders.
LONG BceCaptureAlertsLM(DWORD a, DWORD b, const DWORD* c, HWND d, DWORD e) { return forwardTo("BceCaptureAlertsLM", &BceCaptureAlerts, a, b, c, d, e); }
// The target is one of the unsupported exports, so the log gets two lines, one for each name, and
// the caller gets BCE_FAIL. The same holds for the other forwarders to unsupported exports below.
LONG BceCaptureAlertsExLM(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f) { return forwardTo("BceCaptureAlertsExLM", &BceCaptureAlertsEx, a, b, c, d, e, f); }
LONG BceCloseLM(DWORD a, DWORD b) { return forwardTo("BceCloseLM", &BceClose, a, b); }
LONG BceDeviceIoControlLM(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD g, DWORD h) { return forwardTo("BceDeviceIoControlLM", &BceDeviceIoControl, a, b, c, d, e, f, g, h); }
LONG BceEndDocLM(DWORD a, DWORD b) { return forwardTo("BceEndDocLM", &BceEndDoc, a, b); }
// The caller's function pointer is handed on as it is, so the target works with it directly and
// not through a wrapper.
LONG BceEnumByUNCLM(DWORD a, DWORD b, const char* c, BceEnumPortCallback d) { return forwardTo("BceEnumByUNCLM", &BceEnumByUNC, a, b, c, d); }
// The target leaves no trace, so the forwarder's line with result 0 is the only sign of the call.
LONG BceEnumPrintersLM(DWORD a, DWORD b, DWORD c) { return forwardTo("BceEnumPrintersLM", &BceEnumPrinters, a, b, c); }
LONG BceEnumSpecificLM(DWORD a, DWORD b, DWORD c, DWORD d) { return forwardTo("BceEnumSpecificLM", &BceEnumSpecific, a, b, c, d); }
LONG BceEnumSpecificExLM(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e) { return forwardTo("BceEnumSpecificExLM", &BceEnumSpecificEx, a, b, c, d, e); }
LONG BceEnumSpecificPortLM(DWORD a, DWORD b, const char* c, BceEnumPortCallback d) { return forwardTo("BceEnumSpecificPortLM", &BceEnumSpecificPort, a, b, c, d); }
LONG BceExchangeNetInfoLM(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f, DWORD g, DWORD h) { return forwardTo("BceExchangeNetInfoLM", &BceExchangeNetInfo, a, b, c, d, e, f, g, h); }
LONG BceGetConnectionNamesLM(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f) { return forwardTo("BceGetConnectionNamesLM", &BceGetConnectionNames, a, b, c, d, e, f); }
LONG BceGetDeviceIDStringLM(DWORD a, DWORD b, DWORD c, DWORD d) { return forwardTo("BceGetDeviceIDStringLM", &BceGetDeviceIDString, a, b, c, d); }
LONG BceGetDeviceIDStringExLM(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f) { return forwardTo("BceGetDeviceIDStringExLM", &BceGetDeviceIDStringEx, a, b, c, d, e, f); }
LONG BceGetNetInfoLM(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f) { return forwardTo("BceGetNetInfoLM", &BceGetNetInfo, a, b, c, d, e, f); }
LONG BceGetNetsLM(DWORD a) { return forwardTo("BceGetNetsLM", &BceGetNets, a); }
LONG BceGetPrinterAddrLM(DWORD a, DWORD b, DWORD c) { return forwardTo("BceGetPrinterAddrLM", &BceGetPrinterAddr, a, b, c); }
LONG BceGetPrinterAddrExLM(DWORD a, DWORD b, DWORD c, DWORD d) { return forwardTo("BceGetPrinterAddrExLM", &BceGetPrinterAddrEx, a, b, c, d); }
// The pointers go on unchanged, so whatever the target writes through them reaches the caller's
// own variables.
LONG BceWriteLM(DWORD a, DWORD b, DWORD c, const unsigned char* d, DWORD* e, DWORD f) { return forwardTo("BceWriteLM", &BceWrite, a, b, c, d, e, f); }
LONG BceGetPrinterNameLM(DWORD a, DWORD b, DWORD c, DWORD d) { return forwardTo("BceGetPrinterNameLM", &BceGetPrinterName, a, b, c, d); }
LONG BceGetPrtInfoLM(DWORD a, DWORD b, DWORD c) { return forwardTo("BceGetPrtInfoLM", &BceGetPrtInfo, a, b, c); }
LONG BceGetVersionLM(DWORD a) { return forwardTo("BceGetVersionLM", &BceGetVersion, a); }
LONG BceGetVersionExLM(DWORD a) { return forwardTo("BceGetVersionExLM", &BceGetVersionEx, a); }
LONG BceGetVersionInfoExLM(DWORD a, DWORD b) { return forwardTo("BceGetVersionInfoExLM", &BceGetVersionInfoEx, a, b); }
LONG BceMonitorPrinterLM(DWORD a, DWORD b, DWORD c, DWORD d) { return forwardTo("BceMonitorPrinterLM", &BceMonitorPrinter, a, b, c, d); }
LONG BceOpenLM(DWORD a, DWORD b, DWORD c) { return forwardTo("BceOpenLM", &BceOpen, a, b, c); }
// Results of the target other than BCE_OKAY and BCE_FAIL also come back unchanged, but here they
// are traced by their number.
LONG BceQueryAlertsLM(DWORD a, DWORD b, DWORD c, DWORD d, unsigned char* e, WORD* f) { return forwardTo("BceQueryAlertsLM", &BceQueryAlerts, a, b, c, d, e, f); }
LONG BceReceiveShutdownNotificationLM(DWORD a, DWORD b) { return forwardTo("BceReceiveShutdownNotificationLM", &BceReceiveShutdownNotification, a, b); }
// The one forwarder that returns a WORD: the value is widened for the trace and returned in its
// own type.
WORD BceRegisterAppLM(DWORD a) { return forwardTo("BceRegisterAppLM", &BceRegisterApp, a); }
// Works on the same capture counts as the plain name, so a capture made through either name can be
// released through either.
LONG BceReleaseAlertsLM(DWORD a, DWORD b, DWORD c) { return forwardTo("BceReleaseAlertsLM", &BceReleaseAlerts, a, b, c); }
LONG BceReleasePortLM(DWORD a, DWORD b) { return forwardTo("BceReleasePortLM", &BceReleasePort, a, b); }
// A null reply or size needs no check here, since the target then uses a buffer of its own.
LONG BceSendBidiLM(DWORD a, DWORD b, DWORD c, DWORD d, unsigned char* e, DWORD* f, const unsigned char* g, DWORD h) { return forwardTo("BceSendBidiLM", &BceSendBidi, a, b, c, d, e, f, g, h); }
LONG BceSetNetInfoLM(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e) { return forwardTo("BceSetNetInfoLM", &BceSetNetInfo, a, b, c, d, e); }
LONG BceStartDocLM(DWORD a, DWORD b, const char* c) { return forwardTo("BceStartDocLM", &BceStartDoc, a, b, c); }
LONG BceStartTraceLM(DWORD a, DWORD b) { return forwardTo("BceStartTraceLM", &BceStartTrace, a, b); }
// With no arguments both parameter packs are empty and the target is called with none.
LONG BceStopTraceLM(void) { return forwardTo("BceStopTraceLM", &BceStopTrace); }
// Takes the void branch of forwardTo, so its trace carries no result.
void BceUnregisterAppLM(DWORD a) { forwardTo("BceUnregisterAppLM", &BceUnregisterApp, a); }

}  // extern "C"
