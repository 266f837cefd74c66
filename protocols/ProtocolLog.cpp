/*
 * Sends traces and lines to the server channel through a logger fetched anew at each call;
 * protocolLog drops its line when there is none, and an inactive trace gets a null logger.
 */
#include "protocols/ProtocolLog.h"

#include "export/Common/RegistryLogger.h"

FunctionTrace protocolTrace(const char* functionName) {
  const bool active = protocolLogEnabled(2);
  return FunctionTrace(active ? BasicLogger::getRegistryLogger() : nullptr, &logChannelServer,
                       active ? functionName : "", 2, active);
}

bool protocolLogEnabled(unsigned level) { return isLogEnabled(logChannelServer, level); }

void protocolLog(unsigned level, const std::string& text) {
  if (BasicLogger* logger = BasicLogger::getRegistryLogger()) logger->log(logChannelServer, level, text);
}
