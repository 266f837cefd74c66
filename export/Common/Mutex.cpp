#include "export/Common/Mutex.h"

#include "export/Common/Win32Exception.h"
#include "platform/kernel/kernel.h"

Mutex::Mutex(bool initialOwner, const std::string& name, bool openToEveryone) : name(name) {
  SECURITY_DESCRIPTOR descriptor{};
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  if (openToEveryone) {
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION))
      throw Win32Exception("Mutex::Mutex() InitializeSecurityDescriptor failed", GetLastError(), "", 0);
    if (!SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE))
      throw Win32Exception("Mutex::Mutex() SetSecurityDescriptorDacl failed", GetLastError(), "", 0);
    attributes.lpSecurityDescriptor = &descriptor;
  }
  handle = CreateMutexA(openToEveryone ? &attributes : nullptr, initialOwner, name.empty() ? nullptr : name.c_str());
  if (!handle) THROW_WIN32("Mutex::createMutex() CreateMutex failed", GetLastError());
  // An existing named mutex is opened, not owned: only count what we got.
  if (initialOwner && GetLastError() != ERROR_ALREADY_EXISTS) {
    ownerThreadId.store(GetCurrentThreadId());
    acquireCount.store(1);
  }
}

Mutex::~Mutex() {
  if (handle) CloseHandle(handle);
}

bool Mutex::acquire(DWORD milliseconds) {
  if (milliseconds == 0) return false;
  const DWORD outcome = WaitForSingleObject(handle, milliseconds);
  if (outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED) {
    const DWORD self = GetCurrentThreadId();
    // A first acquisition (or one taken over from a dead owner, whose
    // acquisitions died with it) counts from 1; a recursive one adds 1.
    if (outcome == WAIT_ABANDONED || ownerThreadId.load() != self || acquireCount.load() == 0) {
      ownerThreadId.store(self);
      acquireCount.store(1);
    } else {
      acquireCount.fetch_add(1);
    }
    return true;
  }
  if (outcome == WAIT_TIMEOUT) return false;
  THROW_WIN32("Mutex::acquire() WaitForSingleObject failed", GetLastError());
}

void Mutex::release() {
  if (ownerThreadId.load() != GetCurrentThreadId()) return;
  // Zero the count before the mutex goes: the next owner counts afresh.
  int count = acquireCount.exchange(0);
  for (; count > 0; --count) {
    if (!ReleaseMutex(handle)) {
      acquireCount.store(count - 1);
      THROW_WIN32("Mutex::release() ReleaseMutex failed", GetLastError());
    }
  }
}
