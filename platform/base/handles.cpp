/*
 * Keeps one table for the whole process that maps handle values to shared objects, and builds the
 * Win32 handle calls on it. The free functions go through table() and turn a miss into
 * ERROR_INVALID_HANDLE; CloseHandle and DuplicateHandle sit on top of them. One mutex guards the
 * slots, and an object's closing hook runs after that mutex is released. Pseudo-handles have no
 * slot: lookups pass them to the resolver, and closing them does nothing.
 */
#include "platform/base/handles.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {

// Handle values are (slot + 1) * 4, as the system's are multiples of four;
// freed slots are reused lowest first.
class HandleTable {
 public:
  HANDLE insert(std::shared_ptr<HandleObject> object) {
    std::lock_guard guard(lock_);
    std::size_t slot = 0;
    while (slot < slots_.size() && slots_[slot]) ++slot;
    if (slot == slots_.size()) slots_.emplace_back();
    slots_[slot] = std::move(object);
    return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>((slot + 1) * 4));
  }

  // Answers a copy of the pointer, so the object outlives a close that another thread makes while
  // the caller uses it.
  std::shared_ptr<HandleObject> lookup(HANDLE handle) {
    std::lock_guard guard(lock_);
    auto* slot = find(handle);
    return slot ? *slot : nullptr;
  }

  bool remove(HANDLE handle) {
    // Declared outside the locked block so that the object lives through its closing hook and, if
    // this was the last reference, is destroyed without the lock held. The mutex is not recursive:
    // a hook that closed another handle under it would deadlock.
    std::shared_ptr<HandleObject> object;
    bool last = false;
    {
      std::lock_guard guard(lock_);
      auto* slot = find(handle);
      if (!slot) return false;
      object = std::move(*slot);
      slot->reset();
      // Counted after the slot is emptied, so this handle is no longer included. With handles 4
      // and 8 on one object, closing 4 leaves 1 and closing 8 leaves 0, which runs the hook.
      last = countLocked(object.get()) == 0;
    }
    // Outside the lock: closing may release outside resources or close
    // further handles.
    if (last) object->onLastHandleClosed();
    return true;
  }

  int count(const HandleObject* object) {
    std::lock_guard guard(lock_);
    return countLocked(object);
  }

 private:
  // Call with lock_ held, and drop the pointer before releasing it: an insert may reallocate the
  // vector. Handle 12 gives slot 12 / 4 - 1 = 2; zero is refused first because the subtraction
  // would wrap.
  std::shared_ptr<HandleObject>* find(HANDLE handle) {
    const auto value = reinterpret_cast<UINT_PTR>(handle);
    if (value == 0 || value % 4 != 0) return nullptr;
    const std::size_t slot = value / 4 - 1;
    if (slot >= slots_.size() || !slots_[slot]) return nullptr;
    return &slots_[slot];
  }

  int countLocked(const HandleObject* object) const {
    int n = 0;
    for (const auto& slot : slots_)
      if (slot.get() == object) ++n;
    return n;
  }

  std::mutex lock_;
  // An empty pointer marks a free slot. The vector never shrinks, so an open handle keeps its
  // index and thus its value.
  std::vector<std::shared_ptr<HandleObject>> slots_;
};

HandleTable& table() {
  // Never destroyed: handles may be closed by static destructors of modules.
  static auto* instance = new HandleTable;
  return *instance;
}

PseudoHandleResolver pseudoResolver = nullptr;

}  // namespace

HANDLE insertHandle(std::shared_ptr<HandleObject> object) { return table().insert(std::move(object)); }

std::shared_ptr<HandleObject> lookupHandle(HANDLE handle) {
  auto object = table().lookup(handle);
  // The table is asked first; the last error is set only when the resolver has no object either.
  if (!object && pseudoResolver) object = pseudoResolver(handle);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

bool removeHandle(HANDLE handle) {
  if (table().remove(handle)) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

int handleCountOf(const HandleObject* object) { return table().count(object); }

void setPseudoHandleResolver(PseudoHandleResolver resolver) { pseudoResolver = resolver; }

}  // namespace platform

// As unsigned values, -1 and -2 leave 3 and 2 when divided by 4, so they can never match a slot.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1)); }
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-2)); }

BOOL CloseHandle(HANDLE handle) {
  // Closing a pseudo-handle is harmless on the system too.
  if (handle == GetCurrentProcess() || handle == GetCurrentThread()) return TRUE;
  return platform::removeHandle(handle) ? TRUE : FALSE;
}

BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target, DWORD, BOOL,
                     DWORD options) {
  if (sourceProcess != GetCurrentProcess() || targetProcess != GetCurrentProcess()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  auto object = platform::lookupHandle(source);
  if (!object) return FALSE;
  if (!target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *target = platform::insertHandle(object);
  // The source is closed only once the duplicate is in the table, so the count never drops to zero
  // between the two and the closing hook does not run.
  if (options & DUPLICATE_CLOSE_SOURCE) CloseHandle(source);
  return TRUE;
}
