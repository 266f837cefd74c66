// Opening printers and running print jobs through the binding.
#include "legacy/api/LegacyLibrary.h"
#include "legacy/core/LegacyTrace.h"

using namespace legacy;

namespace {

// The binding, or null after logging the unregistered caller's line.
QmxClient* boundClient(LegacyTrace& trace, const char* line = "qmxClient=NULL.") {
  QmxClient* client = legacyProcess().qmxClient.load();
  if (!client) {
    legacyLog(1, line);
    trace.result("BCE_FAIL");
  }
  return client;
}

std::string withHandle(const char* name, DWORD handle) { return name + std::to_string(handle16(handle)); }

}  // namespace

extern "C" {

LONG BceOpen(DWORD, DWORD handle, DWORD) {
  LegacyTrace trace([&] { return withHandle("BceOpen() handle=", handle); });
  QmxClient* client = boundClient(trace);
  if (!client) return BCE_FAIL;
  return trace.named(jobResult(client->openPrinter(handle16(handle))));
}

LONG BceClose(DWORD, DWORD handle) {
  LegacyTrace trace([&] { return withHandle("BceClose() handle=", handle); });
  QmxClient* client = boundClient(trace);
  if (!client) return BCE_FAIL;
  const DWORD result = client->closePrinter(handle16(handle));
  return trace.named(result == ERROR_SUCCESS ? BCE_OKAY : result == ERROR_INVALID_FUNCTION ? DEVERR_INVHANDLE
                                                                                            : BCE_FAIL);
}

LONG BceStartDoc(DWORD handle, DWORD portType, const char* documentName) {
  LegacyTrace trace([&] { return withHandle("BceStartDoc()  handle=", handle); });
  QmxClient* client = boundClient(trace);
  if (!client) return BCE_FAIL;
  const DWORD h = handle16(handle);
  if (!isHandleOfPortType(portType, h)) return trace.named(DEVERR_PROTOCOL);
  legacyProcess().totalByteCount = 0;
  return trace.named(jobResult(client->startJobPrinter(h, 0, "", "", documentName ? documentName : "", "")));
}

LONG BceWrite(DWORD, DWORD handle, DWORD portType, const unsigned char* data, DWORD* count, DWORD) {
  const DWORD requested = count ? *count : 0;
  const DWORD total = legacyProcess().totalByteCount += requested;
  const DWORD h = handle16(handle);
  LegacyTrace trace([&] {
    return "BceWrite() handle=" + std::to_string(h) + " byteCount=" + std::to_string(requested) +
           " totalByteCount=" + std::to_string(total);
  });
  QmxClient* client = legacyProcess().qmxClient.load();
  if (!client) {
    if (count) *count = 0;
    legacyLog(1, "qmxClient=NULL");
    trace.result(BCE_FAIL);
    return BCE_FAIL;
  }
  if (!isHandleOfPortType(portType, h)) {
    if (count) *count = 0;
    return trace.named(DEVERR_PROTOCOL);
  }
  DWORD written = 0;
  const LONG result = writeResult(client->writePrinter(h, data, requested, &written));
  if (count) *count = written;
  trace.result(std::to_string(result) + ", bytesWritten=" + std::to_string(written));
  return result;
}

LONG BceWriteOverlapped(DWORD reserved, DWORD handle, DWORD portType, const unsigned char* data, DWORD* count,
                        DWORD reserved2) {
  LegacyTrace trace([&] { return withHandle("BceWriteOverlapped() handle=", handle); });
  const LONG result = BceWrite(reserved, handle, portType, data, count, reserved2);
  trace.result(result);
  return result;
}

LONG BceEndDoc(DWORD handle, DWORD portType) {
  LegacyTrace trace([&] { return withHandle("BceEndDoc() handle=", handle); });
  QmxClient* client = boundClient(trace);
  if (!client) return BCE_FAIL;
  const DWORD h = handle16(handle);
  if (!isHandleOfPortType(portType, h)) return trace.named(DEVERR_PROTOCOL);
  return trace.named(jobResult(client->endJobPrinter(h)));
}

LONG BceCancelJob(DWORD, DWORD handle) {
  LegacyTrace trace([&] { return withHandle("BceCancelJob() handle=", handle); });
  QmxClient* client = boundClient(trace);
  if (!client) return BCE_FAIL;
  return trace.named(client->cancelJobPrinter(handle16(handle)) == ERROR_SUCCESS ? BCE_OKAY : BCE_FAIL);
}

}  // extern "C"
