#include "server/events/ComInitialize.h"

#include "server/events/ComException.h"

ComInitialize::ComInitialize() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(result)) throw ComException("CoInitializeEx() failed", result, "ComInitialize", 16);
}

ComInitialize::~ComInitialize() { CoUninitialize(); }
