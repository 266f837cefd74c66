#include "service/print/JobStateStore.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/LazySingleton.h"
#include "service/print/JobState.h"

namespace {

LazySingleton<JobStateStore> instance;

}  // namespace

JobStateStore* JobStateStore::getInstance() {
  return instance.get([] { return std::unique_ptr<JobStateStore>(new JobStateStore()); });
}

void JobStateStore::destroyInstance() { instance.destroy(); }

JobStateStore::JobStateStore() = default;

JobStateStore::~JobStateStore() = default;

JobState* JobStateStore::find(DWORD handle) {
  CriticalSectionLock guard(lock);
  const auto found = states.find(handle);
  return found == states.end() ? nullptr : found->second.get();
}

std::shared_ptr<JobState> JobStateStore::hold(DWORD handle) {
  CriticalSectionLock guard(lock);
  const auto found = states.find(handle);
  return found == states.end() ? nullptr : found->second;
}

JobState* JobStateStore::add(DWORD handle) {
  CriticalSectionLock guard(lock);
  auto& slot = states[handle];
  if (!slot) slot = std::make_shared<JobState>();
  return slot.get();
}

void JobStateStore::remove(DWORD handle) {
  CriticalSectionLock guard(lock);
  states.erase(handle);
}

void JobStateStore::clear() {
  CriticalSectionLock guard(lock);
  states.clear();
}
