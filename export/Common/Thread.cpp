#include "export/Common/Thread.h"

#include "export/Common/Event.h"
#include "export/Common/Win32Exception.h"
#include "platform/kernel/kernel.h"

// What the new thread needs; shared with it, so that a thread left to
// finish on its own never reaches into a destroyed Thread.
struct Thread::StartRecord {
  Runnable* runnable = nullptr;
  Event* startEvent = nullptr;  // set before run() by start()
  Event* doneEvent = nullptr;   // set after run() by startAndWait()
};

namespace {

std::shared_ptr<Thread::StartRecord> takeRecord(void* argument) {
  auto* holder = static_cast<std::shared_ptr<Thread::StartRecord>*>(argument);
  std::shared_ptr<Thread::StartRecord> record = std::move(*holder);
  delete holder;
  return record;
}

// Each body runs its runnable guarded: an exception must not leave a thread
// (it would end the process); its code becomes the exit code.
unsigned startBody(void* argument) {
  auto record = takeRecord(argument);
  Runnable* runnable = record->runnable;
  try {
    // After this signal the starter frees the event: it is not touched again.
    record->startEvent->set();
  } catch (...) {
  }
  return Thread::runHere(runnable);
}

unsigned plainBody(void* argument) {
  auto record = takeRecord(argument);
  return Thread::runHere(record->runnable);
}

unsigned signallingBody(void* argument) {
  auto record = takeRecord(argument);
  const unsigned code = Thread::runHere(record->runnable);
  try {
    record->doneEvent->set();
  } catch (...) {
  }
  return code;
}

}  // namespace

Thread::Thread(Runnable* runnable) : startRecord(std::make_shared<StartRecord>()), runnable(runnable) {
  startRecord->runnable = runnable;
}

Thread::~Thread() {
  if (!threadHandle) return;
  if (!detached) wait(INFINITE);
  CloseHandle(threadHandle);
}

HANDLE Thread::begin(unsigned (*body)(void*), const char* operation) {
  if (threadHandle) throw Win32Exception(operation, ERROR_BUSY, "", 0);
  auto* argument = new std::shared_ptr<StartRecord>(startRecord);
  // The id is asked for when wanted: asking at the start would hold the
  // starter until the new thread has run.
  const std::uintptr_t handle = _beginthreadex(nullptr, stackSize, body, argument, 0, nullptr);
  if (handle == 0) {
    const DWORD error = GetLastError();
    delete argument;
    throw Win32Exception(operation, error, "", 0);
  }
  threadHandle = reinterpret_cast<HANDLE>(handle);
  return threadHandle;
}

void Thread::start() {
  Event started(true, false, "", false);
  startRecord->startEvent = &started;
  begin(startBody, "Thread::start()");
  SetThreadPriority(threadHandle, priority);
  started.wait(INFINITE);
  startRecord->startEvent = nullptr;
}

void Thread::startAndWait() {
  Event done(false, false, "", false);
  startRecord->doneEvent = &done;
  begin(signallingBody, "Thread::startAndWait()");
  done.wait(INFINITE);
  WaitForSingleObject(threadHandle, INFINITE);
  startRecord->doneEvent = nullptr;
}

HANDLE Thread::launch() { return begin(plainBody, "Thread::launch()"); }

DWORD Thread::runHere(Runnable* runnable) {
  try {
    return runnable ? runnable->run() : 0;
  } catch (const Exception& e) {
    return e.getCode() != 0 ? e.getCode() : ERROR_INTERNAL_ERROR;
  } catch (...) {
    return ERROR_INTERNAL_ERROR;
  }
}

DWORD Thread::getThreadId() const { return threadHandle ? GetThreadId(threadHandle) : 0; }

bool Thread::getHandle(HANDLE& out) const {
  if (!threadHandle) return false;
  out = threadHandle;
  return true;
}

bool Thread::getExitCode(DWORD& code) const {
  if (!threadHandle) return false;
  DWORD value = 0;
  if (!GetExitCodeThread(threadHandle, &value) || value == STILL_ACTIVE) return false;
  code = value;
  return true;
}

bool Thread::wait(DWORD milliseconds) const {
  if (!threadHandle) return false;
  const DWORD result = WaitForSingleObject(threadHandle, milliseconds);
  return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

bool Thread::stop(DWORD milliseconds) {
  if (runnable && (!threadHandle || !wait(0))) runnable->requestStop();
  if (!threadHandle) return true;
  return wait(milliseconds);
}
