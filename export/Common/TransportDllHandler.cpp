#include "export/Common/TransportDllHandler.h"

TransportDllHandler::TransportDllHandler() = default;

TransportDllHandler::~TransportDllHandler() = default;

void TransportDllHandler::initialize(BasicDll<TransportDllHandler>& dll) {
  auto initialize =
      reinterpret_cast<DWORD (*)()>(reinterpret_cast<void (*)()>(dll.getProcAddress("TransportInitialize")));
  if (initialize() != 0) THROW_WIN32("Unable to initialize DLL=", GetLastError());
}

void TransportDllHandler::uninitialize(BasicDll<TransportDllHandler>& dll) {
  auto uninitialize =
      reinterpret_cast<DWORD (*)()>(reinterpret_cast<void (*)()>(dll.getProcAddress("TransportUninitialize")));
  uninitialize();
}
