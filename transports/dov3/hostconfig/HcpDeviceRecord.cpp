#include "transports/dov3/hostconfig/HcpDeviceRecord.h"

bool HcpDeviceRecord::addDeviceId(const std::string& id) {
  if (deviceIds.size() >= kMaxListEntries) return false;
  deviceIds.push_back(id);
  return true;
}

bool HcpDeviceRecord::addAttached(LONG flag) {
  if (attached.size() >= kMaxListEntries) return false;
  attached.push_back(flag);
  return true;
}
