#include "service/model/frame/DeviceInterface.h"

#include "export/Common/CriticalSectionLock.h"

DeviceInterface::DeviceInterface() = default;

DeviceInterface::~DeviceInterface() = default;

int DeviceInterface::getOpenCount(DWORD clientId) {
  CriticalSectionLock guard(lock);
  const auto found = openCounts.find(clientId);
  return found == openCounts.end() ? 0 : found->second;
}

DWORD DeviceInterface::getJobOwner() {
  CriticalSectionLock guard(lock);
  return jobOwner;
}

void DeviceInterface::countOpen(DWORD clientId) {
  CriticalSectionLock guard(lock);
  ++openCounts[clientId];
}

DeviceInterface::CloseStep DeviceInterface::lookAtClose(DWORD clientId) {
  const auto found = openCounts.find(clientId);
  if (found == openCounts.end()) return CloseStep::NotOpen;
  return found->second == 1 ? CloseStep::LastOpen : CloseStep::FurtherOpen;
}

void DeviceInterface::countClose(DWORD clientId) {
  const auto found = openCounts.find(clientId);
  if (found == openCounts.end()) return;
  if (--found->second <= 0) openCounts.erase(found);
}
