// The enumeration exports: the known printers, scanners and panels of a
// transport, port names tested and turned into handles (with one local
// discovery when a name is not known yet), and the installed printers
// matched with the scanners and panels on their ports.
#include "service/api/ExportSupport.h"
#include "platform/base/base.h"
#include "service/api/ExportTrace.h"
#include "service/api/QmxApi.h"
#include "service/api/System.h"

using namespace qmx;

namespace {

using SpecificLookup = DWORD (*)(DWORD clientId, const std::string& name, DWORD& handle);

// A lookup by port name, repeated once after a local discovery when the
// name was not known. The retry line is retryText, followed (withCode) by
// the code and ", performing local discovery".
DWORD enumSpecific(const char* name, const char* textName, const char* retryText, bool withCode,
                   SpecificLookup lookup, DWORD clientId, const char* portName, DWORD* handle) {
  ExportTrace trace([&] {
    return ExportTrace::clientText(name, clientId) + textName + (portName ? portName : "");
  });
  DWORD result = ERROR_INVALID_PARAMETER;
  if (portName && handle) {
    DWORD found = 0;
    result = lookup(clientId, portName, found);
    if (result == ERROR_UNKNOWN_PORT) {
      trace.log(withCode ? retryText + text(result) + ", performing local discovery" : std::string(retryText));
      QmxDiscovery(clientId, "LOCAL_TRANSPORT", "");
      result = lookup(clientId, portName, found);
    }
    *handle = found;
  }
  trace.setResultText([&] {
    return text(result) + " name=" + (portName ? portName : "") + " handle=" + text(handle ? *handle : 0);
  });
  return result;
}

}  // namespace

DWORD QmxEnumPrinters(DWORD clientId, const char* transport, const char* filter, DeviceEnumCallback callback) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxEnumPrinters", clientId); });
  const DWORD result =
      transport && callback ? System::QmxEnumPrinters(clientId, transport, filter, callback) : ERROR_INVALID_PARAMETER;
  trace.setResultText([&] { return text(result) + " transport=" + (transport ? transport : ""); });
  return result;
}

DWORD QmxValidatePortName(DWORD clientId, const char* portName) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxValidatePortName", clientId); });
  const DWORD result = portName ? System::qmxValidatePortName(clientId, portName) : ERROR_INVALID_PARAMETER;
  trace.setResultText([&] { return text(result) + " name=" + (portName ? portName : ""); });
  return result;
}

DWORD QmxEnumSpecificPrinter(DWORD clientId, const char* portName, DWORD* handle) {
  return enumSpecific("QmxEnumSpecificPrinter", " portname=", " QmxEnumSpecificPrinter() failed, performing local discovery",
                      false, &qmxEnumSpecificPrinter, clientId, portName, handle);
}

DWORD QmxEnumSpecificScanner(DWORD clientId, const char* name, DWORD* handle) {
  return enumSpecific("QmxEnumSpecificScanner", " deviceName= ", " QmxEnumSpecificScanner() rc=", true,
                      &qmxEnumSpecificScanner, clientId, name, handle);
}

DWORD QmxEnumSpecificHid(DWORD clientId, const char* name, DWORD* handle) {
  return enumSpecific("QmxEnumSpecificHid", " deviceName= ", " QmxEnumSpecificHid() rc=", true, &qmxEnumSpecificHid,
                      clientId, name, handle);
}

DWORD QmxEnumScanners(DWORD clientId, const char* transport, const char*, DeviceEnumCallback callback) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxEnumScanners", clientId); });
  const DWORD result =
      transport && callback ? System::qmxEnumScanners(clientId, transport, callback) : ERROR_INVALID_PARAMETER;
  trace.setResultText([&] { return text(result) + " transport=" + (transport ? transport : ""); });
  return result;
}

DWORD QmxEnumHids(DWORD clientId, const char* transport, const char*, DeviceEnumCallback callback) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxEnumHids", clientId); });
  const DWORD result = transport && callback ? System::qmxEnumHids(clientId, transport, callback) : ERROR_INVALID_PARAMETER;
  trace.setResultText([&] { return text(result) + " transport=" + (transport ? transport : ""); });
  return result;
}

DWORD QmxEnumWindowsScanners(DWORD clientId, const char* transport, WindowsEnumCallback callback) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxEnumWindowsScanners", clientId); });
  const DWORD result =
      transport && callback ? qmxEnumWindowsScanners(clientId, transport, callback) : ERROR_INVALID_PARAMETER;
  trace.setResultText([&] { return text(result) + " transport=" + (transport ? transport : ""); });
  return result;
}

DWORD QmxEnumWindowsHids(DWORD clientId, const char* transport, WindowsEnumCallback callback) {
  ExportTrace trace([&] {
    return "QmxEnumWindowsHids(clientId=" + text(clientId) + ", transport=" + (transport ? transport : "") + ")";
  });
  const DWORD result = transport && callback ? qmxEnumWindowsHids(clientId, transport, callback) : ERROR_INVALID_PARAMETER;
  trace.setResult(result);
  return result;
}
