/*
 * Counts the client library's callbacks in progress, so that withdraw can wait for the last one.
 * Reading the client and raising the count happen under one lock, so a callback is either counted
 * or sees null.
 */
#include "legacy/api/CallbackBinding.h"

#include "legacy/api/LegacyLibrary.h"

namespace legacy {

CallbackBinding::CallbackBinding() {
  LegacyProcess& process = legacyProcess();
  std::lock_guard guard(process.callbackLock);
  client_ = process.qmxClient.load();
  if (client_) ++process.callbacksInFlight;
}

CallbackBinding::~CallbackBinding() {
  if (!client_) return;
  LegacyProcess& process = legacyProcess();
  std::lock_guard guard(process.callbackLock);
  if (--process.callbacksInFlight == 0) process.callbacksEnded.notify_all();
}

void CallbackBinding::withdraw() {
  LegacyProcess& process = legacyProcess();
  std::unique_lock guard(process.callbackLock);
  // Cleared before the wait, so that no new callback can join the count.
  process.qmxClient = nullptr;
  // Each callback's calls into the client library end within their own
  // time-outs.
  process.callbacksEnded.wait(guard, [&] { return process.callbacksInFlight == 0; });
}

}  // namespace legacy
