// The discovery exports: a discovery over the transports of a word, and a
// transport's default discovery parameters. Discoveries run on the calling
// thread, one transport after the other.
#include "platform/base/base.h"
#include "service/api/ExportSupport.h"
#include "service/api/ExportTrace.h"
#include "service/api/QmxApi.h"
#include "service/model/plugins/Discoverer.h"
#include "service/model/plugins/DiscoveryManager.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>
#include <list>

using namespace qmx;

DWORD QmxDiscovery(DWORD clientId, const char* transport, const char* parameters) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxDiscovery", clientId); });
  DWORD result = ERROR_INVALID_PARAMETER;
  if (transport) {
    std::list<std::string> names;
    Transports::getInstance()->getTransportNames(transport, names);
    // Only the last transport's result reaches the caller; a missing
    // parameters text is an empty one.
    result = ERROR_SUCCESS;
    for (const std::string& name : names) {
      result = DiscoveryManager::getInstance()->discover(name, parameters ? parameters : "");
      if (result != ERROR_SUCCESS && serviceLogEnabled(logChannelServer, 8))
        serviceLog(logChannelServer, 8,
                   std::string("QmxDiscovery()") + " DiscoveryManager.discover(" + name + ")" + " error=" +
                       text(result));
    }
  }
  trace.setResultText([&] { return text(result) + " transport=" + (transport ? transport : ""); });
  return result;
}

DWORD QmxGetDiscoveryDefaults(DWORD clientId, const char* transport, char* buffer, DWORD size, DWORD* needed) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxGetDiscoveryDefaults", clientId); });
  DWORD result = ERROR_INVALID_PARAMETER;
  if (transport && buffer && needed && size != 0) {
    *needed = 0;
    result = Transports::getInstance()->getDiscoverer(transport)->doGetDiscoveryDefaults(buffer, size, needed);
  }
  trace.setResultText([&] {
    // Only what the discoverer wrote into the buffer is shown.
    const DWORD shown = result == ERROR_SUCCESS ? std::min(*needed, size) : 0;
    return text(result) + " transport=" + (transport ? transport : "") + " default=" + std::string(buffer ? buffer : "", shown);
  });
  return result;
}

DWORD QmxSetDiscoveryDefaults(DWORD clientId, const char* transport, const char* defaults) {
  ExportTrace trace([&] { return ExportTrace::clientText("QmxSetDiscoveryDefaults", clientId); });
  DWORD result = ERROR_INVALID_PARAMETER;
  if (transport && defaults)
    result = Transports::getInstance()->getDiscoverer(transport)->doSetDiscoveryDefaults(defaults);
  trace.setResultText([&] {
    return text(result) + " transport=" + (transport ? transport : "") + " defaults=" + (defaults ? defaults : "");
  });
  return result;
}
