#include "transports/daz1/core/Daz1Log.h"

#include "service/model/settings/ServiceLog.h"

BasicLogger* daz1Logger() { return serviceLogger(); }

bool daz1LogEnabled(unsigned level) { return serviceLogEnabled(logChannelDaz1Transport, level); }

void daz1Log(unsigned level, const std::string& text) { serviceLog(logChannelDaz1Transport, level, text); }
