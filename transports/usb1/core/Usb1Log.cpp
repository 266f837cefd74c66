#include "transports/usb1/core/Usb1Log.h"

#include "platform/base/base.h"
#include "service/model/settings/ServiceLog.h"

BasicLogger* usb1Logger() { return serviceLogger(); }

bool usb1LogEnabled(const LogChannel& channel, unsigned level) { return serviceLogEnabled(channel, level); }

void usb1Log(const LogChannel& channel, unsigned level, const std::string& text) { serviceLog(channel, level, text); }

bool Usb1LevelCheck::enabled() {
  const std::uint64_t now = GetTickCount();
  const std::uint64_t known = answer_.load(std::memory_order_relaxed);
  if ((known & 2u) && (known >> 32) == now) return (known & 1u) != 0;
  const bool on = usb1LogEnabled(channel_, level_);
  answer_.store(now << 32 | 2u | (on ? 1u : 0u), std::memory_order_relaxed);
  return on;
}
