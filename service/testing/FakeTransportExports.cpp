// The nine exports of a transport plug-in, and the test control, of the fake
// transport.
#include "export/Common/Exception.h"
#include "export/Common/RegistryKey.h"
#include "platform/base/base.h"
#include "service/model/plugins/TransportExports.h"
#include "service/testing/FakeTransport.h"

#include <cstring>

namespace {

// The settings the test wrote, and the record of the calls made.
DWORD readNumber(const char* name, DWORD fallback) {
  try {
    // Opened anew at each read, so a test can change a setting between two calls. A missing value
    // or an Exception gives the fallback.
    RegistryKey key(fake_transport::kSettingsKey, true);
    DWORD value = fallback;
    return key.getValue(name, value) ? value : fallback;
  } catch (const Exception&) {
    return fallback;
  }
}

std::string readText(const char* name, const char* fallback) {
  try {
    RegistryKey key(fake_transport::kSettingsKey, true);
    std::string value;
    return key.getValue(name, value) ? value : fallback;
  } catch (const Exception&) {
    return fallback;
  }
}

void recordCall(const char* exportName) {
  try {
    RegistryKey key(fake_transport::kSettingsKey, true);
    std::string calls;
    // Reads the list, appends and writes it back, giving for example
    // "TransportInitialize;TransportGetName;". An Exception is swallowed, so the export still
    // answers when the record cannot be kept.
    key.getValue(fake_transport::kCalls, calls);
    key.setValue(fake_transport::kCalls, calls + exportName + ";");
  } catch (const Exception&) {
  }
}

DWORD copyText(const std::string& text, char* buffer, DWORD size, DWORD* needed) {
  // The size includes the closing zero and is reported even on failure, so a caller can ask with a
  // null buffer first. "FAKE" needs 5: a size of 4 gets ERROR_INSUFFICIENT_BUFFER and the buffer
  // stays untouched.
  if (needed) *needed = static_cast<DWORD>(text.size() + 1);
  if (!buffer || size < text.size() + 1) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}

}  // namespace

extern "C" {

DWORD TransportInitialize() {
  recordCall("TransportInitialize");
  const DWORD result = readNumber(fake_transport::kInitializeResult, 0);
  // With a scripted failure no state is created by this call. If state already exists, create
  // keeps it along with its scripts.
  if (result == 0) FakeTransport::create();
  return result;
}

DWORD TransportUninitialize() {
  recordCall("TransportUninitialize");
  // Waits for the reader to finish its queued jobs; a repeated call finds no state and does
  // nothing.
  FakeTransport::destroy();
  return 0;
}

DWORD TransportGetName(char* buffer, DWORD size, DWORD* needed) {
  recordCall("TransportGetName");
  return copyText(readText(fake_transport::kTransportName, fake_transport::kDefaultName), buffer, size, needed);
}

DWORD TransportGetInfo(char* buffer, DWORD size, DWORD* needed) {
  recordCall("TransportGetInfo");
  const DWORD result = readNumber(fake_transport::kInfoResult, 0);
  // A scripted failure returns before needed or the buffer is written.
  if (result != 0) return result;
  const std::string info =
      "<Transport>" + readText(fake_transport::kTransportName, fake_transport::kDefaultName) + "</Transport>" +
      "<TransportType>" + readText(fake_transport::kTransportType, fake_transport::kDefaultType) +
      "</TransportType>";
  return copyText(info, buffer, size, needed);
}

DWORD TransportInstall() {
  recordCall("TransportInstall");
  return readNumber(fake_transport::kInstallResult, 0);
}

DWORD TransportUninstall() {
  recordCall("TransportUninstall");
  return 0;
}

ConnectionManager* TransportGetConnectionManager() {
  // The manager is a member of the state, so the pointer is valid only until
  // TransportUninitialize; without state the answer is null.
  FakeTransport* transport = FakeTransport::current();
  return transport ? &transport->connectionManager() : nullptr;
}

VisitorManager* TransportGetVisitorManager() {
  FakeTransport* transport = FakeTransport::current();
  return transport ? &transport->visitorManager() : nullptr;
}

Discoverer* TransportGetDiscoverer() {
  FakeTransport* transport = FakeTransport::current();
  return transport ? &transport->discoverer() : nullptr;
}

// The control is the state object itself, so it must be fetched again after the plug-in has been
// uninitialised and initialised anew.
FakeTransportControl* FakeTransportGetControl() { return FakeTransport::current(); }

}  // extern "C"
