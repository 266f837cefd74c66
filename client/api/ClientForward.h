// What the export files share: the forwarding of one call and the sink
// registration.
#pragma once

#include "client/api/ClientLayer.h"
#include "service/api/QmxApi.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace client {

inline constexpr DWORD kNotInitialized = ERROR_NOT_READY;

template <class Call>
DWORD forward(DWORD clientId, Call&& call) {
  LayerRef layer;
  if (!layer) return kNotInitialized;
  return layer->com.forward(static_cast<LONG>(clientId), call);
}

inline LONG* asLong(DWORD* value) { return reinterpret_cast<LONG*>(value); }
inline LONG id(DWORD value) { return static_cast<LONG>(value); }

// Keeps the callback with the handler first, then hands the handler to the
// server as the client's sink.
template <class Register>
DWORD registerSink(EventHandler ClientLayer::*handler, DWORD clientId, DWORD handle, void* callback,
                   Register&& call) {
  LayerRef layer;
  if (!layer) return kNotInitialized;
  EventHandler& sink = (*layer.operator->()).*handler;
  if (callback) sink.registerCallback(id(clientId), id(handle), callback);
  const IID& iid = layer->com.ids().eventSinkIid;
  return layer->com.forward(id(clientId), [&](IQmx* qmx, LONG* result) { return call(qmx, result, iid, &sink); });
}


// "12:7:" gives 12 and 7; a piece after the last ":" is no handle.
inline void reportHandles(const std::vector<char>& list, DWORD clientId, DeviceEnumCallback callback) {
  const std::string text(list.data(), strnlen(list.data(), list.size()));
  std::size_t at = 0;
  for (std::size_t colon; (colon = text.find(':', at)) != std::string::npos; at = colon + 1)
    callback(clientId, static_cast<DWORD>(std::atol(text.substr(at, colon - at).c_str())));
}

// Per entry a length byte and the print object's name, a length byte and
// the port name; a zero length ends the list.
inline void reportNamePairs(const std::vector<unsigned char>& list, DWORD clientId, WindowsEnumCallback callback) {
  std::size_t at = 0;
  while (at < list.size() && list[at] != 0) {
    const std::size_t nameLength = list[at];
    if (at + 1 + nameLength >= list.size()) return;
    const std::string name(reinterpret_cast<const char*>(&list[at + 1]), nameLength);
    at += 1 + nameLength;
    const std::size_t portLength = list[at];
    if (at + 1 + portLength > list.size()) return;
    const std::string port(reinterpret_cast<const char*>(&list[at + 1]), portLength);
    at += 1 + portLength;
    callback(clientId, name.c_str(), port.c_str());
  }
}

}  // namespace client
