#include "transports/usb1/core/Usb1Log.h"

#include "service/model/settings/ServiceLog.h"

BasicLogger* usb1Logger() { return serviceLogger(); }

bool usb1LogEnabled(const LogChannel& channel, unsigned level) { return serviceLogEnabled(channel, level); }

void usb1Log(const LogChannel& channel, unsigned level, const std::string& text) { serviceLog(channel, level, text); }
