// The exports of the client library PNQTcomc: the Qmx functions of the
// service library, each carried out by the communication server that the
// caller's client id belongs to. A call runs on the caller's thread, which
// joins the multithreaded apartment for the call; its result is the
// server's, the channel's failure (a failed HRESULT's low 16 bits), or 87
// for an argument the call cannot carry. Each call writes its trace and its
// failure lines on "ComClient" (ClientForward.h).
#include "client/api/ClientForward.h"
#include "export/Common/Data.h"
#include "service/api/QmxApi.h"
#include "service/model/events/NotificationIds.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using client::asLong;
using client::Call;
using client::clientTraceName;
using client::id;
using client::keyText;
using client::kNotInitialized;
using client::LayerRef;
using client::Names;
using client::number;
using client::openDevice;
using client::registerSink;
using client::text;
using client::unregisterSink;
using client::Worker;

namespace {

// The narrow value of a printer's text property (the wide variant's source).
DWORD getStringPrinter(Call& call, DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size,
                       DWORD* needed) {
  return call.forward([&](IQmx* qmx, LONG* r) {
    return qmx->getStringPrinter(r, id(clientId), id(handle), key, reinterpret_cast<unsigned char*>(buffer), id(size),
                                 asLong(needed));
  });
}

}  // namespace

extern "C" {

// ------------------------------------------------------------ system

DWORD QmxInitialize() { return client::initializeLayer(); }
DWORD QmxUninitialize() { return client::uninitializeLayer(); }

DWORD QmxGetClientId(DWORD* clientId, const char* machineName) {
  LayerRef layer;
  if (!clientId) {
    if (client::clientLogEnabled(8)) client::clientLog(8, "QmxClientId() invalid parameter=clientId");
    return ERROR_INVALID_PARAMETER;
  }
  const std::string machine = machineName ? machineName : "";
  // The machine's name travels to COM as a path-sized text.
  if (machine.size() > client::kMaxMachineName) return ERROR_INVALID_PARAMETER;
  *clientId = 0;
  if (!layer) return kNotInitialized;
  DWORD result;
  try {
    result = layer->com.getClientId(asLong(clientId), machine,
                                    Worker{"QmxGetClientIdRunnable()", "QmxGetClientIdRunnable()"});
  } catch (const std::exception&) {
    result = ERROR_NOT_ENOUGH_MEMORY;
    client::clientLog(1, "QmxGetClientId() exception=" + number(result));
    return result;
  }
  if (result != 0) {
    if (client::clientLogEnabled(8)) client::clientLog(8, "QmxClientId() error=" + number(result));
  } else if (client::clientLogEnabled(8)) {
    client::clientLog(8, "QmxGetClientId() clientId=" + number(*clientId) + " assigned to " + client::programPath());
  }
  return result;
}

DWORD QmxSetClientInfo(DWORD clientId, const char* key, const char* value) {
  Call call(PNQT_CLIENT_NAMES(QmxSetClientInfo), clientId,
            [&] { return clientTraceName("QmxSetClientInfo", clientId); });
  if (!key || !value) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) { return qmx->setClientInfo(r, id(clientId), key, value); });
  });
  call.resultText([&] { return keyText(result, key) + " value=" + value; });
  return result;
}

DWORD QmxGetHostInfo(DWORD clientId, const char* key, char* buffer, DWORD size, DWORD* needed) {
  Call call(PNQT_CLIENT_NAMES(QmxGetHostInfo), clientId, [&] { return clientTraceName("QmxGetHostInfo", clientId); });
  if (!key || !buffer || size == 0 || !needed) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->getHostInfo(r, id(clientId), key, reinterpret_cast<unsigned char*>(buffer), id(size), asLong(needed));
    });
  });
  call.resultText([&] { return keyText(result, key); });
  return result;
}

DWORD QmxSetHostInfo(DWORD clientId, const char* key, const char* value, DWORD length) {
  Call call(
      Names{"QmxSetHostInfo", "QmxSetHostInfo()", Worker{"QmxSetHostPrinterRunnable()", "QmxSetHostInfoRunnable()"}},
      clientId, [&] { return clientTraceName("QmxSetHostInfo", clientId); });
  if (!key || !value || length == 0) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->setHostInfo(r, id(clientId), key, reinterpret_cast<const unsigned char*>(value), id(length));
    });
  });
  // The value is never written: it may be the panel's PIN.
  call.resultText([&] { return keyText(result, key); });
  return result;
}

DWORD QmxDiscovery(DWORD clientId, const char* transport, const char* parameters) {
  Call call(PNQT_CLIENT_NAMES(QmxDiscovery), clientId, [&] { return clientTraceName("QmxDiscovery", clientId); });
  if (!transport) return call.refuse();
  // A missing argument text is the empty one: the interface carries no null.
  const char* argument = parameters ? parameters : "";
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) { return qmx->discovery(r, id(clientId), transport, argument); });
  });
  call.resultText([&] { return number(result) + " transport=" + transport; });
  return result;
}

DWORD QmxGetDiscoveryDefaults(DWORD clientId, const char* transport, char* buffer, DWORD size, DWORD* needed) {
  Call call(Names{"QmxGetDiscoveryDefaults", "QmxGetDiscoveryDefaults()",
                  Worker{"QmxgetDiscoveryDefaultsRunnable()", "QmxGetDiscoveryDefaultsRunnable()"}},
            clientId, [&] { return "QmxGetDiscoveryDefaults(clientId=" + number(clientId); });
  if (!transport || !buffer || !needed) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->getDiscoveryDefaults(r, id(clientId), transport, reinterpret_cast<unsigned char*>(buffer), id(size),
                                       asLong(needed));
    });
  });
  call.resultText([&] { return number(result) + " transport=" + transport; });
  return result;
}

DWORD QmxSetDiscoveryDefaults(DWORD clientId, const char* transport, const char* defaults) {
  Call call(PNQT_CLIENT_NAMES(QmxSetDiscoveryDefaults), clientId,
            [&] { return clientTraceName("QmxSetDiscoveryDefaults", clientId); });
  if (!transport || !defaults) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->setDiscoveryDefaults(r, id(clientId), transport, defaults); });
  });
  call.resultText([&] { return number(result) + " transport=" + transport; });
  return result;
}

DWORD QmxEnumPrinters(DWORD clientId, const char* transport, const char* filter, DeviceEnumCallback callback) {
  Call call(PNQT_CLIENT_NAMES(QmxEnumPrinters), clientId, [&] { return clientTraceName("QmxEnumPrinters", clientId); });
  if (!transport || !callback) return call.refuse();
  return client::enumerateHandles(call, clientId, transport, callback, "QmxEnumPrintersRunnable()",
                                  [&](IQmx* qmx, LONG* r, unsigned char* list, LONG size) {
                                    return qmx->Enumprinters(r, id(clientId), transport, filter, list, size);
                                  });
}

DWORD QmxEnumSpecificPrinter(DWORD clientId, const char* portName, DWORD* handle) {
  Call call(PNQT_CLIENT_NAMES(QmxEnumSpecificPrinter), clientId,
            [&] { return clientTraceName("QmxEnumSpecificPrinter", clientId) + " portname=" + text(portName); });
  if (!portName || !handle) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->enumSpecificPrinter(r, id(clientId), portName, asLong(handle)); });
  });
  call.resultText([&] { return number(result) + " name=" + portName + " handle=" + number(*handle); });
  return result;
}

DWORD QmxValidatePortName(DWORD clientId, const char* portName) {
  Call call(Names{"QmxValidatePortName", "QmxValidataPortName()",
                  Worker{"QmxValidatePortNameRunnable()", "QmxValidataPortName()"}},
            clientId, [&] { return clientTraceName("QmxValidataPortNamer", clientId); });
  if (!portName) return call.refuse();
  return call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) { return qmx->validatePortName(r, id(clientId), portName); });
  });
}

// ----------------------------------------------------------- printers

DWORD QmxOpenPrinter(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxOpenPrinter), clientId, handle);
  return call.run([&] {
    return openDevice(call, handle, [&](IQmx* qmx, LONG* r) { return qmx->openPrinter(r, id(clientId), id(handle)); });
  });
}

DWORD QmxClosePrinter(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxClosePrinter), clientId, handle);
  return call.run(
      [&] { return call.forward([&](IQmx* qmx, LONG* r) { return qmx->closePrinter(r, id(clientId), id(handle)); }); });
}

DWORD QmxDeletePrinter(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxDeletePrinter), clientId, handle);
  return call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) { return qmx->deletePrinter(r, id(clientId), id(handle)); });
  });
}

// The three print-job calls go through the client-side print buffering,
// which writes its own lines.
DWORD QmxStartJobPrinter(DWORD clientId, DWORD handle, DWORD spoolerJobId, const char* printObject, const char* text2,
                         const char* text3, const char* text4) {
  Call call(Names{"QmxStartJobPrinter", "QmxStartJobPrinterRunnable()", Worker{}}, clientId, handle);
  if (!printObject) return call.refuse();
  return call.run([&]() -> DWORD {
    if (!call.held()) return kNotInitialized;
    return call.held()->printBuffers.startJobPrinter(id(clientId), id(handle), id(spoolerJobId), printObject, text2,
                                                     text3, text4);
  });
}

DWORD QmxWritePrinter(DWORD clientId, DWORD handle, const unsigned char* data, DWORD size, DWORD* written) {
  Call call(Names{"QmxWritePrinter", "QmxWritePrinter()", Worker{}}, clientId, handle);
  if (!data || size == 0 || !written) return call.refuse();
  return call.run([&]() -> DWORD {
    if (!call.held()) return kNotInitialized;
    return call.held()->printBuffers.writePrinter(id(clientId), id(handle), data, size, written);
  });
}

DWORD QmxEndJobPrinter(DWORD clientId, DWORD handle) {
  Call call(Names{"QmxEndJobPrinter", "QmxEndJobPrinter()", Worker{}}, clientId, handle);
  return call.run([&]() -> DWORD {
    if (!call.held()) return kNotInitialized;
    return call.held()->printBuffers.endJobPrinter(id(clientId), id(handle));
  });
}

DWORD QmxCancelJobPrinter(DWORD clientId, DWORD handle) {
  Call call(Names{"QmxCancelJobPrinter", "QmxCancelJobPrinter() exception context=",
                  Worker{"QmxCanceJobPrinterRunnable", "QmxCancelJobPrinterRunnable()"}, true},
            clientId, handle);
  return call.run([&]() -> DWORD {
    if (!call.held()) return kNotInitialized;
    return call.held()->printBuffers.cancelJobPrinter(id(clientId), id(handle), call.names.worker);
  });
}

DWORD QmxExchangeNpaPrinter(DWORD clientId, DWORD handle, const unsigned char* request, DWORD requestSize,
                            unsigned char* reply, DWORD replySize, DWORD* replyLength) {
  Call call(PNQT_CLIENT_NAMES(QmxExchangeNpaPrinter), clientId, handle);
  if (!request || !reply || !replyLength) return call.refuse();
  const std::string prefix = client::bidiLogEnabled() ? "QmxExchangeNpaPrinter(" + number(handle) + ")" : "";
  if (!prefix.empty()) client::bidiLog(prefix + " sent=" + client::hexDump(request, requestSize));
  // The whole request length travels: a request of 300 bytes is 300 bytes.
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->exchangeNpaPrinter(r, id(clientId), id(handle), request, id(requestSize), reply, id(replySize),
                                     asLong(replyLength));
    });
  });
  if (!prefix.empty() && result == 0 && *replyLength != 0)
    client::bidiLog(prefix + " resp=" + client::hexDump(reply, std::min(*replyLength, replySize)));
  return result;
}

DWORD QmxGetCachePrinter(DWORD clientId, DWORD handle, unsigned char* buffer, DWORD size, DWORD* length) {
  Call call(Names{"QmxGetCachePrinter", "QmxGetCachePrinter()",
                  Worker{"QmxGetCachePrinterRunnable", "QmxGetCachePrinterRunnable()"}},
            clientId, handle);
  if (!buffer || !length) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->getCachePrinter(r, id(clientId), id(handle), buffer, id(size), asLong(length));
    });
  });
  call.resultText([&] { return number(result) + " cache=" + client::hexDump(buffer, std::min(*length, size)); });
  return result;
}

DWORD QmxGetStringPrinter(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  Call call(PNQT_CLIENT_NAMES(QmxGetStringPrinter), clientId, handle);
  if (!key || !buffer || size == 0 || !needed) return call.refuse();
  const DWORD result = call.run([&] { return getStringPrinter(call, clientId, handle, key, buffer, size, needed); });
  call.resultText([&] { return keyText(result, key) + " value=" + client::boundedText(buffer, size); });
  return result;
}

// The interface has no wide-text method: the narrow value is fetched and
// handed over as wide characters, sizes in bytes as the service counts them.
DWORD QmxGetWideStringPrinter(DWORD clientId, DWORD handle, const char* key, WCHAR* buffer, DWORD size, DWORD* needed) {
  // Its server calls are the narrow variant's, with that variant's lines.
  Call call(Names{"QmxGetWideStringPrinter", "QmxGetWideStringPrinter()",
                  Worker{"QmxGetStringPrinterRunnable()", "QmxGetStringPrinterRunnable()"}},
            clientId, handle);
  if (!key || !buffer || size == 0 || !needed || clientId == 0) return call.refuse();
  const DWORD result = call.run([&]() -> DWORD {
    std::memset(buffer, 0, size);
    *needed = 0;
    std::vector<char> narrow(1024, 0);
    DWORD narrowNeeded = 0;
    DWORD answer =
        getStringPrinter(call, clientId, handle, key, narrow.data(), static_cast<DWORD>(narrow.size()), &narrowNeeded);
    if (answer == ERROR_INSUFFICIENT_BUFFER && narrowNeeded > narrow.size()) {
      narrow.assign(narrowNeeded, 0);
      answer = getStringPrinter(call, clientId, handle, key, narrow.data(), static_cast<DWORD>(narrow.size()),
                                &narrowNeeded);
    }
    if (answer != 0) return answer;
    const WideString wide = toWideString(client::boundedText(narrow.data(), narrow.size()));
    const DWORD bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(WCHAR));
    *needed = bytes;
    if (size < bytes) return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(buffer, wide.c_str(), bytes);
    return 0;
  });
  call.resultText([&] { return keyText(result, key); });
  return result;
}

DWORD QmxGetByteArrayPrinter(DWORD clientId, DWORD handle, const char* key, unsigned char* buffer, DWORD size,
                             DWORD* length) {
  Call call(PNQT_CLIENT_NAMES(QmxGetByteArrayPrinter), clientId, handle);
  if (!key || !buffer || size == 0 || !length) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->getByteArrayPrinter(r, id(clientId), id(handle), key, buffer, id(size), asLong(length));
    });
  });
  call.resultText([&] { return keyText(result, key) + " value=" + client::hexDump(buffer, std::min(*length, size)); });
  return result;
}

DWORD QmxGetLongPrinter(DWORD clientId, DWORD handle, const char* key, LONG* value) {
  Call call(PNQT_CLIENT_NAMES(QmxGetLongPrinter), clientId, handle);
  if (!key || !value) return call.refuseWithoutResult();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->getLongPrinter(r, id(clientId), id(handle), key, value); });
  });
  call.resultText([&] { return keyText(result, key) + " value=" + number(*value); });
  return result;
}

DWORD QmxSetStringPrinter(DWORD clientId, DWORD handle, const char* key, const char* value, DWORD length) {
  Call call(PNQT_CLIENT_NAMES(QmxSetStringPrinter), clientId, handle);
  if (!key || !value) return call.refuse();
  // The text is taken up to its NUL, whatever length says.
  const LONG size = static_cast<LONG>(std::strlen(value) + 1);
  (void)length;
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->setStringPrinter(r, id(clientId), id(handle), key, reinterpret_cast<const unsigned char*>(value),
                                   size);
    });
  });
  call.resultText([&] { return keyText(result, key); });
  return result;
}

DWORD QmxSetLongPrinter(DWORD clientId, DWORD handle, const char* key, LONG value) {
  Call call(PNQT_CLIENT_NAMES(QmxSetLongPrinter), clientId, handle);
  if (!key) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->setLongPrinter(r, id(clientId), id(handle), key, value); });
  });
  call.resultText([&] { return keyText(result, key); });
  return result;
}

DWORD QmxSetByteArrayPrinter(DWORD clientId, DWORD handle, const char* key, const unsigned char* bytes, DWORD length) {
  Call call(PNQT_CLIENT_NAMES(QmxSetByteArrayPrinter), clientId, handle);
  if (!key || !bytes) return call.refuseWithoutResult();
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->setByteArrayPrinter(r, id(clientId), id(handle), key, bytes, id(length));
    });
  });
  call.resultText([&] { return keyText(result, key); });
  return result;
}

DWORD QmxGetCurrentStatePrinter(DWORD clientId, DWORD handle, LONG* state) {
  Call call(PNQT_CLIENT_NAMES(QmxGetCurrentStatePrinter), clientId, handle);
  if (!state) return call.refuse();
  return call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->getCurrentStatePrinter(r, id(clientId), id(handle), state); });
  });
}

DWORD QmxRegisterForAlertsPrinter(DWORD clientId, DWORD handle, DWORD mask, AlertCallback callback) {
  Call call(Names{"QmxRegisterForAlertsPrinter", "QmxRegisterForAlertsPrinter()",
                  Worker{"QmxRegistforAlertsPrinterRunnable()", "QmxRegisterForAlertsPrinterRunnable()"}},
            clientId, handle);
  if (!callback) return call.refuse();
  return call.run([&] {
    return registerSink(call, &client::ClientLayer::alerts, clientId, handle, reinterpret_cast<void*>(callback),
                        [handle, mask](IQmx* qmx, LONG* r, LONG client, const IID& iid, IEvents* sink) {
                          return qmx->registerForAlertsPrinter(r, client, id(handle), id(mask), iid, sink);
                        });
  });
}

DWORD QmxUnregisterForAlertsPrinter(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxUnregisterForAlertsPrinter), clientId, handle);
  if (clientId == 0) return call.refuse();
  return call.run([&] {
    return unregisterSink(call, &client::ClientLayer::alerts, clientId, handle, [&](IQmx* qmx, LONG* r, LONG client) {
      return qmx->unregisterForAlertsPrinter(r, client, id(handle), -1);
    });
  });
}

DWORD QmxRegisterForNotificationsPrinter(DWORD clientId, DWORD handle, DWORD category, NotificationCallback callback) {
  Call call(PNQT_CLIENT_NAMES(QmxRegisterForNotificationsPrinter), clientId, handle);
  if (!callback || clientId == 0) return call.refuse();
  return call.run([&] {
    return registerSink(
        call, &client::ClientLayer::notifications, clientId, handle, reinterpret_cast<void*>(callback),
        [handle, category](IQmx* qmx, LONG* r, LONG client, const IID& iid, IEvents* sink) {
          return qmx->registerForNotificationsPrinter(r, client, id(handle), id(category), iid, sink);
        },
        kPrinterNotification);
  });
}

DWORD QmxUnregisterForNotificationsPrinter(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxUnregisterForNotificationsPrinter), clientId, handle);
  return call.run([&] {
    return unregisterSink(call, &client::ClientLayer::notifications, clientId, handle,
                          [&](IQmx* qmx, LONG* r, LONG client) {
                            return qmx->unregisterForNotificationsPrinter(r, client, id(handle), -1);
                          });
  });
}

}  // extern "C"
