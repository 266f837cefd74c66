#include "export/Common/Event.h"

#include "export/Common/Win32Exception.h"
#include "platform/kernel/kernel.h"

Event::Event(bool manualReset, bool initiallySignalled, const std::string& name, bool openToEveryone)
    : name(name) {
  SECURITY_DESCRIPTOR descriptor{};
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  if (openToEveryone) {
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION))
      THROW_WIN32("Event::Event() InitializeSecurityDescriptor failed", GetLastError());
    if (!SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE))
      THROW_WIN32("Event::Event() SetSecurityDescriptorDacl failed", GetLastError());
    attributes.lpSecurityDescriptor = &descriptor;
  }
  handle = CreateEventA(openToEveryone ? &attributes : nullptr, manualReset, initiallySignalled,
                        name.empty() ? nullptr : name.c_str());
  if (!handle) throw Win32Exception("Event::createEvent() failed", GetLastError(), "", 0);
}

Event::Event(const std::string& name) : name(name) {
  handle = OpenEventA(EVENT_ALL_ACCESS, TRUE, name.c_str());
  if (!handle) THROW_WIN32("Event::openEvent() failed", GetLastError());
}

Event::~Event() {
  if (handle) CloseHandle(handle);
}

void Event::set() {
  result.store(0);
  failed.store(false);
  if (!SetEvent(handle)) THROW_WIN32("Event::set() failed", GetLastError());
}

void Event::set(DWORD code) {
  result.store(code);
  failed.store(true);
  if (!SetEvent(handle)) THROW_WIN32("Event::set() failed", GetLastError());
}

void Event::reset() {
  if (!ResetEvent(handle)) THROW_WIN32("Event::reset() failed", GetLastError());
  failed.store(false);
  result.store(0);
}

bool Event::wait(DWORD milliseconds) {
  const DWORD outcome = WaitForSingleObject(handle, milliseconds);
  if (outcome == WAIT_FAILED) THROW_WIN32("Event::wait() failed", GetLastError());
  if (outcome != WAIT_OBJECT_0) return false;
  return !failed.exchange(false);
}
