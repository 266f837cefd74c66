// The holder of a process-wide object that is made on first use and ended
// only by an explicit destroy() or take() (the service's and the transports' stop, a
// library's unload): the owners decide the teardown order, so the holder
// itself ends nothing at exit and is constant-initialized, usable from any
// static constructor or destructor. Used as a static of the object's own
// source file, behind its getInstance() and destroyInstance().
//
// A get() after destroy() makes a new object. A get() on another thread
// while destroy() runs waits for the end and then makes a new object; the
// object's destructor must not ask for itself (the lock is not recursive).
// An object whose end may reach code that asks for it (a thread it joins,
// a callback, a manager asking for itself) is ended through take() instead:
// detached under the lock and deleted by the caller after it is let go, so
// that a get() meanwhile, on any thread, makes a new object at once.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

template <class T>
class LazySingleton {
 public:
  constexpr LazySingleton() = default;
  LazySingleton(const LazySingleton&) = delete;
  LazySingleton& operator=(const LazySingleton&) = delete;

  // The object; `make` (answering a std::unique_ptr<T>) makes it on the
  // first call, under the lock, so that exactly one is made.
  template <class Make>
  T* get(Make make) {
    if (T* object = current.load(std::memory_order_acquire)) return object;
    std::lock_guard guard(lock);
    if (T* object = current.load(std::memory_order_relaxed)) return object;
    std::unique_ptr<T> made = make();
    current.store(made.get(), std::memory_order_release);
    return made.release();
  }
  T* get() {
    return get([] { return std::make_unique<T>(); });
  }

  // The object if it exists now, else null; makes nothing.
  T* existing() const { return current.load(std::memory_order_acquire); }

  // Runs `use` on the object, if it exists, under the lock: destroy() and
  // take() wait, so the object cannot end meanwhile. `use` must not ask the
  // holder to make or end the object.
  template <class Use>
  void withExisting(Use use) {
    std::lock_guard guard(lock);
    if (T* object = current.load(std::memory_order_relaxed)) use(object);
  }

  void destroy() {
    std::lock_guard guard(lock);
    std::unique_ptr<T> ending(current.exchange(nullptr, std::memory_order_acq_rel));
  }

  // Detaches the object (null when there is none) and hands it over; the
  // lock is let go before the caller ends it.
  [[nodiscard]] std::unique_ptr<T> take() {
    std::lock_guard guard(lock);
    return std::unique_ptr<T>(current.exchange(nullptr, std::memory_order_acq_rel));
  }

 private:
  std::mutex lock;
  std::atomic<T*> current{nullptr};
};
