#include "client/connection/ComClient.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/Win32Exception.h"
#include "platform/modules/modules.h"

#include <cstring>
#include <vector>

namespace client {

HMODULE ownModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ownModule), &module);
  return module;
}

namespace {

GUID guidOf(const std::string& text) {
  GUID guid{};
  if (!platform::com::guidFromText(text, guid))
    throw Win32Exception("Localize::stringToGUID(): StringToGUID failed", ERROR_INVALID_PARAMETER, "Localize", 0);
  return guid;
}

}  // namespace

DWORD resultOfFailure(HRESULT hr) {
  const DWORD code = HRESULT_CODE(hr);
  return code != 0 ? code : ERROR_GEN_FAILURE;
}

Servers::~Servers() { closeAll(); }

void Servers::closeAll() {
  std::map<std::string, Server> closing;
  std::set<std::string> started;
  {
    std::lock_guard guard(lock);
    closing.swap(servers);
    started.swap(remoteStarted);
  }
  for (auto& [machine, server] : closing) server.qmx->Release();
  for (const std::string& machine : started) loader.stopRemoteQmx(machine);
}

HRESULT Servers::activate(const std::string& machine, IQmx** qmx) {
  std::vector<WCHAR> wide(machine.begin(), machine.end());
  wide.push_back(0);
  COSERVERINFO info{};
  if (!machine.empty()) info.pwszName = wide.data();
  MULTI_QI request{&identities.serverIid, nullptr, S_OK};
  const HRESULT hr =
      CoCreateInstanceEx(identities.serverClsid, nullptr,
                         CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
                         machine.empty() ? nullptr : &info, 1, &request);
  if (FAILED(hr) || FAILED(request.hr) || !request.pItf) {
    if (request.pItf) request.pItf->Release();
    return FAILED(hr) ? hr : FAILED(request.hr) ? request.hr : E_NOINTERFACE;
  }
  *qmx = static_cast<IQmx*>(request.pItf);
  return S_OK;
}

IQmx* Servers::get(const std::string& machine, DWORD& error, std::uint64_t& connection) {
  bool made = false;
  std::function<void(const std::string&, std::uint64_t, IQmx*)> listener;
  IQmx* qmx = nullptr;
  {
    std::lock_guard guard(lock);
    qmx = getLocked(machine, error, connection, made);
    listener = madeListener;
  }
  // Outside the lock: the listener calls the new server.
  if (made && listener) listener(machine, connection, qmx);
  return qmx;
}

IQmx* Servers::getLocked(const std::string& machine, DWORD& error, std::uint64_t& connection, bool& made) {
  auto found = servers.find(machine);
  if (found != servers.end()) {
    if (platform::com::isConnected(found->second.qmx) && (connection == 0 || connection == found->second.connection)) {
      found->second.qmx->AddRef();
      connection = found->second.connection;
      return found->second.qmx;
    }
    if (!platform::com::isConnected(found->second.qmx)) {
      found->second.qmx->Release();
      servers.erase(found);
    }
  }
  if (connection != 0) {
    error = RPC_S_SERVER_UNAVAILABLE;
    return nullptr;
  }
  IQmx* qmx = nullptr;
  HRESULT hr = activate(machine, &qmx);
  if (FAILED(hr) && loader.startRemoteQmx(machine) == 0) {
    // The loader has started the communication system there: once more.
    remoteStarted.insert(machine);
    hr = activate(machine, &qmx);
  }
  if (FAILED(hr)) {
    // The activation's HRESULT itself: its low bits alone would read as an
    // unrelated Win32 number (CO_E_SERVER_EXEC_FAILURE is ...0005).
    error = static_cast<DWORD>(hr);
    clientLog(1, "COMServer::COMServer() hr=0x" + hresultText(hr));
    return nullptr;
  }
  connection = ++connections;
  servers[machine] = {qmx, connection};
  if (lostListener) {
    // The callbacks of this connection's client ids hear of its loss at
    // once, not at the client's next call.
    platform::com::onConnectionLost(
        qmx, [listener = lostListener, machine, number = connection] { listener(machine, number); });
  }
  qmx->AddRef();
  made = true;
  return qmx;
}

void Servers::whenMade(std::function<void(const std::string&, std::uint64_t, IQmx*)> made) {
  std::lock_guard guard(lock);
  madeListener = std::move(made);
}

void Servers::whenLost(std::function<void(const std::string&, std::uint64_t)> lost) {
  std::lock_guard guard(lock);
  lostListener = std::move(lost);
}

void Servers::forget(const std::string& machine, IQmx* broken) {
  std::lock_guard guard(lock);
  auto found = servers.find(machine);
  if (found == servers.end() || found->second.qmx != broken) return;
  clientLog(1, "COMServer: the server of \"" + machine + "\" is gone; its client ids are void");
  found->second.qmx->Release();
  servers.erase(found);
}

void Clients::add(LONG clientId, const std::string& machine, std::uint64_t connection) {
  std::lock_guard guard(lock);
  clients[clientId] = {machine, connection, connection, clientId};
}

bool Clients::get(LONG clientId, std::string& machine, std::uint64_t& connection) {
  std::lock_guard guard(lock);
  auto found = clients.find(clientId);
  if (found == clients.end()) return false;
  machine = found->second.machine;
  connection = found->second.connection;
  return true;
}

bool Clients::sinkRoute(LONG clientId, std::string& machine, std::uint64_t& connection, LONG& serverId) {
  std::lock_guard guard(lock);
  auto found = clients.find(clientId);
  if (found == clients.end()) return false;
  machine = found->second.machine;
  connection = found->second.sinkConnection;
  serverId = found->second.serverId;
  return true;
}

std::vector<LONG> Clients::sinkIdsOf(const std::string& machine, std::uint64_t connection) {
  std::lock_guard guard(lock);
  std::vector<LONG> ids;
  for (const auto& [id, client] : clients)
    if (client.machine == machine && client.sinkConnection == connection) ids.push_back(client.serverId);
  return ids;
}

std::vector<std::pair<LONG, LONG>> Clients::sinksElsewhere(const std::string& machine, std::uint64_t connection) {
  std::lock_guard guard(lock);
  std::vector<std::pair<LONG, LONG>> ids;
  for (const auto& [id, client] : clients)
    if (client.machine == machine && client.sinkConnection != connection) ids.emplace_back(id, client.serverId);
  return ids;
}

void Clients::moveSinks(LONG clientId, std::uint64_t connection, LONG serverId) {
  std::lock_guard guard(lock);
  auto found = clients.find(clientId);
  if (found == clients.end()) return;
  found->second.sinkConnection = connection;
  found->second.serverId = serverId;
}

ComClient::Log::Log() {
  Localize::createInstance(ownModule());
  BasicLogger::createInstance();
  if (clientLogEnabled(8)) clientLog(8, "ComClient loaded by " + programPath());
}

ComClient::Log::~Log() {
  if (clientLogEnabled(8)) clientLog(8, "ComClient is unloaded by " + programPath());
  BasicLogger::destroyInstance();
  Localize::destroyInstance();
}

ComClient::ComClient() {
  Localize* localize = Localize::getInstance();
  identities.serverClsid = guidOf(localize->getServerCLSID());
  identities.serverIid = guidOf(localize->getServerIID());
  identities.eventSinkIid = guidOf(localize->getEventsIID());
  loader = std::make_unique<PeerToPeerLoaderClient>();
  serverTable = std::make_unique<Servers>(identities, *loader);
}

// The connections go before the loader: a machine that it started is
// stopped through it.
ComClient::~ComClient() { serverTable.reset(); }

DWORD ComClient::getClientId(LONG* clientId, const std::string& machine, const Worker& worker) {
  const auto ask = [&](std::uint64_t& connection) {
    return forwardTo(machine, connection, worker, [&](IQmx* qmx, LONG* result) {
      return qmx->getClientId(result, clientId, machine.c_str());
    });
  };
  std::uint64_t connection = 0;
  DWORD result = ask(connection);
  if (result == RPC_S_SERVER_UNAVAILABLE) {
    // The server died before its connection told: a new id depends on no
    // earlier call, so it is asked of the next server at once.
    connection = 0;
    result = ask(connection);
  }
  if (result == 0) clientTable.add(*clientId, machine, connection);
  return result;
}

}  // namespace client
