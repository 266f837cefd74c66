// The binding of the peer-to-peer loader's client library (module prefix +
// "pplc.dll"), an outside library that can start the communication system
// on a machine whose server cannot be activated. It is bound once with the
// connection layer; when it is missing, or its "Initialize" refuses, every
// start request answers that error without calling anything, so that the
// caller does not try the activation again.
#pragma once

#include "export/Common/BasicDll.h"
#include "platform/base/base.h"

#include <memory>
#include <string>

namespace client {

class PeerToPeerLoaderClient {
 public:
  // Binds the library and calls its "Initialize"; never throws.
  PeerToPeerLoaderClient();
  // "Uninitialize" when ready, then the library is freed.
  ~PeerToPeerLoaderClient();
  PeerToPeerLoaderClient(const PeerToPeerLoaderClient&) = delete;
  PeerToPeerLoaderClient& operator=(const PeerToPeerLoaderClient&) = delete;

  // 0 when the loader started the communication system on the machine
  // ("" this machine; one leading "\\" is dropped), else the loader's
  // answer or why it could not be asked (never 0 then).
  DWORD startRemoteQmx(const std::string& machine);
  // The loader's answer (not looked at by the callers).
  DWORD stopRemoteQmx(const std::string& machine);

  bool isReady() const { return ready; }

 private:
  struct Handler {
    void initialize(BasicDll<Handler>&) {}
    void uninitialize(BasicDll<Handler>&) {}
  };
  using Library = BasicDll<Handler>;

  DWORD call(const char* exportName, const std::string& machine);

  std::unique_ptr<Library> library;
  bool ready = false;
  DWORD error = ERROR_MOD_NOT_FOUND;
};

// The name as the loader takes it: without one leading "\\".
std::string loaderMachineName(const std::string& machine);

}  // namespace client
