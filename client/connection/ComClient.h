// The client library's connection layer: the COM identities of the
// communication server, one connection per server machine, the table of
// client ids with the machine that issued each, and the forwarding of one
// call to the server behind a client id.
//
// A server that went away is never reported as success: the call that finds
// the connection broken fails with the channel's error (1722), the broken
// connection is dropped, and a later call activates a new server.
//
// When a server cannot be activated, the peer-to-peer loader is asked to
// start the communication system on that machine, and activation is tried
// once more; a machine started so is stopped again through the loader when
// the connections are closed.
//
// Locks: `Servers::lock` and `Clients::lock` are never held together.
// `Servers::lock` is held while a connection is being made (activation is
// bounded by the platform's activation time-out, the loader by its own), so
// that one connection per machine is made.
#pragma once

#include "client/connection/ClientLog.h"
#include "client/connection/PeerToPeerLoaderClient.h"
#include "platform/com/com.h"
#include "tools/proxy/QmxInterfaces.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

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
  Servers(const ComIdentities& identities, PeerToPeerLoaderClient& loader) : identities(identities), loader(loader) {}
  ~Servers();
  // The machine's server with one reference added. `connection` 0 asks
  // for any connection, made when there is no live one, and is set to the
  // connection's number; another number asks for that connection only: when
  // it is gone the result is null with 1722 (its client ids mean nothing to
  // a new server). On failure null and `error` the Win32 number (never 0).
  IQmx* get(const std::string& machine, DWORD& error, std::uint64_t& connection);
  // Releases every connection; a machine that the loader started is
  // stopped through it.
  void closeAll();
  // Drops the machine's connection when it is still `broken`.
  void forget(const std::string& machine, IQmx* broken);
  // Told (on a thread of the connection) when a connection made from now
  // on is broken by its server: the machine and the connection's number.
  void whenLost(std::function<void(const std::string&, std::uint64_t)> lost);
  // Told (on the thread that made it, before any call goes through it)
  // when a connection is made: the machine, its number and its server.
  void whenMade(std::function<void(const std::string&, std::uint64_t, IQmx*)> made);

 private:
  HRESULT activate(const std::string& machine, IQmx** qmx);
  // get under the lock; `made` tells that the connection is new.
  IQmx* getLocked(const std::string& machine, DWORD& error, std::uint64_t& connection, bool& made);

  const ComIdentities identities;
  PeerToPeerLoaderClient& loader;
  struct Server {
    IQmx* qmx = nullptr;
    std::uint64_t connection = 0;
  };
  std::mutex lock;
  std::map<std::string, Server> servers;
  std::uint64_t connections = 0;
  std::set<std::string> remoteStarted;
  std::function<void(const std::string&, std::uint64_t)> lostListener;         // set before any call
  std::function<void(const std::string&, std::uint64_t, IQmx*)> madeListener;  // set before any call
};

// The client ids issued to this process, with the machine of each.
// Each id belongs to the connection that received it: its calls go there
// only, and fail once that connection is gone. Its sinks may move on: when
// the server is gone, a new connection to the machine registers them again
// under an id of the new server (their route).
class Clients {
 public:
  void add(LONG clientId, const std::string& machine, std::uint64_t connection);
  bool get(LONG clientId, std::string& machine, std::uint64_t& connection);
  // Where the id's sinks are registered, and under which id of that server.
  bool sinkRoute(LONG clientId, std::string& machine, std::uint64_t& connection, LONG& serverId);
  // The server's ids of the sinks registered through the connection.
  std::vector<LONG> sinkIdsOf(const std::string& machine, std::uint64_t connection);
  // The ids whose sinks are registered through another connection of the
  // machine than `connection` (one that is gone): {client's id, server's id}.
  std::vector<std::pair<LONG, LONG>> sinksElsewhere(const std::string& machine, std::uint64_t connection);
  void moveSinks(LONG clientId, std::uint64_t connection, LONG serverId);

 private:
  struct Client {
    std::string machine;
    std::uint64_t connection = 0;  // of the id's calls
    std::uint64_t sinkConnection = 0;
    LONG serverId = 0;  // of its sinks
  };
  std::mutex lock;
  std::map<LONG, Client> clients;
};

// The names of a forwarded call's failure lines (null: no line): the
// channel's failure as "<comError> COM error = 0x<hresult>" at
// `comErrorLevel`, and a call that found no server as "<exception>
// exception=<code>" at level 1.
struct Worker {
  const char* comError = nullptr;
  const char* exception = nullptr;
  unsigned comErrorLevel = 1;
};

// The turning of a failed HRESULT into the call's Win32 result: its low 16
// bits, and a failure whose low bits are 0 still a failure.
DWORD resultOfFailure(HRESULT hr);

class ComClient {
 public:
  // Makes the log and reads the identities (throws Win32Exception when they
  // are missing), then binds the peer-to-peer loader.
  ComClient();
  ~ComClient();

  const ComIdentities& ids() const { return identities; }
  Servers& servers() { return *serverTable; }
  Clients& clients() { return clientTable; }

  // Asks the server of `machine` for a client id.
  DWORD getClientId(LONG* clientId, const std::string& machine, const Worker& worker);

  // One call for the client id: `call(qmx, &result)` returns the HRESULT.
  // An id this process never received fails with 1.
  template <class Call>
  DWORD forward(LONG clientId, const Worker& worker, Call&& call) {
    std::string machine;
    std::uint64_t connection = 0;
    if (!clientTable.get(clientId, machine, connection)) return failed(worker, ERROR_INVALID_FUNCTION);
    return forwardTo(machine, connection, worker, call);
  }

  // A call about the id's sinks (their unregistration): `call(qmx, &result,
  // serverId)` goes where they are registered, under the server's id.
  template <class Call>
  DWORD forwardSink(LONG clientId, const Worker& worker, Call&& call) {
    std::string machine;
    std::uint64_t connection = 0;
    LONG serverId = 0;
    if (!clientTable.sinkRoute(clientId, machine, connection, serverId)) return failed(worker, ERROR_INVALID_FUNCTION);
    return forwardTo(machine, connection, worker, [&](IQmx* qmx, LONG* result) { return call(qmx, result, serverId); });
  }

  template <class Call>
  DWORD forwardTo(const std::string& machine, std::uint64_t& connection, const Worker& worker, Call&& call) {
    ScopedApartment apartment;
    DWORD error = 0;
    ServerCall server(serverTable->get(machine, error, connection));
    if (!server.get()) return failed(worker, error);
    LONG result = 0;
    const HRESULT hr = call(server.get(), &result);
    if (SUCCEEDED(hr)) return static_cast<DWORD>(result);
    if (!platform::com::isConnected(server.get())) serverTable->forget(machine, server.get());
    if (worker.comError && (worker.comErrorLevel == 1 || clientLogEnabled(worker.comErrorLevel)))
      clientLog(worker.comErrorLevel, std::string(worker.comError) + " COM error = 0x" + hresultText(hr));
    return resultOfFailure(hr);
  }

 private:
  static DWORD failed(const Worker& worker, DWORD error) {
    if (worker.exception) clientLog(1, std::string(worker.exception) + " exception=" + std::to_string(error));
    return error;
  }

  struct Log {
    Log();
    ~Log();
  };

  Log log;  // first made, last gone
  ComIdentities identities;
  std::unique_ptr<PeerToPeerLoaderClient> loader;
  std::unique_ptr<Servers> serverTable;
  Clients clientTable;
};

// The client library's own module (where its settings and texts are found).
HMODULE ownModule();

}  // namespace client
