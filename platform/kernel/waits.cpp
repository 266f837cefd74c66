// Events, mutexes, semaphores and the wait calls over every waitable kind.
#include "platform/kernel/ObjectTable.h"

#include "platform/base/annotations.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace platform::kernel {
namespace {

constexpr DWORD kNotYet = 0xFFFFFFFEu;
// How often a waiter re-checks that the owner of a mutex it waits for still
// runs (a process killed outright leaves no trace but its absence).
constexpr std::int64_t kOwnerCheckNanoseconds = 50'000'000;

std::int64_t monotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void futexWait(std::uint32_t* word, std::int64_t nanoseconds) {
  timespec timeout{};
  timespec* limit = nullptr;
  if (nanoseconds >= 0) {
    timeout.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    limit = &timeout;
  }
  syscall(SYS_futex, word, FUTEX_WAIT, 0u, limit, nullptr, 0);
}

std::int32_t currentTid() { return static_cast<std::int32_t>(GetCurrentThreadId()); }

// A waitable object of a handle: kernel objects except mappings, and the
// objects of other modules that name an event.
std::shared_ptr<KernelObject> waitableOf(HANDLE handle) {
  auto base = lookupHandle(handle);
  if (!base) return nullptr;
  auto object = std::dynamic_pointer_cast<KernelObject>(base);
  if (!object) {
    if (auto* through = dynamic_cast<WaitableThroughEvent*>(base.get()))
      object = std::dynamic_pointer_cast<KernelObject>(through->waitEvent());
  }
  if (!object || object->kind == Kind::Mapping) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return object;
}

// Acquire: a slot freed without the lock was last read by its old owner.
bool inUse(const WaiterSlot& slot) { return __atomic_load_n(&slot.inUse, __ATOMIC_ACQUIRE) != 0; }

// A waiter slot of the calling thread, registered on the objects of one
// wait from construction (under the lock) to destruction (under the lock,
// or without it once the wait was granted: see leaveGranted).
class Waiter {
 public:
  Waiter(Locked& locked, const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll)
      : locked_(locked) {
    SharedTable& shared = locked.shared;
    for (std::uint32_t i = 0; i < kWaiterSlots; ++i) {
      WaiterSlot& slot = shared.waiters[i];
      if (inUse(slot)) continue;
      __atomic_store_n(&slot.inUse, 1u, __ATOMIC_RELAXED);
      __atomic_store_n(&slot.futex, kParked, __ATOMIC_RELAXED);
      slot.process = locked.table.self();
      slot.tid = currentTid();
      slot.count = 0;
      slot.result = 0;
      bool grantable = !waitAll;
      for (const auto& object : objects) {
        if (object->kind == Kind::Mutex) grantable = false;
        if (std::find(slot.objects, slot.objects + slot.count, object->index) != slot.objects + slot.count) {
          // A granted index must be the caller's index.
          grantable = false;
          continue;
        }
        slot.objects[slot.count++] = object->index;
        ++shared.objects[object->index].waiters;
      }
      slot.grantable = grantable ? 1 : 0;
      shared.waiterHighWater = std::max(shared.waiterHighWater, i + 1);
      index_ = i;
      return;
    }
  }

  ~Waiter() {
    if (index_ == kNone) return;
    SharedTable& shared = locked_.shared;
    WaiterSlot& slot = shared.waiters[index_];
    for (std::uint32_t k = 0; k < slot.count; ++k) --shared.objects[slot.objects[k]].waiters;
    slot.count = 0;
    __atomic_store_n(&slot.inUse, 0u, __ATOMIC_RELAXED);
    while (shared.waiterHighWater > 0 && !inUse(shared.waiters[shared.waiterHighWater - 1])) --shared.waiterHighWater;
  }

  bool registered() const { return index_ != kNone; }
  std::uint32_t* futex() { return &locked_.shared.waiters[index_].futex; }
  void rearm() { __atomic_store_n(futex(), kParked, __ATOMIC_RELAXED); }
  bool granted() { return registered() && __atomic_load_n(futex(), __ATOMIC_ACQUIRE) == kGranted; }
  DWORD result() { return locked_.shared.waiters[index_].result; }

  // Frees the slot of a granted wait without the lock: the granter already
  // unregistered it from its objects, so nothing but this thread reads it
  // until it is free. The high-water mark shrinks at the next locked change.
  void leaveGranted() {
    __atomic_store_n(&locked_.shared.waiters[index_].inUse, 0u, __ATOMIC_RELEASE);
    index_ = kNone;
  }

 private:
  Locked& locked_;
  std::uint32_t index_ = kNone;
};

// Whether the object would satisfy a wait of the calling thread now.
bool available(Locked& locked, KernelObject& object, ObjectSlot& slot, bool checkOwners, bool& poll) {
  switch (slot.kind) {
    case Kind::Event:
    case Kind::Thread:
    case Kind::Process:
      return slot.signalled != 0;
    case Kind::Semaphore:
      return slot.count > 0;
    case Kind::Mutex:
      if (slot.ownerProcess == kNone) return true;
      if (slot.ownerProcess == locked.table.self() && slot.ownerThread == currentTid()) return true;
      if (checkOwners && !object.table->checkOwner(locked, object.index)) return true;
      poll = true;
      return false;
    default:
      return false;
  }
}

// Takes the object for the calling thread; true when it was an abandoned mutex.
bool consume(Locked& locked, KernelObject& object, ObjectSlot& slot) {
  switch (slot.kind) {
    case Kind::Event:
      if (!slot.manualReset) slot.signalled = 0;
      return false;
    case Kind::Semaphore:
      --slot.count;
      return false;
    case Kind::Mutex: {
      if (slot.ownerProcess != kNone) {
        ++slot.recursion;
        return false;
      }
      slot.ownerProcess = locked.table.self();
      slot.ownerThread = currentTid();
      slot.recursion = 1;
      noteMutexOwner(object.table);
      const bool abandoned = slot.abandoned != 0;
      slot.abandoned = 0;
      return abandoned;
    }
    default:
      return false;
  }
}

DWORD tryAcquire(Locked& locked, const std::vector<std::shared_ptr<KernelObject>>& objects,
                 std::vector<ObjectSlot*>& slots, bool waitAll, bool checkOwners, bool& poll) {
  poll = false;
  const auto count = static_cast<DWORD>(objects.size());
  if (!waitAll) {
    for (DWORD i = 0; i < count; ++i)
      if (available(locked, *objects[i], *slots[i], checkOwners, poll)) {
        annotateHappensAfter(slots[i]);
        return (consume(locked, *objects[i], *slots[i]) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
      }
    return kNotYet;
  }
  bool all = true;
  for (DWORD i = 0; i < count; ++i)
    if (!available(locked, *objects[i], *slots[i], checkOwners, poll)) all = false;
  if (!all) return kNotYet;
  DWORD result = WAIT_OBJECT_0;
  for (DWORD i = 0; i < count; ++i) {
    annotateHappensAfter(slots[i]);
    if (consume(locked, *objects[i], *slots[i]) && result == WAIT_OBJECT_0) result = WAIT_ABANDONED_0 + i;
  }
  return result;
}

// Applies the signal half of SignalObjectAndWait (and of the plain calls).
bool signalLocked(Locked& locked, KernelObject& object, LONG releaseCount, LPLONG previous) {
  ObjectSlot* slot = object.slot(locked);
  if (!slot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  switch (slot->kind) {
    case Kind::Event:
      slot->signalled = 1;
      break;
    case Kind::Mutex:
      if (slot->ownerProcess != locked.table.self() || slot->ownerThread != currentTid()) {
        SetLastError(ERROR_NOT_OWNER);
        return false;
      }
      if (--slot->recursion > 0) return true;
      slot->ownerProcess = kNone;
      break;
    case Kind::Semaphore:
      if (releaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      if (releaseCount > slot->maximum - slot->count) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return false;
      }
      if (previous) *previous = slot->count;
      slot->count += releaseCount;
      break;
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
  }
  annotateHappensBefore(slot);
  locked.wake(object.index);
  return true;
}

DWORD waitFor(const std::vector<std::shared_ptr<KernelObject>>& objects, bool waitAll, DWORD milliseconds,
              KernelObject* toSignal) {
  Table& table = *objects.front()->table;
  for (const auto& object : objects)
    if (object->table.get() != &table || (toSignal && toSignal->table.get() != &table)) {
      // Objects of two roots cannot be waited on together.
      SetLastError(ERROR_INVALID_PARAMETER);
      return WAIT_FAILED;
    }
  if (waitAll)
    for (std::size_t i = 0; i < objects.size(); ++i)
      for (std::size_t k = i + 1; k < objects.size(); ++k)
        if (objects[i]->index == objects[k]->index) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return WAIT_FAILED;
        }
  const bool forever = milliseconds == INFINITE;
  const std::int64_t deadline = monotonicNow() + std::int64_t{milliseconds} * 1'000'000;

  Locked locked(table);
  std::vector<ObjectSlot*> slots;
  for (const auto& object : objects) {
    ObjectSlot* slot = object->slot(locked);
    if (!slot) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    slots.push_back(slot);
  }
  if (toSignal && !signalLocked(locked, *toSignal, 1, nullptr)) return WAIT_FAILED;

  std::optional<Waiter> waiter;
  // The outcome of a wait granted by a signaller, seen with or without the
  // lock; the slot is left without the lock either way.
  auto grantedResult = [&] {
    const DWORD result = waiter->result();
    waiter->leaveGranted();
    annotateHappensAfter(slots[result - WAIT_OBJECT_0]);
    return result;
  };
  bool checkOwners = true;
  std::int64_t lastCheck = monotonicNow();
  for (;;) {
    if (waiter && waiter->granted()) return grantedResult();
    bool poll = false;
    const DWORD result = tryAcquire(locked, objects, slots, waitAll, checkOwners, poll);
    if (result != kNotYet) return result;
    const std::int64_t now = monotonicNow();
    if (!forever && now >= deadline) return WAIT_TIMEOUT;
    if (!waiter) waiter.emplace(locked, objects, waitAll);
    else if (waiter->registered()) waiter->rearm();

    std::int64_t sleep = forever ? -1 : deadline - now;
    if (poll) {
      const std::int64_t untilCheck = std::max<std::int64_t>(0, lastCheck + kOwnerCheckNanoseconds - now);
      sleep = sleep < 0 ? untilCheck : std::min(sleep, untilCheck);
    }
    // A full waiter table degrades to short polling instead of failing.
    if (!waiter->registered()) sleep = sleep < 0 ? 2'000'000 : std::min<std::int64_t>(sleep, 2'000'000);

    locked.unlock();
    if (waiter->registered()) futexWait(waiter->futex(), sleep);
    else {
      timespec pause{0, static_cast<long>(sleep)};
      nanosleep(&pause, nullptr);
    }
    if (waiter->granted()) return grantedResult();
    locked.relock();

    checkOwners = false;
    if (poll && monotonicNow() - lastCheck >= kOwnerCheckNanoseconds) {
      checkOwners = true;
      lastCheck = monotonicNow();
    }
  }
}

DWORD waitForHandles(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (!handles || count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<KernelObject>> objects;
  objects.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    auto object = waitableOf(handles[i]);
    if (!object) return WAIT_FAILED;
    objects.push_back(std::move(object));
  }
  return waitFor(objects, waitAll != FALSE, milliseconds, nullptr);
}

// Events, mutexes and semaphores change state here.
BOOL signalHandle(HANDLE handle, Kind kind, LONG releaseCount, LPLONG previous) {
  auto object = kernelObjectOf(handle, kind);
  if (!object) return FALSE;
  Locked locked(*object->table);
  return signalLocked(locked, *object, releaseCount, previous) ? TRUE : FALSE;
}

HANDLE handleFor(std::shared_ptr<KernelObject> object, LPSECURITY_ATTRIBUTES attributes) {
  if (!object) return nullptr;
  const DWORD error = GetLastError();
  recordSecurity(*object, attributes);
  HANDLE handle = insertHandle(std::move(object));
  SetLastError(error);
  return handle;
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

// ------------------------------------------------------------------ waits

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) { return waitForHandles(1, &handle, FALSE, milliseconds); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  return waitForHandles(count, handles, waitAll, milliseconds);
}

DWORD WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL) {
  return waitForHandles(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, BOOL) {
  return waitForHandles(count, handles, waitAll, milliseconds);
}

DWORD SignalObjectAndWait(HANDLE toSignal, HANDLE toWaitOn, DWORD milliseconds, BOOL) {
  auto signalled = kernelObjectOf(toSignal);
  if (!signalled) return WAIT_FAILED;
  if (signalled->kind != Kind::Event && signalled->kind != Kind::Mutex && signalled->kind != Kind::Semaphore) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  auto waited = waitableOf(toWaitOn);
  if (!waited) return WAIT_FAILED;
  return waitFor({waited}, false, milliseconds, signalled.get());
}

// ----------------------------------------------------------------- events

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name) {
  return handleFor(createObject(Kind::Event, name,
                                [&](Locked&, ObjectSlot& slot) {
                                  slot.manualReset = manualReset ? 1 : 0;
                                  slot.signalled = initialState ? 1 : 0;
                                  return true;
                                }),
                   attributes);
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR name) { return handleFor(openObject(Kind::Event, name), nullptr); }

BOOL SetEvent(HANDLE event) { return signalHandle(event, Kind::Event, 0, nullptr); }

BOOL ResetEvent(HANDLE event) {
  auto object = kernelObjectOf(event, Kind::Event);
  if (!object) return FALSE;
  Locked locked(*object->table);
  ObjectSlot* slot = object->slot(locked);
  if (!slot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  slot->signalled = 0;
  return TRUE;
}

// ---------------------------------------------------------------- mutexes

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name) {
  return handleFor(createObject(Kind::Mutex, name,
                                [&](Locked& locked, ObjectSlot& slot) {
                                  if (initialOwner) {
                                    slot.ownerProcess = locked.table.self();
                                    slot.ownerThread = currentTid();
                                    slot.recursion = 1;
                                    noteMutexOwner(locked.table.shared_from_this());
                                  }
                                  return true;
                                }),
                   attributes);
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) { return handleFor(openObject(Kind::Mutex, name), nullptr); }

BOOL ReleaseMutex(HANDLE mutex) { return signalHandle(mutex, Kind::Mutex, 0, nullptr); }

// ------------------------------------------------------------- semaphores

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return handleFor(createObject(Kind::Semaphore, name,
                                [&](Locked&, ObjectSlot& slot) {
                                  slot.count = initialCount;
                                  slot.maximum = maximumCount;
                                  return true;
                                }),
                   attributes);
}

HANDLE OpenSemaphoreA(DWORD, BOOL, LPCSTR name) { return handleFor(openObject(Kind::Semaphore, name), nullptr); }

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount) {
  return signalHandle(semaphore, Kind::Semaphore, releaseCount, previousCount);
}

// ------------------------------------------------ the layer's own events

namespace platform {

std::shared_ptr<HandleObject> createEventObject(bool manualReset, bool initialState) {
  return createObject(Kind::Event, nullptr, [&](Locked&, ObjectSlot& slot) {
    slot.manualReset = manualReset ? 1 : 0;
    slot.signalled = initialState ? 1 : 0;
    return true;
  });
}

bool setEventObject(const std::shared_ptr<HandleObject>& event) {
  auto object = std::dynamic_pointer_cast<KernelObject>(event);
  if (!object || object->kind != Kind::Event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  Locked locked(*object->table);
  return signalLocked(locked, *object, 0, nullptr);
}

bool resetEventObject(const std::shared_ptr<HandleObject>& event) {
  auto object = std::dynamic_pointer_cast<KernelObject>(event);
  if (!object || object->kind != Kind::Event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  Locked locked(*object->table);
  ObjectSlot* slot = object->slot(locked);
  if (!slot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  slot->signalled = 0;
  return true;
}

}  // namespace platform
