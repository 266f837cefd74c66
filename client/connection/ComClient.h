// The client library's connection layer: the COM identities of the
// communication server, one connection per server machine, the table of
// client ids with the machine that issued each, and the forwarding of one
// call to the server behind a client id.
//
// A server that went away is never reported as success: the call that finds
// the connection broken fails with the channel's error (1722), the broken
// connection is dropped, and a later call activates a new server.
//
// Locks: `Servers::lock` and `Clients::lock` are never held together.
// `Servers::lock` is held while a connection is being made (activation is
// bounded by the platform's activation time-out), so that one connection
// per machine is made.
#pragma once

#include "platform/com/com.h"
#include "tools/proxy/QmxInterfaces.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace client {

// Longest server machine name taken (the Windows path limit).
inline constexpr std::size_t kMaxMachineName = 260;

struct ComIdentities {
  CLSID serverClsid{};
  IID serverIid{};
  IID eventSinkIid{};
};

// Holds one reference to a server interface and COM on the calling thread
// for one call.
class ServerCall {
 public:
  explicit ServerCall(IQmx* qmx) : qmx(qmx) {}
  ~ServerCall() {
    if (qmx) qmx->Release();
  }
  ServerCall(const ServerCall&) = delete;
  ServerCall& operator=(const ServerCall&) = delete;
  IQmx* get() const { return qmx; }

 private:
  IQmx* qmx;
};

// Joins the calling thread to the multithreaded apartment for a scope.
class ScopedApartment {
 public:
  ScopedApartment() : joined(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~ScopedApartment() {
    if (joined) CoUninitialize();
  }
  ScopedApartment(const ScopedApartment&) = delete;
  ScopedApartment& operator=(const ScopedApartment&) = delete;

 private:
  bool joined;
};

// The connections by machine name ("" this machine).
class Servers {
 public:
  explicit Servers(const ComIdentities& identities) : identities(identities) {}
  ~Servers();
  // The machine's server with one reference added. `connection` 0 asks
  // for any connection, made when there is no live one, and is set to the
  // connection's number; another number asks for that connection only: when
  // it is gone the result is null with 1722 (its client ids mean nothing to
  // a new server). On failure null and `error` the Win32 number (never 0).
  IQmx* get(const std::string& machine, DWORD& error, std::uint64_t& connection);
  // Releases every connection.
  void closeAll();
  // Drops the machine's connection when it is still `broken`.
  void forget(const std::string& machine, IQmx* broken);

 private:
  const ComIdentities identities;
  struct Server {
    IQmx* qmx = nullptr;
    std::uint64_t connection = 0;
  };
  std::mutex lock;
  std::map<std::string, Server> servers;
  std::uint64_t connections = 0;
};

// The client ids issued to this process, with the machine of each.
// Each id belongs to the connection that received it.
class Clients {
 public:
  void add(LONG clientId, const std::string& machine, std::uint64_t connection);
  bool get(LONG clientId, std::string& machine, std::uint64_t& connection);

 private:
  std::mutex lock;
  std::map<LONG, std::pair<std::string, std::uint64_t>> clients;
};

// The turning of a failed HRESULT into the call's Win32 result: its low 16
// bits, and a failure whose low bits are 0 still a failure.
DWORD resultOfFailure(HRESULT hr);

class ComClient {
 public:
  // Reads the identities (throws Win32Exception when they are missing).
  ComClient();
  ~ComClient();

  const ComIdentities& ids() const { return identities; }
  Servers& servers() { return *serverTable; }
  Clients& clients() { return clientTable; }

  // Asks the server of `machine` for a client id.
  DWORD getClientId(LONG* clientId, const std::string& machine);

  // One call for the client id: `call(qmx, &result)` returns the HRESULT.
  template <class Call>
  DWORD forward(LONG clientId, Call&& call) {
    std::string machine;
    std::uint64_t connection = 0;
    if (!clientTable.get(clientId, machine, connection)) return ERROR_INVALID_FUNCTION;
    return forwardTo(machine, connection, call);
  }

  template <class Call>
  DWORD forwardTo(const std::string& machine, std::uint64_t& connection, Call&& call) {
    ScopedApartment apartment;
    DWORD error = 0;
    ServerCall server(serverTable->get(machine, error, connection));
    if (!server.get()) return error;
    LONG result = 0;
    const HRESULT hr = call(server.get(), &result);
    if (SUCCEEDED(hr)) return static_cast<DWORD>(result);
    if (!platform::com::isConnected(server.get())) serverTable->forget(machine, server.get());
    return resultOfFailure(hr);
  }

 private:
  ComIdentities identities;
  std::unique_ptr<Servers> serverTable;
  Clients clientTable;
};

// Logs on the channel "ComClient" when the logger exists.
void clientLog(unsigned level, const std::string& text);

// The client library's own module (where its settings and texts are found).
HMODULE ownModule();

}  // namespace client
