// The exports of the client library PNQTcomc: the Qmx functions of the
// service library, each carried out by the communication server that the
// caller's client id belongs to. A call runs on the caller's thread, which
// joins the multithreaded apartment for the call; its result is the
// server's, the channel's failure (a failed HRESULT's low 16 bits), or 87
// for an argument the call cannot carry.
#include "client/api/ClientForward.h"
#include "export/Common/Data.h"
#include "service/api/QmxApi.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using client::asLong;
using client::forward;
using client::id;
using client::kNotInitialized;
using client::LayerRef;
using client::registerSink;
using client::reportHandles;

extern "C" {

// ------------------------------------------------------------ system

DWORD QmxInitialize() { return client::initializeLayer(); }
DWORD QmxUninitialize() { return client::uninitializeLayer(); }

DWORD QmxGetClientId(DWORD* clientId, const char* machineName) {
  if (!clientId) return ERROR_INVALID_PARAMETER;
  const std::string machine = machineName ? machineName : "";
  if (machine.size() > client::kMaxMachineName) return ERROR_INVALID_PARAMETER;
  *clientId = 0;
  LayerRef layer;
  if (!layer) return kNotInitialized;
  return layer->com.getClientId(asLong(clientId), machine);
}

DWORD QmxSetClientInfo(DWORD clientId, const char* key, const char* value) {
  if (!key || !value) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->setClientInfo(r, id(clientId), key, value); });
}

DWORD QmxGetHostInfo(DWORD clientId, const char* key, char* buffer, DWORD size, DWORD* needed) {
  if (!key || !buffer || size == 0 || !needed) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->getHostInfo(r, id(clientId), key, reinterpret_cast<unsigned char*>(buffer), id(size), asLong(needed));
  });
}

DWORD QmxSetHostInfo(DWORD clientId, const char* key, const char* value, DWORD length) {
  if (!key || !value || length == 0) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->setHostInfo(r, id(clientId), key, reinterpret_cast<const unsigned char*>(value), id(length));
  });
}

DWORD QmxDiscovery(DWORD clientId, const char* transport, const char* parameters) {
  if (!transport) return ERROR_INVALID_PARAMETER;
  // A missing argument text is the empty one: the interface carries no null.
  const char* argument = parameters ? parameters : "";
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->discovery(r, id(clientId), transport, argument); });
}

DWORD QmxGetDiscoveryDefaults(DWORD clientId, const char* transport, char* buffer, DWORD size, DWORD* needed) {
  if (!transport || !buffer || !needed) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->getDiscoveryDefaults(r, id(clientId), transport, reinterpret_cast<unsigned char*>(buffer), id(size),
                                     asLong(needed));
  });
}

DWORD QmxSetDiscoveryDefaults(DWORD clientId, const char* transport, const char* defaults) {
  if (!transport || !defaults) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->setDiscoveryDefaults(r, id(clientId), transport, defaults); });
}

DWORD QmxEnumPrinters(DWORD clientId, const char* transport, const char* filter, DeviceEnumCallback callback) {
  if (!transport || !callback) return ERROR_INVALID_PARAMETER;
  std::vector<char> list(2048, 0);
  const DWORD result = forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->Enumprinters(r, id(clientId), transport, filter, reinterpret_cast<unsigned char*>(list.data()),
                             id(static_cast<DWORD>(list.size())));
  });
  if (result == 0) reportHandles(list, clientId, callback);
  return result;
}

DWORD QmxEnumSpecificPrinter(DWORD clientId, const char* portName, DWORD* handle) {
  if (!portName || !handle) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->enumSpecificPrinter(r, id(clientId), portName, asLong(handle)); });
}

DWORD QmxValidatePortName(DWORD clientId, const char* portName) {
  if (!portName) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->validatePortName(r, id(clientId), portName); });
}

// ----------------------------------------------------------- printers

DWORD QmxOpenPrinter(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->openPrinter(r, id(clientId), id(handle)); });
}

DWORD QmxClosePrinter(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->closePrinter(r, id(clientId), id(handle)); });
}

DWORD QmxDeletePrinter(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->deletePrinter(r, id(clientId), id(handle)); });
}

DWORD QmxStartJobPrinter(DWORD clientId, DWORD handle, DWORD spoolerJobId, const char* printObject,
                         const char* text2, const char* text3, const char* text4) {
  if (!printObject) return ERROR_INVALID_PARAMETER;
  LayerRef layer;
  if (!layer) return kNotInitialized;
  return layer->printBuffers.startJobPrinter(id(clientId), id(handle), id(spoolerJobId), printObject, text2, text3,
                                             text4);
}

DWORD QmxWritePrinter(DWORD clientId, DWORD handle, const unsigned char* data, DWORD size, DWORD* written) {
  if (!data || size == 0 || !written) return ERROR_INVALID_PARAMETER;
  LayerRef layer;
  if (!layer) return kNotInitialized;
  return layer->printBuffers.writePrinter(id(clientId), id(handle), data, size, written);
}

DWORD QmxEndJobPrinter(DWORD clientId, DWORD handle) {
  LayerRef layer;
  if (!layer) return kNotInitialized;
  return layer->printBuffers.endJobPrinter(id(clientId), id(handle));
}

DWORD QmxCancelJobPrinter(DWORD clientId, DWORD handle) {
  LayerRef layer;
  if (!layer) return kNotInitialized;
  return layer->printBuffers.cancelJobPrinter(id(clientId), id(handle));
}

DWORD QmxExchangeNpaPrinter(DWORD clientId, DWORD handle, const unsigned char* request, DWORD requestSize,
                            unsigned char* reply, DWORD replySize, DWORD* replyLength) {
  if (!request || !reply || !replyLength) return ERROR_INVALID_PARAMETER;
  // The whole request length travels: a request of 300 bytes is 300 bytes.
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->exchangeNpaPrinter(r, id(clientId), id(handle), request, id(requestSize), reply, id(replySize),
                                   asLong(replyLength));
  });
}

DWORD QmxGetCachePrinter(DWORD clientId, DWORD handle, unsigned char* buffer, DWORD size, DWORD* length) {
  if (!buffer || !length) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->getCachePrinter(r, id(clientId), id(handle), buffer, id(size), asLong(length));
  });
}

DWORD QmxGetStringPrinter(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  if (!key || !buffer || size == 0 || !needed) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->getStringPrinter(r, id(clientId), id(handle), key, reinterpret_cast<unsigned char*>(buffer), id(size),
                                 asLong(needed));
  });
}

// The interface has no wide-text method: the narrow value is fetched and
// handed over as wide characters, sizes in bytes as the service counts them.
DWORD QmxGetWideStringPrinter(DWORD clientId, DWORD handle, const char* key, WCHAR* buffer, DWORD size,
                              DWORD* needed) {
  if (!key || !buffer || size == 0 || !needed || clientId == 0) return ERROR_INVALID_PARAMETER;
  std::memset(buffer, 0, size);
  *needed = 0;
  std::vector<char> narrow(1024, 0);
  DWORD narrowNeeded = 0;
  DWORD result = QmxGetStringPrinter(clientId, handle, key, narrow.data(), static_cast<DWORD>(narrow.size()),
                                     &narrowNeeded);
  if (result == ERROR_INSUFFICIENT_BUFFER && narrowNeeded > narrow.size()) {
    narrow.assign(narrowNeeded, 0);
    result = QmxGetStringPrinter(clientId, handle, key, narrow.data(), static_cast<DWORD>(narrow.size()),
                                 &narrowNeeded);
  }
  if (result != 0) return result;
  const WideString wide = toWideString(std::string(narrow.data(), strnlen(narrow.data(), narrow.size())));
  const DWORD bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(WCHAR));
  *needed = bytes;
  if (size < bytes) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(buffer, wide.c_str(), bytes);
  return 0;
}

DWORD QmxGetByteArrayPrinter(DWORD clientId, DWORD handle, const char* key, unsigned char* buffer, DWORD size,
                             DWORD* length) {
  if (!key || !buffer || size == 0 || !length) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->getByteArrayPrinter(r, id(clientId), id(handle), key, buffer, id(size), asLong(length));
  });
}

DWORD QmxGetLongPrinter(DWORD clientId, DWORD handle, const char* key, LONG* value) {
  if (!key || !value) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->getLongPrinter(r, id(clientId), id(handle), key, value); });
}

DWORD QmxSetStringPrinter(DWORD clientId, DWORD handle, const char* key, const char* value, DWORD length) {
  if (!key || !value) return ERROR_INVALID_PARAMETER;
  // The text is taken up to its NUL, whatever length says.
  const LONG size = static_cast<LONG>(std::strlen(value) + 1);
  (void)length;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->setStringPrinter(r, id(clientId), id(handle), key, reinterpret_cast<const unsigned char*>(value),
                                 size);
  });
}

DWORD QmxSetLongPrinter(DWORD clientId, DWORD handle, const char* key, LONG value) {
  if (!key) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->setLongPrinter(r, id(clientId), id(handle), key, value); });
}

DWORD QmxSetByteArrayPrinter(DWORD clientId, DWORD handle, const char* key, const unsigned char* bytes,
                             DWORD length) {
  if (!key || !bytes) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->setByteArrayPrinter(r, id(clientId), id(handle), key, bytes, id(length));
  });
}

DWORD QmxGetCurrentStatePrinter(DWORD clientId, DWORD handle, LONG* state) {
  if (!state) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->getCurrentStatePrinter(r, id(clientId), id(handle), state); });
}

DWORD QmxRegisterForAlertsPrinter(DWORD clientId, DWORD handle, DWORD mask, AlertCallback callback) {
  if (!callback) return ERROR_INVALID_PARAMETER;
  return registerSink(&client::ClientLayer::alerts, clientId, handle, reinterpret_cast<void*>(callback),
                      [&](IQmx* qmx, LONG* r, const IID& iid, IEvents* sink) {
                        return qmx->registerForAlertsPrinter(r, id(clientId), id(handle), id(mask), iid, sink);
                      });
}

DWORD QmxUnregisterForAlertsPrinter(DWORD clientId, DWORD handle) {
  if (clientId == 0) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->unregisterForAlertsPrinter(r, id(clientId), id(handle), -1); });
}

DWORD QmxRegisterForNotificationsPrinter(DWORD clientId, DWORD handle, DWORD category,
                                         NotificationCallback callback) {
  if (!callback || clientId == 0) return ERROR_INVALID_PARAMETER;
  return registerSink(&client::ClientLayer::notifications, clientId, handle, reinterpret_cast<void*>(callback),
                      [&](IQmx* qmx, LONG* r, const IID& iid, IEvents* sink) {
                        return qmx->registerForNotificationsPrinter(r, id(clientId), id(handle), id(category), iid,
                                                                    sink);
                      });
}

DWORD QmxUnregisterForNotificationsPrinter(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->unregisterForNotificationsPrinter(r, id(clientId), id(handle), -1);
  });
}

}  // extern "C"
