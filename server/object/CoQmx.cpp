#include "server/object/CoQmx.h"

#include "server/events/EventFanOut.h"
#include "server/library/QmxExports.h"
#include "server/library/QmxSystem.h"
#include "server/log/ServerLog.h"
#include "server/object/ServerReference.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The longest host value taken: a computer name of MAX_PATH characters and
// its NUL.
constexpr LONG kMaxHostValue = MAX_PATH + 1;

DWORD u(LONG value) { return static_cast<DWORD>(value); }
DWORD* u(LONG* value) { return reinterpret_cast<DWORD*>(value); }
char* text(unsigned char* bytes) { return reinterpret_cast<char*>(bytes); }
const char* text(const unsigned char* bytes) { return reinterpret_cast<const char*>(bytes); }

QmxSystem& qmx() { return QmxSystem::getInstance(); }

// The handles an enumeration collects. The library's callbacks carry no
// context of the call, so one enumeration of a kind runs at a time.
struct HandleList {
  std::mutex lock;
  std::vector<DWORD> handles;
};
HandleList printerList, scannerList, hidList;

thread_local HandleList* collecting = nullptr;
thread_local const char* collectingText = "";
void collectHandle(DWORD, DWORD handle) {
  if (serverLogEnabled(8)) serverLog(8, std::string(collectingText) + " handle=" + std::to_string(handle));
  if (collecting) collecting->handles.push_back(handle);
}

// The callback's log text for each kind of list.
const char* callbackText(const HandleList& list);

struct WindowsList {
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> devices;
};
WindowsList windowsScanners, windowsHids;

thread_local WindowsList* collectingWindows = nullptr;
void collectWindowsDevice(DWORD, const char* objectName, const char* portName) {
  if (serverLogEnabled(8))
    serverLog(8, std::string("EnumPrintersCallback() Printer Object Name=") + (objectName ? objectName : "") +
                     " Port Name=" + (portName ? portName : ""));
  if (collectingWindows) collectingWindows->devices.emplace_back(objectName ? objectName : "", portName ? portName : "");
}

// "12:7:30:" into the buffer when it fits with its NUL, else 122.
LONG enumerate(HandleList& list, const char* exportName, LONG clientId, const char* transport, const char* filter,
               unsigned char* out, LONG size) {
  std::lock_guard guard(list.lock);
  list.handles.clear();
  collecting = &list;
  collectingText = callbackText(list);
  const DWORD result = qmx().call(exportName, u(clientId), transport, filter,
                                  static_cast<qmx_exports::DeviceEnumFunction>(collectHandle));
  collecting = nullptr;
  if (result != ERROR_SUCCESS) return static_cast<LONG>(result);
  std::string joined;
  for (DWORD handle : list.handles) joined += std::to_string(handle) + ":";
  list.handles.clear();
  if (static_cast<LONG>(joined.size()) >= size) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(out, joined.c_str(), joined.size() + 1);
  return ERROR_SUCCESS;
}

// Pairs of (length byte, name, length byte, port) and a closing zero.
LONG enumerateWindows(WindowsList& list, const char* exportName, LONG clientId, const char* transport,
                      unsigned char* out, LONG size) {
  std::lock_guard guard(list.lock);
  if (size > 0) std::memset(out, 0, static_cast<std::size_t>(size));
  list.devices.clear();
  collectingWindows = &list;
  const DWORD result =
      qmx().call(exportName, u(clientId), transport, static_cast<qmx_exports::WindowsEnumFunction>(collectWindowsDevice));
  collectingWindows = nullptr;
  if (result != ERROR_SUCCESS) return static_cast<LONG>(result);
  std::string packed;
  for (auto& [name, port] : list.devices) {
    // A length byte cannot tell 256 characters or more: cut to 255.
    const std::string n = name.substr(0, 255), p = port.substr(0, 255);
    packed += static_cast<char>(n.size());
    packed += n;
    packed += static_cast<char>(p.size());
    packed += p;
  }
  list.devices.clear();
  if (static_cast<LONG>(packed.size() + 1) > size) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(out, packed.data(), packed.size());
  return ERROR_SUCCESS;
}

const char* callbackText(const HandleList& list) {
  if (&list == &printerList) return "EnumPrintersCallback()";
  if (&list == &scannerList) return "EnumScannersCallback()";
  return "::EnumHidsCallback()";
}

const char* openExport(int family) {
  static const char* const names[] = {"QmxOpenPrinter", "QmxOpenScanner", "QmxOpenHid"};
  return names[family];
}
const char* closeExport(int family) {
  static const char* const names[] = {"QmxClosePrinter", "QmxCloseScanner", "QmxCloseHid"};
  return names[family];
}

}  // namespace

CoQmx::CoQmx(const IID& serverIid, const IID& sinkIid) : serverIid(serverIid), sinkIid(sinkIid) {
  addServerReference();
}

// The client is gone: what it left open or registered goes with it.
CoQmx::~CoQmx() {
  std::map<std::tuple<Kind, LONG, LONG>, int> registrations;
  std::map<std::tuple<Family, LONG, LONG>, int> opens;
  {
    std::lock_guard guard(heldLock);
    registrations.swap(registered);
    opens.swap(opened);
  }
  for (auto& [key, count] : registrations) {
    LONG ignored = 0;
    auto [kind, clientId, handle] = key;
    for (int i = 0; i < count; ++i) unregisterSink(&ignored, kind, clientId, handle);
  }
  for (auto& [key, count] : opens) {
    auto [family, clientId, handle] = key;
    for (int i = 0; i < count; ++i) qmx().closeTracked(closeExport(static_cast<int>(family)), u(clientId), u(handle));
  }
  releaseServerReference();
}

HRESULT CoQmx::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_INVALIDARG;
  if (riid == IID_IUnknown || riid == serverIid) {
    *object = static_cast<IQmx*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CoQmx::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references)); }

ULONG CoQmx::Release() {
  const LONG left = InterlockedDecrement(&references);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

void CoQmx::open(LONG* result, Family family, LONG clientId, LONG handle) {
  *result = static_cast<LONG>(qmx().openTracked(openExport(static_cast<int>(family)), u(clientId), u(handle)));
  if (*result == ERROR_SUCCESS) {
    std::lock_guard guard(heldLock);
    ++opened[{family, clientId, handle}];
  }
}

bool CoQmx::holds(Family family, LONG clientId, LONG handle) {
  std::lock_guard guard(heldLock);
  return opened.find({family, clientId, handle}) != opened.end();
}

void CoQmx::close(LONG* result, Family family, LONG clientId, LONG handle) {
  // Only what this client opened is closed through it.
  if (!holds(family, clientId, handle)) {
    *result = ERROR_INVALID_HANDLE;
    return;
  }
  *result = static_cast<LONG>(qmx().closeTracked(closeExport(static_cast<int>(family)), u(clientId), u(handle)));
  if (*result == ERROR_SUCCESS) {
    std::lock_guard guard(heldLock);
    auto found = opened.find({family, clientId, handle});
    if (found != opened.end() && --found->second <= 0) opened.erase(found);
  }
}

namespace {

EventKind eventKindOf(int kind) {
  static const EventKind kinds[] = {EventKind::Alert, EventKind::Notification, EventKind::AsyncData,
                                    EventKind::Report, EventKind::Notification};
  return kinds[kind];
}

}  // namespace

HRESULT CoQmx::registerSink(LONG* result, Kind kind, LONG clientId, LONG handle, LONG maskOrCategory, REFIID riid,
                            IUnknown* sink) {
  if (riid != sinkIid) return kind == Kind::HidNotification ? E_NOINTERFACE : CO_E_IIDREG_INCONSISTENT;
  IEvents* events = nullptr;
  if (!sink || FAILED(sink->QueryInterface(sinkIid, reinterpret_cast<void**>(&events)))) {
    *result = ERROR_INVALID_PARAMETER;
    return S_OK;
  }
  EventFanOut& fanOut = EventFanOut::getInstance();
  const bool added = fanOut.add(eventKindOf(static_cast<int>(kind)), clientId, handle, events,
                                kind == Kind::PrinterNotification);
  events->Release();
  if (added) qmx().addRegistration();
  DWORD code = ERROR_SUCCESS;
  switch (kind) {
    case Kind::Alert:
      code = qmx().call("QmxRegisterForAlertsPrinter", u(clientId), u(handle), u(maskOrCategory),
                        static_cast<qmx_exports::AlertFunction>(AlertCallback));
      break;
    case Kind::PrinterNotification:
      code = qmx().call("QmxRegisterForNotificationsPrinter", u(clientId), u(handle), u(maskOrCategory),
                        static_cast<qmx_exports::NotificationFunction>(NotificationCallback));
      break;
    case Kind::AsyncData:
      code = qmx().call("QmxRegisterForAsyncDataScanner", u(clientId), u(handle), u(maskOrCategory),
                        static_cast<qmx_exports::AsyncDataFunction>(AsyncDataCallback));
      break;
    case Kind::Report:
      code = qmx().call("QmxRegisterForReportsHid", u(clientId), u(handle),
                        static_cast<qmx_exports::ReportFunction>(ReportCallback));
      break;
    case Kind::HidNotification:
      code = qmx().call("QmxRegisterForNotificationsHid", u(clientId), u(handle),
                        static_cast<qmx_exports::NotificationFunction>(NotificationCallback));
      break;
  }
  *result = static_cast<LONG>(code);
  if (added) {
    std::lock_guard guard(heldLock);
    ++registered[{kind, clientId, handle}];
  }
  return S_OK;
}

void CoQmx::unregisterSink(LONG* result, Kind kind, LONG clientId, LONG handle) {
  static const char* const names[] = {"QmxUnregisterForAlertsPrinter", "QmxUnregisterForNotificationsPrinter",
                                      "QmxUnregisterForAsyncDataScanner", "QmxUnregisterForReportsHid",
                                      "QmxUnregisterForNotificationsHid"};
  // The fan-out entry goes first, whatever the library answers: a device
  // read held while this sink caught up with its scan data is let go, so
  // that the library's removal does not wait for it.
  const int removed = EventFanOut::getInstance().remove(eventKindOf(static_cast<int>(kind)), clientId, handle);
  *result = static_cast<LONG>(qmx().call(names[static_cast<int>(kind)], u(clientId), u(handle)));
  for (int i = 0; i < removed; ++i) qmx().removeRegistration();
  std::lock_guard guard(heldLock);
  auto found = registered.find({kind, clientId, handle});
  if (found != registered.end()) registered.erase(found);
}

// ---------------------------------------------------------------- methods

HRESULT CoQmx::Enumprinters(LONG* result, LONG clientId, const char* transport, const char* filter,
                            unsigned char* handles, LONG size) {
  *result = enumerate(printerList, "QmxEnumPrinters", clientId, transport, filter, handles, size);
  return S_OK;
}
HRESULT CoQmx::enumSpecificPrinter(LONG* result, LONG clientId, const char* portName, LONG* handle) {
  *result = static_cast<LONG>(qmx().call("QmxEnumSpecificPrinter", u(clientId), portName, u(handle)));
  return S_OK;
}
HRESULT CoQmx::getClientId(LONG* result, LONG* clientId, const char* name) {
  *result = static_cast<LONG>(qmx().call("QmxGetClientId", u(clientId), name));
  return S_OK;
}
HRESULT CoQmx::discovery(LONG* result, LONG clientId, const char* transport, const char* argument) {
  *result = static_cast<LONG>(qmx().call("QmxDiscovery", u(clientId), transport, argument));
  return S_OK;
}
HRESULT CoQmx::getDiscoveryDefaults(LONG* result, LONG clientId, const char* transport, unsigned char* defaults,
                                    LONG size, LONG* length) {
  *result = static_cast<LONG>(
      qmx().call("QmxGetDiscoveryDefaults", u(clientId), transport, text(defaults), u(size), u(length)));
  return S_OK;
}
HRESULT CoQmx::setDiscoveryDefaults(LONG* result, LONG clientId, const char* transport, const char* defaults) {
  *result = static_cast<LONG>(qmx().call("QmxSetDiscoveryDefaults", u(clientId), transport, defaults));
  return S_OK;
}
HRESULT CoQmx::setClientInfo(LONG* result, LONG clientId, const char* key, const char* value) {
  *result = static_cast<LONG>(qmx().call("QmxSetClientInfo", u(clientId), key, value));
  return S_OK;
}
HRESULT CoQmx::openPrinter(LONG* result, LONG clientId, LONG handle) {
  open(result, Family::Printer, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::closePrinter(LONG* result, LONG clientId, LONG handle) {
  close(result, Family::Printer, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::startJobPrinter(LONG* result, LONG clientId, LONG handle, LONG spoolerJobId, const char* job1,
                               const char* job2, const char* job3, const char* job4) {
  // Another client's job is neither fed, ended nor cancelled from here.
  if (!holds(Family::Printer, clientId, handle)) {
    *result = ERROR_INVALID_HANDLE;
    return S_OK;
  }
  *result = static_cast<LONG>(
      qmx().call("QmxStartJobPrinter", u(clientId), u(handle), u(spoolerJobId), job1, job2, job3, job4));
  return S_OK;
}
HRESULT CoQmx::writePrinter(LONG* result, LONG clientId, LONG handle, const unsigned char* data, LONG size,
                            LONG* written) {
  // Another client's job is neither fed, ended nor cancelled from here.
  if (!holds(Family::Printer, clientId, handle)) {
    *result = ERROR_INVALID_HANDLE;
    return S_OK;
  }
  *result = static_cast<LONG>(qmx().call("QmxWritePrinter", u(clientId), u(handle), data, u(size), u(written)));
  return S_OK;
}
HRESULT CoQmx::endJobPrinter(LONG* result, LONG clientId, LONG handle) {
  // Another client's job is neither fed, ended nor cancelled from here.
  if (!holds(Family::Printer, clientId, handle)) {
    *result = ERROR_INVALID_HANDLE;
    return S_OK;
  }
  *result = static_cast<LONG>(qmx().call("QmxEndJobPrinter", u(clientId), u(handle)));
  return S_OK;
}
HRESULT CoQmx::cancelJobPrinter(LONG* result, LONG clientId, LONG handle) {
  // Another client's job is neither fed, ended nor cancelled from here.
  if (!holds(Family::Printer, clientId, handle)) {
    *result = ERROR_INVALID_HANDLE;
    return S_OK;
  }
  *result = static_cast<LONG>(qmx().call("QmxCancelJobPrinter", u(clientId), u(handle)));
  return S_OK;
}
HRESULT CoQmx::exchangeNpaPrinter(LONG* result, LONG clientId, LONG handle, const unsigned char* request,
                                  LONG requestSize, unsigned char* reply, LONG replySize, LONG* replyLength) {
  *result = static_cast<LONG>(qmx().call("QmxExchangeNpaPrinter", u(clientId), u(handle), request, u(requestSize),
                                         reply, u(replySize), u(replyLength)));
  return S_OK;
}
HRESULT CoQmx::getCachePrinter(LONG* result, LONG clientId, LONG handle, unsigned char* cache, LONG size,
                               LONG* length) {
  *result = static_cast<LONG>(qmx().call("QmxGetCachePrinter", u(clientId), u(handle), cache, u(size), u(length)));
  return S_OK;
}
HRESULT CoQmx::getStringPrinter(LONG* result, LONG clientId, LONG handle, const char* key, unsigned char* value,
                                LONG size, LONG* length) {
  *result = static_cast<LONG>(
      qmx().call("QmxGetStringPrinter", u(clientId), u(handle), key, text(value), u(size), u(length)));
  return S_OK;
}
HRESULT CoQmx::getByteArrayPrinter(LONG* result, LONG clientId, LONG handle, const char* key, unsigned char* value,
                                   LONG size, LONG* length) {
  *result = static_cast<LONG>(
      qmx().call("QmxGetByteArrayPrinter", u(clientId), u(handle), key, value, u(size), u(length)));
  return S_OK;
}
HRESULT CoQmx::getLongPrinter(LONG* result, LONG clientId, LONG handle, const char* key, LONG* value) {
  *result = static_cast<LONG>(qmx().call("QmxGetLongPrinter", u(clientId), u(handle), key, value));
  return S_OK;
}
HRESULT CoQmx::registerForAlertsPrinter(LONG* result, LONG clientId, LONG handle, LONG mask, REFIID riid,
                                        IUnknown* sink) {
  return registerSink(result, Kind::Alert, clientId, handle, mask, riid, sink);
}
HRESULT CoQmx::registerForNotificationsPrinter(LONG* result, LONG clientId, LONG handle, LONG category, REFIID riid,
                                               IUnknown* sink) {
  return registerSink(result, Kind::PrinterNotification, clientId, handle, category, riid, sink);
}
HRESULT CoQmx::unregisterForAlertsPrinter(LONG* result, LONG clientId, LONG handle, LONG) {
  unregisterSink(result, Kind::Alert, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::unregisterForNotificationsPrinter(LONG* result, LONG clientId, LONG handle, LONG) {
  unregisterSink(result, Kind::PrinterNotification, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::setStringPrinter(LONG* result, LONG clientId, LONG handle, const char* key, const unsigned char* value,
                                LONG size) {
  // The library takes the text up to its NUL: one must be inside the block.
  if (!value || std::memchr(value, 0, static_cast<std::size_t>(size)) == nullptr) {
    *result = ERROR_INVALID_PARAMETER;
    return S_OK;
  }
  *result = static_cast<LONG>(qmx().call("QmxSetStringPrinter", u(clientId), u(handle), key, text(value), u(size)));
  return S_OK;
}
HRESULT CoQmx::setLongPrinter(LONG* result, LONG clientId, LONG handle, const char* key, LONG value) {
  *result = static_cast<LONG>(qmx().call("QmxSetLongPrinter", u(clientId), u(handle), key, value));
  return S_OK;
}
HRESULT CoQmx::setByteArrayPrinter(LONG* result, LONG clientId, LONG handle, const char* key,
                                   const unsigned char* value, LONG size) {
  *result = static_cast<LONG>(qmx().call("QmxSetByteArrayPrinter", u(clientId), u(handle), key, value, u(size)));
  return S_OK;
}
HRESULT CoQmx::getCurrentStatePrinter(LONG* result, LONG clientId, LONG handle, LONG* state) {
  *result = static_cast<LONG>(qmx().call("QmxGetCurrentStatePrinter", u(clientId), u(handle), state));
  return S_OK;
}
HRESULT CoQmx::validatePortName(LONG* result, LONG clientId, const char* portName) {
  *result = static_cast<LONG>(qmx().call("QmxValidatePortName", u(clientId), portName));
  return S_OK;
}
HRESULT CoQmx::deletePrinter(LONG* result, LONG clientId, LONG handle) {
  *result = static_cast<LONG>(qmx().call("QmxDeletePrinter", u(clientId), u(handle)));
  return S_OK;
}
HRESULT CoQmx::enumScanners(LONG* result, LONG clientId, const char* transport, unsigned char* handles, LONG size) {
  *result = enumerate(scannerList, "QmxEnumScanners", clientId, transport, nullptr, handles, size);
  return S_OK;
}
HRESULT CoQmx::enumSpecificScanner(LONG* result, LONG clientId, const char* name, LONG* handle) {
  *result = static_cast<LONG>(qmx().call("QmxEnumSpecificScanner", u(clientId), name, u(handle)));
  return S_OK;
}
HRESULT CoQmx::openScanner(LONG* result, LONG clientId, LONG handle) {
  open(result, Family::Scanner, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::closeScanner(LONG* result, LONG clientId, LONG handle) {
  close(result, Family::Scanner, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::startJobScanner(LONG* result, LONG clientId, LONG handle, const char* job) {
  *result = static_cast<LONG>(qmx().call("QmxStartJobScanner", u(clientId), u(handle), job));
  return S_OK;
}
HRESULT CoQmx::endJobScanner(LONG* result, LONG clientId, LONG handle) {
  *result = static_cast<LONG>(qmx().call("QmxEndJobScanner", u(clientId), u(handle)));
  return S_OK;
}
HRESULT CoQmx::cancelJobScanner(LONG* result, LONG clientId, LONG handle) {
  *result = static_cast<LONG>(qmx().call("QmxCancelJobScanner", u(clientId), u(handle)));
  return S_OK;
}
HRESULT CoQmx::exchangeDataScanner(LONG* result, LONG clientId, LONG handle, const unsigned char* request,
                                   LONG requestSize, unsigned char* reply, LONG replySize, LONG* replyLength) {
  *result = static_cast<LONG>(qmx().call("QmxExchangeDataScanner", u(clientId), u(handle), request, u(requestSize),
                                         reply, u(replySize), u(replyLength)));
  return S_OK;
}
HRESULT CoQmx::getStringScanner(LONG* result, LONG clientId, LONG handle, const char* key, unsigned char* value,
                                LONG size, LONG* length) {
  *result = static_cast<LONG>(
      qmx().call("QmxGetStringScanner", u(clientId), u(handle), key, text(value), u(size), u(length)));
  return S_OK;
}
HRESULT CoQmx::getLongScanner(LONG* result, LONG clientId, LONG handle, const char* key, LONG* value) {
  *result = static_cast<LONG>(qmx().call("QmxGetLongScanner", u(clientId), u(handle), key, value));
  return S_OK;
}
HRESULT CoQmx::deleteScanner(LONG* result, LONG clientId, LONG handle) {
  *result = static_cast<LONG>(qmx().call("QmxDeleteScanner", u(clientId), u(handle)));
  return S_OK;
}
HRESULT CoQmx::registerForAsyncDataScanner(LONG* result, LONG clientId, LONG handle, LONG mask, REFIID riid,
                                           IUnknown* sink) {
  return registerSink(result, Kind::AsyncData, clientId, handle, mask, riid, sink);
}
HRESULT CoQmx::unregisterForAsyncDataScanner(LONG* result, LONG clientId, LONG handle) {
  unregisterSink(result, Kind::AsyncData, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::setJobLongScanner(LONG* result, LONG clientId, LONG handle, const char* key, LONG value) {
  *result = static_cast<LONG>(qmx().call("QmxSetJobLongScanner", u(clientId), u(handle), key, value));
  return S_OK;
}
HRESULT CoQmx::setJobStringScanner(LONG* result, LONG clientId, LONG handle, const char* key, const char* value) {
  *result = static_cast<LONG>(qmx().call("QmxSetJobStringScanner", u(clientId), u(handle), key, value));
  return S_OK;
}
HRESULT CoQmx::getCurrentStateScanner(LONG* result, LONG clientId, LONG handle, LONG* state) {
  *result = static_cast<LONG>(qmx().call("QmxGetCurrentStateScanner", u(clientId), u(handle), state));
  return S_OK;
}
HRESULT CoQmx::enumHids(LONG* result, LONG clientId, const char* transport, const char* filter, unsigned char* handles,
                        LONG size) {
  *result = enumerate(hidList, "QmxEnumHids", clientId, transport, filter, handles, size);
  return S_OK;
}
HRESULT CoQmx::enumSpecificHid(LONG* result, LONG clientId, const char* portName, LONG* handle) {
  *result = static_cast<LONG>(qmx().call("QmxEnumSpecificHid", u(clientId), portName, u(handle)));
  return S_OK;
}
HRESULT CoQmx::openHid(LONG* result, LONG clientId, LONG handle) {
  open(result, Family::Hid, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::closeHid(LONG* result, LONG clientId, LONG handle) {
  close(result, Family::Hid, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::registerForReportsHid(LONG* result, LONG clientId, LONG handle, REFIID riid, IUnknown* sink) {
  return registerSink(result, Kind::Report, clientId, handle, 0, riid, sink);
}
HRESULT CoQmx::unregisterForReportsHid(LONG* result, LONG clientId, LONG handle) {
  unregisterSink(result, Kind::Report, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::registerForNotificationsHid(LONG* result, LONG clientId, LONG handle, REFIID riid, IUnknown* sink) {
  return registerSink(result, Kind::HidNotification, clientId, handle, 0, riid, sink);
}
HRESULT CoQmx::unregisterForNotificationsHid(LONG* result, LONG clientId, LONG handle) {
  unregisterSink(result, Kind::HidNotification, clientId, handle);
  return S_OK;
}
HRESULT CoQmx::deleteHid(LONG* result, LONG clientId, LONG handle) {
  *result = static_cast<LONG>(qmx().call("QmxDeleteHid", u(clientId), u(handle)));
  return S_OK;
}
HRESULT CoQmx::getStringHid(LONG* result, LONG clientId, LONG handle, const char* key, unsigned char* value, LONG size,
                            LONG* length) {
  *result =
      static_cast<LONG>(qmx().call("QmxGetStringHid", u(clientId), u(handle), key, text(value), u(size), u(length)));
  return S_OK;
}
HRESULT CoQmx::getLongHid(LONG* result, LONG clientId, LONG handle, const char* key, LONG* value) {
  *result = static_cast<LONG>(qmx().call("QmxGetLongHid", u(clientId), u(handle), key, value));
  return S_OK;
}
HRESULT CoQmx::getCurrentStateHid(LONG* result, LONG clientId, LONG handle, LONG* state) {
  *result = static_cast<LONG>(qmx().call("QmxGetCurrentStateHid", u(clientId), u(handle), state));
  return S_OK;
}
HRESULT CoQmx::getHostInfo(LONG* result, LONG clientId, const char* key, unsigned char* value, LONG size,
                           LONG* length) {
  *result = static_cast<LONG>(qmx().call("QmxGetHostInfo", u(clientId), key, text(value), u(size), u(length)));
  return S_OK;
}
HRESULT CoQmx::setHostInfo(LONG* result, LONG clientId, const char* key, const unsigned char* value, LONG size) {
  // A host value is a computer name, a PIN or a code page. The library
  // copies the text of all host values several times at each read and
  // write of one, in every call at once: a block longer than any of them
  // could be would multiply the server's memory, and is refused.
  if (size > kMaxHostValue) {
    *result = ERROR_INVALID_PARAMETER;
    return S_OK;
  }
  // The library reads the value as a text: it gets exactly the block's
  // bytes with a NUL after them, never what follows the block in the
  // request (callers give the length with or without the NUL).
  if (value && size > 0) {
    const HRESULT held = platform::com::holdCallMemory(static_cast<std::size_t>(size) + 1);
    if (FAILED(held)) return held;
  }
  std::string exact;
  if (value && size > 0) exact.assign(text(value), static_cast<std::size_t>(size));
  *result = static_cast<LONG>(
      qmx().call("QmxSetHostInfo", u(clientId), key, value ? exact.c_str() : nullptr, u(size)));
  return S_OK;
}
HRESULT CoQmx::enumWindowsScanners(LONG* result, LONG clientId, const char* transport, unsigned char* list, LONG size) {
  *result = enumerateWindows(windowsScanners, "QmxEnumWindowsScanners", clientId, transport, list, size);
  return S_OK;
}
HRESULT CoQmx::enumWindowsHids(LONG* result, LONG clientId, const char* transport, unsigned char* list, LONG size) {
  *result = enumerateWindows(windowsHids, "QmxEnumWindowsHids", clientId, transport, list, size);
  return S_OK;
}
