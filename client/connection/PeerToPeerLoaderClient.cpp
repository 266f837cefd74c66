#include "client/connection/PeerToPeerLoaderClient.h"

#include "client/connection/ClientLog.h"
#include "export/Common/Localize.h"

namespace client {

namespace {
using Initialize = DWORD (*)();
using MachineCall = DWORD (*)(const char* machine);

template <class Function>
Function as(FARPROC address) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

DWORD codeOf(const Exception& exception) {
  return exception.getCode() != 0 ? exception.getCode() : ERROR_GEN_FAILURE;
}
}  // namespace

std::string loaderMachineName(const std::string& machine) {
  return machine.rfind("\\\\", 0) == 0 ? machine.substr(2) : machine;
}

PeerToPeerLoaderClient::PeerToPeerLoaderClient() {
  try {
    library = std::make_unique<Library>((Localize::getInstance()->getLocalId() + "pplc.dll").c_str());
    const auto initialize = as<Initialize>(library->getProcAddress("Initialize"));
    const DWORD result = initialize();
    ready = result == 0;
    // An "Initialize" that refuses leaves nothing to ask: its answer is the
    // error of every later request.
    if (!ready) error = result;
  } catch (const Exception& exception) {
    error = codeOf(exception);
  } catch (...) {
    error = ERROR_GEN_FAILURE;
  }
  if (!ready && clientLogEnabled(8))
    clientLog(8, "PeerToPeerLoaderClient: the loader's client library is not ready, error=" + std::to_string(error));
}

PeerToPeerLoaderClient::~PeerToPeerLoaderClient() {
  if (!library) return;
  try {
    if (ready) as<Initialize>(library->getProcAddress("Uninitialize"))();
  } catch (...) {
    // The library is freed all the same.
  }
  library.reset();
}

DWORD PeerToPeerLoaderClient::call(const char* exportName, const std::string& machine) {
  if (!ready) return error;
  try {
    const std::string name = loaderMachineName(machine);
    return as<MachineCall>(library->getProcAddress(exportName))(name.c_str());
  } catch (const Exception& exception) {
    return codeOf(exception);
  }
}

DWORD PeerToPeerLoaderClient::startRemoteQmx(const std::string& machine) {
  const DWORD result = call("StartRemoteQmx", machine);
  if (clientLogEnabled(8))
    clientLog(8, "PeerToPeerLoaderClient::startRemoteQmx() machine=" + loaderMachineName(machine) +
                     " result=" + std::to_string(result));
  return result;
}

DWORD PeerToPeerLoaderClient::stopRemoteQmx(const std::string& machine) { return call("StopRemoteQmx", machine); }

}  // namespace client
