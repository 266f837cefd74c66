#include "service/api/ExportTrace.h"

#include "service/model/settings/ServiceLog.h"

bool ExportTrace::traceEnabled() { return serviceLogEnabled(logChannelServer, 2); }

void ExportTrace::open(std::string text) {
  trace.emplace(serviceLogger(), &logChannelServer, std::move(text), 2, true);
}

std::string ExportTrace::deviceText(const char* name, DWORD handle, DWORD clientId) {
  return std::string(name) + "(" + std::to_string(handle) + ") clientId=" + std::to_string(clientId);
}

std::string ExportTrace::clientText(const char* name, DWORD clientId) {
  return std::string(name) + "() clientId=" + std::to_string(clientId);
}

void ExportTrace::log(const std::string& message) {
  if (isEnabled()) trace->log(message);
}
