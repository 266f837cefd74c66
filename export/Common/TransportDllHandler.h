// Makes a BasicDll a transport plug-in handle: after the library is loaded
// its "TransportInitialize" runs (a result other than 0 fails the load), and
// before it is unloaded its "TransportUninitialize".
#pragma once

#include "export/Common/BasicDll.h"

class TransportDllHandler : public DllHandler {
 public:
  TransportDllHandler();
  ~TransportDllHandler() override;

  void initialize(BasicDll<TransportDllHandler>& dll);
  void uninitialize(BasicDll<TransportDllHandler>& dll);
};
