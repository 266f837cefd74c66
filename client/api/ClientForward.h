// What the export files share: the call frame (function trace, refusals,
// forwarding with the failure lines of its worker, the exported function's
// own failure line) and the sink registration.
//
// The trace is written on "ComClient" at level 2: "+" and the trace name on
// entry, "-", the trace name and " rc=" with the result text on exit. The
// trace name and the result text are built only when that level is on.
#pragma once

#include "client/api/ClientLayer.h"
#include "client/connection/ClientLog.h"
#include "export/Common/BasicLogger.h"
#include "export/Common/Exception.h"
#include "export/Common/FunctionTrace.h"
#include "service/api/QmxApi.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace client {

inline constexpr DWORD kNotInitialized = ERROR_NOT_READY;

// The names of one function's lines: the function itself (its trace), its
// own failure line, and its worker's COM error and exception lines.
struct Names {
  const char* function;
  const char* exceptionLine;
  Worker worker;
  // The failure line shows the exception's message after the line's name
  // instead of " exception=" and its code.
  bool messageInException = false;
};

// The common names: "QmxOpenPrinter", "QmxOpenPrinter()" and
// "QmxOpenPrinterRunnable()" for both worker lines.
#define PNQT_CLIENT_NAMES(name)                                                    \
  ::client::Names {                                                                \
#name, #name "()", ::client::Worker { #name "Runnable()", #name "Runnable()" } \
  }

inline std::string deviceTraceName(const char* function, DWORD handle, DWORD clientId) {
  return std::string(function) + "(" + std::to_string(handle) + ")" + " clientId=" + std::to_string(clientId);
}

inline std::string clientTraceName(const char* function, DWORD clientId) {
  return std::string(function) + "()" + " clientId=" + std::to_string(clientId);
}

class Call {
 public:
  // The trace of a function with a device handle: "Name(handle) clientId=id".
  Call(const Names& names, DWORD clientId, DWORD handle) : names(names), clientId(clientId) {
    if (layer && tracingOn()) open(deviceTraceName(names.function, handle, clientId));
  }
  // A trace name of the function's own.
  template <class TraceName>
  Call(const Names& names, DWORD clientId, TraceName traceName) : names(names), clientId(clientId) {
    if (layer && tracingOn()) open(traceName());
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // An argument refused by the library itself.
  DWORD refuse() {
    result(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  // A refusal whose exit line carries no result.
  DWORD refuseWithoutResult() {
    noResult();
    return ERROR_INVALID_PARAMETER;
  }

  // Runs the call's body (which returns the result); whatever it throws
  // becomes its code with the function's failure line, never a crash in
  // the caller. The exit line shows the result unless changed after.
  template <class Body>
  DWORD run(Body&& body) {
    DWORD outcome;
    try {
      outcome = body();
    } catch (const Exception& exception) {
      outcome = exception.getCode() != 0 ? exception.getCode() : ERROR_GEN_FAILURE;
      clientLog(1, std::string(names.exceptionLine) + exceptionText(exception, outcome));
    } catch (const std::bad_alloc&) {
      outcome = ERROR_NOT_ENOUGH_MEMORY;
      clientLog(1, std::string(names.exceptionLine) + " exception=" + std::to_string(outcome));
    } catch (...) {
      outcome = ERROR_GEN_FAILURE;
      clientLog(1, std::string(names.exceptionLine) + " exception=" + std::to_string(outcome));
    }
    result(outcome);
    return outcome;
  }

  // One server call for the call's client id, with the worker's lines.
  template <class Forwarded>
  DWORD forward(Forwarded&& call) {
    if (!layer) return kNotInitialized;
    return layer->com.forward(static_cast<LONG>(clientId), names.worker, call);
  }
  // The layer the call holds (null when the library is not initialised).
  const LayerRef& held() const { return layer; }

  // The exit line's text after " rc=": text() is called only when traced.
  template <class Text>
  void resultText(Text text) {
    if (trace) exitText = text();
  }
  void result(DWORD code) {
    if (trace) exitText = std::to_string(code);
  }
  // The exit line ends after the trace name.
  void noResult() { exitText.reset(); }
  bool traced() const { return trace.has_value(); }

  ~Call() {
    if (trace && exitText) trace->setResult(*exitText);
  }

  const Names names;

 private:
  static bool tracingOn() { return clientLogEnabled(2); }
  void open(std::string name);
  std::string exceptionText(const Exception& exception, DWORD code) const;

  // Held for the whole call, so that the last QmxUninitialize (and the
  // logger with it) waits for the call to end.
  LayerRef layer;
  const DWORD clientId;
  std::optional<FunctionTrace> trace;  // written when it goes, after ~Call
  std::optional<std::string> exitText;
};

inline LONG* asLong(DWORD* value) { return reinterpret_cast<LONG*>(value); }
inline LONG id(DWORD value) { return static_cast<LONG>(value); }

// Keeps the callback with the handler first, then hands the handler to the
// server as the client's sink; a registration the server did not take
// drops a callback that was not there before. `call` registers the sink
// under the server's id it is given (again with a new server, when the
// server is gone).
// `failureCategory`: the notification category whose error notification
// tells the callback that the server's connection is lost.
inline DWORD registerSink(Call& frame, EventHandler ClientLayer::*handler, DWORD clientId, DWORD handle, void* callback,
                          EventHandler::SinkCall call, LONG failureCategory = 0) {
  const LayerRef& layer = frame.held();
  if (!layer) return kNotInitialized;
  EventHandler& sink = (*layer.operator->()).*handler;
  const bool replaced = callback && sink.registerCallback(id(clientId), id(handle), callback, failureCategory, call);
  const IID& iid = layer->com.ids().eventSinkIid;
  const DWORD result =
      frame.forward([&](IQmx* qmx, LONG* answer) { return call(qmx, answer, id(clientId), iid, &sink); });
  if (result != 0 && callback && !replaced) sink.unregisterCallback(id(clientId), id(handle));
  return result;
}

// Opens a device (`call` forwards the open); once it is open, sinks of
// this process that wait for it are registered.
template <class Open>
DWORD openDevice(Call& frame, DWORD handle, Open&& call) {
  const DWORD result = frame.forward(call);
  if (result == 0) frame.held()->renewPending(handle);
  return result;
}

// Drops the callback and unregisters the sink where it is registered:
// `call(qmx, &result, serverId)`.
template <class Unregister>
DWORD unregisterSink(Call& frame, EventHandler ClientLayer::*handler, DWORD clientId, DWORD handle, Unregister&& call) {
  const LayerRef& layer = frame.held();
  if (!layer) return kNotInitialized;
  std::string machine;
  std::uint64_t connection = 0;
  LONG serverId = id(clientId);
  layer->com.clients().sinkRoute(id(clientId), machine, connection, serverId);
  ((*layer.operator->()).*handler).unregisterCallback(serverId, id(handle));
  return layer->com.forwardSink(id(clientId), frame.names.worker, call);
}

// "12:7:" gives 12 and 7; a piece after the last ":" is no handle. The
// list is read within its buffer only.
void reportHandles(const std::vector<char>& list, DWORD clientId, DeviceEnumCallback callback, const char* entryLine);

// Per entry a length byte and the print object's name, a length byte and
// the port name; a zero length ends the list.
void reportNamePairs(const std::vector<unsigned char>& list, DWORD clientId, WindowsEnumCallback callback,
                     const char* entryLine);

// Result and trace texts of the exports.
inline std::string text(const char* value) { return value ? value : ""; }
inline std::string number(DWORD value) { return std::to_string(value); }
inline std::string number(LONG value) { return std::to_string(static_cast<DWORD>(value)); }
// "result key=K", the result text of the property calls.
inline std::string keyText(DWORD result, const char* key) { return number(result) + " key=" + text(key); }

// The device enumerations: the server fills a list of `size` bytes (`ask`
// forwards the call with the list and its size), whose entries reach the
// client's callback; the exit line names the transport.
template <class List, class Callback, class Report, class Ask>
DWORD enumerate(Call& call, DWORD clientId, const char* transport, Callback callback, const char* entryLine,
                std::size_t size, Report report, Ask&& ask) {
  const DWORD result = call.run([&] {
    List list(size, 0);
    const DWORD answer = call.forward([&](IQmx* qmx, LONG* r) {
      return ask(qmx, r, reinterpret_cast<unsigned char*>(list.data()), id(static_cast<DWORD>(list.size())));
    });
    if (answer == 0) report(list, clientId, callback, entryLine);
    return answer;
  });
  call.resultText([&] { return number(result) + " transport=" + transport; });
  return result;
}

// Device handles, the answer of the printer, scanner and panel lists.
template <class Ask>
DWORD enumerateHandles(Call& call, DWORD clientId, const char* transport, DeviceEnumCallback callback,
                       const char* entryLine, Ask&& ask) {
  return enumerate<std::vector<char>>(call, clientId, transport, callback, entryLine, 2048, reportHandles, ask);
}

// Print object and port name pairs, the answer of the system-device lists.
template <class Ask>
DWORD enumerateNamePairs(Call& call, DWORD clientId, const char* transport, WindowsEnumCallback callback,
                         const char* entryLine, Ask&& ask) {
  return enumerate<std::vector<unsigned char>>(call, clientId, transport, callback, entryLine, 65793, reportNamePairs,
                                               ask);
}

}  // namespace client
