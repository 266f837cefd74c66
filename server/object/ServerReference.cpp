#include "server/object/ServerReference.h"

#include "platform/com/com.h"
#include "platform/kernel/kernel.h"
#include "server/log/ServerLog.h"

#include <atomic>

namespace {
std::atomic<HANDLE> shutdownEvent{nullptr};
}

void setShutdownEvent(HANDLE event) { shutdownEvent.store(event); }

void addServerReference() { CoAddRefServerProcess(); }

ULONG releaseServerReference() {
  const ULONG left = CoReleaseServerProcess();
  if (left != 0) return left;
  serverLog(8, "Server reference is 0");
  if (HANDLE event = shutdownEvent.load()) SetEvent(event);
  return 0;
}
