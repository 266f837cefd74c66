// The exports that touch no device: counted start and stop of the service,
// client ids and client information, resume and suspend, and the
// registration of transport plug-ins.
#include "export/Common/BasicLogger.h"
#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Localize.h"
#include "export/Common/RegistrySettings.h"
#include "export/Common/Win32Exception.h"
#include "platform/base/base.h"
#include "service/api/ExportSupport.h"
#include "service/api/ExportTrace.h"
#include "service/api/QmxApi.h"
#include "service/api/ServiceCore.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>
#include <cctype>
#include <mutex>

using namespace qmx;

namespace {

// Covers QmxInitialize and QmxUninitialize only.
CriticalSection& initializeLock() {
  static CriticalSection lock;
  return lock;
}
LONG initializeCount = 0;

std::mutex clientIdLock;
DWORD nextClientId = 0;
bool clientIdSeeded = false;

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void logCount(const char* function) {
  serviceLog(logChannelServer, 8, [&] { return std::string(function) + " initializeCount=" + text(initializeCount); });
}

}  // namespace

bool qmx::isSecretKey(const std::string& key) {
  // A descriptor names its property in its Name element; a plain key is the name.
  std::string name = propertyKeyName(key);
  if (name.empty()) name = key;
  if (RegistrySettings::isSecretValue(name)) return true;
  const std::string lower = lowerCase(name);
  return lower.find("pin") != std::string::npos || lower.find("password") != std::string::npos;
}

DWORD QmxInitialize() {
  CriticalSectionLock guard(initializeLock());
  try {
    if (initializeCount == 0) ServiceCore::getInstance();
    ++initializeCount;
    logCount("QmxInitialize()");
    return ERROR_SUCCESS;
  } catch (const Win32Exception& e) {
    return e.getCode();
  }
}

DWORD QmxUninitialize() {
  CriticalSectionLock guard(initializeLock());
  try {
    // A stop without a start is answered and changes nothing: the count
    // never goes below zero, so the next start still makes the core.
    if (initializeCount == 0) {
      logCount("QmxUninitialize()");
      return ERROR_SUCCESS;
    }
    --initializeCount;
    logCount("QmxUninitialize()");
    if (initializeCount == 0) {
      BasicLogger::disable();
      ServiceCore::destroyInstance();
    }
    return ERROR_SUCCESS;
  } catch (const Win32Exception& e) {
    return e.getCode();
  }
}

DWORD QmxGetClientId(DWORD* clientId, const char*) {
  if (!clientId) {
    serviceLog(logChannelServer, 8, [&] { return "QmxGetClientId() bad parameter"; });
    return ERROR_INVALID_PARAMETER;
  }
  std::lock_guard<std::mutex> guard(clientIdLock);
  if (!clientIdSeeded) {
    nextClientId = GetTickCount();
    clientIdSeeded = true;
  }
  const DWORD id = nextClientId == 0 ? 1 : nextClientId;
  *clientId = id;
  nextClientId = id + 1;
  return ERROR_SUCCESS;
}

DWORD QmxSetClientInfo(DWORD clientId, const char* key, const char* value) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxSetClientInfo", clientId); });
  if (!key || !value) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  trace.setResultText(
      [&] { return text(ERROR_SUCCESS) + " key=" + key + " value=" + (isSecretKey(key) ? "<hidden>" : value); });
  return ERROR_SUCCESS;
}

DWORD QmxResume() {
  ExportTrace trace([] { return std::string("QmxResume()"); });
  trace.setResult(ERROR_SUCCESS);
  return ERROR_SUCCESS;
}

DWORD QmxSuspend() {
  ExportTrace trace([] { return std::string("QmxSuspend()"); });
  trace.setResult(ERROR_SUCCESS);
  return ERROR_SUCCESS;
}

DWORD QmxAddTransport(const char* moduleFile) {
  ExportTrace trace([] { return std::string("QmxAddTransport()"); });
  if (!moduleFile) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  Localize::createInstance(serviceModuleHandle());
  // The service runs for every user of the machine: only a plain module
  // file of the program's own folder is ever registered or loaded.
  DWORD result = ERROR_INVALID_PARAMETER;
  if (Transports::checkModuleFile(moduleFile) == 0) {
    Transports* transports = Transports::getInstance();
    result = transports->addTransport(moduleFile);
    if (result == ERROR_SUCCESS) result = transports->installTransport(moduleFile);
  }
  trace.setResultText([&] { return text(result) + " transport=" + moduleFile; });
  return result;
}

DWORD QmxRemoveTransport(const char* transport) {
  ExportTrace trace([] { return std::string("QmxRemoveTransport()"); });
  if (!transport) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  // The registry lists need the localisation object, also before the first start.
  Localize::createInstance(serviceModuleHandle());
  const DWORD result = Transports::getInstance()->removeTransport(transport);
  trace.setResultText([&] { return text(result) + " transport=" + transport; });
  return result;
}
