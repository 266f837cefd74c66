/*
 * Forwards the transport's log calls to the service's logger with the channel fixed, so callers
 * choose only a level.
 */
#include "transports/dov3/core/Dov3Log.h"

#include "service/model/settings/ServiceLog.h"

BasicLogger* dov3Logger() { return serviceLogger(); }

bool dov3LogEnabled(unsigned level) { return serviceLogEnabled(logChannelDov3Transport, level); }

void dov3Log(unsigned level, const std::string& text) { serviceLog(logChannelDov3Transport, level, text); }
