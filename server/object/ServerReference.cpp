/*
 * Counts through COM's process reference count; the release that reaches zero sets an event that
 * is made once, on demand.
 */
#include "server/object/ServerReference.h"

#include "platform/com/com.h"
#include "platform/kernel/kernel.h"
#include "server/log/ServerLog.h"

#include <mutex>

HANDLE serverShutdownEvent() {
  static std::once_flag made;
  static HANDLE event = nullptr;
  std::call_once(made, [] { event = CreateEventA(nullptr, TRUE, FALSE, nullptr); });
  return event;
}

void addServerReference() { CoAddRefServerProcess(); }

ULONG releaseServerReference() {
  const ULONG left = CoReleaseServerProcess();
  if (left != 0) return left;
  serverLog(8, "Server reference is 0");
  // A failed creation leaves the event null, and then nothing is signalled.
  if (HANDLE event = serverShutdownEvent()) SetEvent(event);
  return 0;
}
