// Threads: creation with a waitable handle and an exit code, ExitThread,
// recorded priorities, and the objects behind the current thread's and the
// current process's pseudo-handles.
#include "platform/kernel/ObjectTable.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cxxabi.h>

namespace platform::kernel {
namespace {

// The thread objects of the calling thread, one per root it was seen in.
// Threads that the layer did not start end their objects here (exit code 0);
// the main thread is ended by its process instead.
struct CurrentThread {
  std::vector<std::shared_ptr<KernelObject>> objects;
  DWORD exitCode = 0;
  ~CurrentThread() {
    if (getpid() == static_cast<pid_t>(GetCurrentThreadId())) return;
    for (auto& object : objects) endThread(*object, exitCode);
  }
};

thread_local CurrentThread currentThread;

std::shared_ptr<KernelObject> currentThreadObject() {
  auto table = Table::current();
  if (!table) return nullptr;
  for (auto& object : currentThread.objects)
    if (object->table == table) return object;
  auto object = threadObject(table, getpid(), static_cast<std::int32_t>(GetCurrentThreadId()));
  if (object) currentThread.objects.push_back(object);
  return object;
}

struct CurrentProcess {
  std::mutex lock;
  std::shared_ptr<KernelObject> object;
};

std::shared_ptr<KernelObject> currentProcessObject() {
  static auto* state = new CurrentProcess;  // never destroyed
  auto table = Table::current();
  if (!table) return nullptr;
  std::lock_guard guard(state->lock);
  if (!state->object || state->object->table != table) state->object = processObject(table, getpid(), selfStartTime());
  return state->object;
}

std::shared_ptr<HandleObject> resolvePseudoHandle(HANDLE handle) {
  const DWORD error = GetLastError();
  std::shared_ptr<HandleObject> object;
  if (handle == GetCurrentThread()) object = currentThreadObject();
  else if (handle == GetCurrentProcess()) object = currentProcessObject();
  SetLastError(error);
  return object;
}

[[maybe_unused]] const bool resolverInstalled = [] {
  setPseudoHandleResolver(&resolvePseudoHandle);
  return true;
}();

struct ThreadStart {
  std::function<DWORD()> body;
  std::shared_ptr<KernelObject> object;
};

// Ends the thread object when the body returns or ExitThread unwinds it.
struct ThreadEnd {
  KernelObject& object;
  ~ThreadEnd() { endThread(object, currentThread.exitCode); }
};

void* threadMain(void* argument) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
  auto object = start->object;
  auto control = object->threadControl;
  currentThread.objects.push_back(object);
  const DWORD threadId = GetCurrentThreadId();
  // The id is in the table before it is reported, so that whoever has the
  // id finds the thread's object by it.
  {
    Locked locked(*object->table);
    if (ObjectSlot* slot = object->slot(locked)) slot->tid = static_cast<std::int32_t>(threadId);
  }
  {
    std::unique_lock guard(control->lock);
    control->threadId = threadId;
    control->reported = true;
    control->changed.notify_all();
    control->changed.wait(guard, [&] { return control->suspendCount == 0; });
  }
  ThreadEnd end{*object};
  // The body and what it holds go before the end is signalled: a thread
  // that waits for this one may then free what the body refers to.
  auto body = std::move(start->body);
  start.reset();
  currentThread.exitCode = body();
  body = nullptr;
  return nullptr;
}

// The id a started thread reports at its first step.
DWORD reportedThreadId(KernelObject::ThreadControl& control) {
  std::unique_lock guard(control.lock);
  control.changed.wait(guard, [&] { return control.reported; });
  return control.threadId;
}

// Starts a thread that runs `body`; its handle, or null with the last error.
HANDLE startThread(std::function<DWORD()> body, SIZE_T stackSize, DWORD flags, DWORD* threadId) {
  auto table = Table::current();
  if (!table) return nullptr;
  std::uint32_t index = kNone;
  std::uint32_t serial = 0;
  {
    Locked locked(*table);
    index = table->allocate(locked, Kind::Thread, {});
    if (index == kNone) return nullptr;
    ObjectSlot& slot = locked.shared.objects[index];
    slot.pid = getpid();
    slot.exitCode = STILL_ACTIVE;
    serial = slot.serial;
  }
  auto object = std::make_shared<KernelObject>(table, index, serial, Kind::Thread);
  auto control = std::make_shared<KernelObject::ThreadControl>();
  control->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
  object->threadControl = control;

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // The stack size asked for is a minimum: the system rounds small sizes up
  // to its own granularity, and a tiny stack would not survive here.
  std::size_t defaultSize = 0;
  pthread_attr_getstacksize(&attributes, &defaultSize);
  if (stackSize > defaultSize) pthread_attr_setstacksize(&attributes, stackSize);
  auto* start = new ThreadStart{std::move(body), object};
  pthread_t thread;
  const int rc = pthread_create(&thread, &attributes, &threadMain, start);
  pthread_attr_destroy(&attributes);
  if (rc != 0) {
    delete start;
    SetLastError(rc == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : win32ErrorFromErrno(rc));
    return nullptr;
  }
  // The kernel's id of a thread is known only to the thread itself: the
  // creator waits for it only when asked for it, since a wait here costs
  // every thread start a hand-off to the new thread and back.
  if (threadId) *threadId = reportedThreadId(*control);
  return insertHandle(object);
}

bool validThreadPriority(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL:
      return true;
    default:
      return false;
  }
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE handle = startThread([start, parameter] { return start(parameter); }, stackSize, creationFlags, threadId);
  if (handle) {
    if (attributes) recordSecurity(*kernelObjectOf(handle), attributes);
    SetLastError(ERROR_SUCCESS);
  }
  return handle;
}

std::uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned (*start)(void*), void* argument, unsigned initFlag,
                              unsigned* threadId) {
  if (!start) {
    errno = EINVAL;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD id = 0;
  HANDLE handle = startThread([start, argument] { return static_cast<DWORD>(start(argument)); }, stackSize,
                              initFlag & CREATE_SUSPENDED, threadId ? &id : nullptr);
  if (!handle) {
    errno = EAGAIN;
    return 0;
  }
  if (threadId) *threadId = id;
  return reinterpret_cast<std::uintptr_t>(handle);
}

void ExitThread(DWORD exitCode) {
  currentThread.exitCode = exitCode;
  // Unwinds the thread's stack (destructors run) and ends it.
  pthread_exit(nullptr);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) { return exitCodeOf(thread, Kind::Thread, exitCode); }

BOOL SetThreadPriority(HANDLE thread, int priority) {
  auto object = kernelObjectOf(thread, Kind::Thread);
  if (!object) return FALSE;
  if (!validThreadPriority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Locked locked(*object->table);
  ObjectSlot* slot = object->slot(locked);
  if (!slot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  slot->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  auto object = kernelObjectOf(thread, Kind::Thread);
  if (!object) return THREAD_PRIORITY_ERROR_RETURN;
  Locked locked(*object->table);
  ObjectSlot* slot = object->slot(locked);
  if (!slot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  return slot->priority;
}

DWORD ResumeThread(HANDLE thread) {
  auto object = kernelObjectOf(thread, Kind::Thread);
  if (!object) return static_cast<DWORD>(-1);
  auto control = object->threadControl;
  if (!control) return 0;
  std::lock_guard guard(control->lock);
  const DWORD previous = control->suspendCount;
  if (previous > 0 && --control->suspendCount == 0) control->changed.notify_all();
  return previous;
}

DWORD SuspendThread(HANDLE thread) {
  auto object = kernelObjectOf(thread, Kind::Thread);
  if (!object) return static_cast<DWORD>(-1);
  auto control = object->threadControl;
  if (control) {
    std::lock_guard guard(control->lock);
    if (control->suspendCount > 0) return control->suspendCount++;
  }
  SetLastError(ERROR_NOT_SUPPORTED);
  return static_cast<DWORD>(-1);
}

DWORD GetThreadId(HANDLE thread) {
  auto object = kernelObjectOf(thread, Kind::Thread);
  if (!object) return 0;
  // A thread started here may not have reported its id yet.
  if (object->threadControl) return reportedThreadId(*object->threadControl);
  Locked locked(*object->table);
  ObjectSlot* slot = object->slot(locked);
  return slot ? static_cast<DWORD>(slot->tid) : 0;
}
