// The object table of one sandbox root: every kernel object of every process
// of the root (named or not) is a slot of one file under rootPath()/kernel/,
// mapped shared into each process. One process-shared robust mutex guards
// the whole table; a waiting thread parks on a futex word of its own waiter
// slot, and a state change wakes exactly the waiters registered on the
// changed object, which then re-check under the lock.
//
// Private to the kernel module.
#pragma once

#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"

#include <pthread.h>
#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::kernel {

inline constexpr std::uint32_t kObjectSlots = 8192;
inline constexpr std::uint32_t kWaiterSlots = 1024;
inline constexpr std::uint32_t kProcessSlots = 256;
inline constexpr std::uint32_t kOpenersPerObject = 24;
inline constexpr std::uint32_t kNameSize = MAX_PATH + 1;
inline constexpr std::uint32_t kExitRecords = 128;
inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;

enum class Kind : std::uint32_t { Free = 0, Event, Mutex, Semaphore, Thread, Process, Mapping };

// One process holding handles (or views) of an object.
struct Opener {
  std::uint32_t process;  // process slot, kNone when the entry is empty
  std::uint32_t count;
};

struct ObjectSlot {
  Kind kind;
  std::uint32_t serial;  // raised at every reuse, so stale handles are noticed
  std::uint32_t nameHash;
  std::uint32_t waiters;  // waiter slots registered on this object
  char name[kNameSize];   // empty for an unnamed object
  Opener openers[kOpenersPerObject];
  std::uint32_t signalled;  // event set; thread or process ended
  std::uint32_t manualReset;
  std::int32_t count;  // semaphore
  std::int32_t maximum;
  std::uint32_t ownerProcess;  // mutex: process slot of the owner, or kNone
  std::int32_t ownerThread;
  std::uint32_t recursion;
  std::uint32_t abandoned;  // the owner ended while holding it
  std::int32_t pid;         // thread and process objects
  std::int32_t tid;
  std::uint64_t startTime;  // process: start time in clock ticks (tells a reused pid)
  std::uint32_t exitCode;
  std::int32_t priority;  // thread priority, or the priority class of a process
  std::uint64_t size;     // mapping
  std::uint32_t protect;  // mapping: PAGE_READONLY, PAGE_READWRITE or PAGE_WRITECOPY
};

struct ProcessSlot {
  std::uint32_t inUse;
  std::int32_t pid;
  std::uint64_t startTime;
};

// The states of a waiter's futex word.
inline constexpr std::uint32_t kParked = 0;
inline constexpr std::uint32_t kWoken = 1;    // re-check under the lock
inline constexpr std::uint32_t kGranted = 2;  // `result` holds the outcome

struct WaiterSlot {
  std::uint32_t futex;  // kParked, kWoken or kGranted
  std::uint32_t inUse;  // cleared without the lock by a granted waiter: atomic
  std::uint32_t process;
  std::int32_t tid;
  // A wait for any of events, semaphores, threads and processes (no mutex,
  // no object twice) can be completed by the signaller under the lock, so
  // that the woken thread returns without taking the lock again.
  std::uint32_t grantable;
  std::uint32_t result;  // WAIT_OBJECT_0 + index, once granted
  std::uint32_t count;   // 0 once granted: no longer registered
  std::uint32_t objects[MAXIMUM_WAIT_OBJECTS];
};

// The full 32-bit exit code a process reported at its end (a Linux exit
// status keeps only 8 bits); read by the parent that reaps it.
struct ExitRecord {
  std::uint32_t inUse;
  std::int32_t pid;
  std::uint64_t startTime;
  std::uint32_t exitCode;
};

struct SharedTable {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint64_t size;
  pthread_mutex_t lock;
  std::uint32_t objectHighWater;
  std::uint32_t waiterHighWater;
  std::uint32_t nextExitRecord;
  std::uint32_t nextSerial;
  ProcessSlot processes[kProcessSlots];
  ExitRecord exits[kExitRecords];
  WaiterSlot waiters[kWaiterSlots];
  ObjectSlot objects[kObjectSlots];
};

class Table;

// Holds the table lock; wakes the waiters collected by wake() only after the
// lock is released, so that they do not run into a held lock.
class Locked {
 public:
  explicit Locked(Table& table);
  ~Locked();
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  void unlock();
  void relock();
  // Wakes every waiter registered on the object after the unlock. A
  // grantable waiter whose wait the table can now satisfy is completed here
  // (the object consumed for it) and leaves unregistered; one that still
  // cannot be satisfied stays parked.
  void wake(std::uint32_t object);

  Table& table;
  SharedTable& shared;

 private:
  bool held_ = false;
  std::vector<std::uint32_t> wakes_;
};

class Table : public std::enable_shared_from_this<Table> {
 public:
  // The table of the current root, attached (and created) on first use and
  // again whenever the root changes. Null with the last error on failure.
  static std::shared_ptr<Table> current();
  // The table this process attached last, without attaching one.
  static std::shared_ptr<Table> currentIfAttached();

  ~Table();

  SharedTable& shared() { return *shared_; }
  std::uint32_t self() const { return self_; }
  const std::string& folder() const { return folder_; }

  // ---- under the lock
  // A fresh slot of that kind with one opener (this process); kNone with the
  // last error when the table is full.
  std::uint32_t allocate(Locked& locked, Kind kind, const std::string& name);
  // The live object of that name, or kNone. Objects whose every opener has
  // died are reclaimed first.
  std::uint32_t findNamed(Locked& locked, const std::string& name);
  bool addOpener(Locked& locked, std::uint32_t object);
  void releaseOpener(Locked& locked, std::uint32_t object, std::uint32_t serial);
  // Gives every mutex owned by that thread of this process to the next
  // waiter as abandoned.
  void abandonMutexesOf(Locked& locked, std::int32_t tid);
  // Whether the owner of a mutex still runs; if not, the mutex becomes
  // abandoned and free.
  bool checkOwner(Locked& locked, std::uint32_t object);
  // Reclaims the slots of processes that have ended.
  void sweep(Locked& locked);
  void recordExit(Locked& locked, std::int32_t pid, std::uint64_t startTime, std::uint32_t exitCode);
  bool takeExit(Locked& locked, std::int32_t pid, std::uint64_t startTime, std::uint32_t& exitCode);

  // The path of the memory file of a mapping slot.
  std::string mappingPath(std::uint32_t object, std::uint32_t serial) const;

 private:
  friend class Locked;
  Table() = default;
  static std::shared_ptr<Table> attach(const std::string& folder);
  bool processAlive(std::uint32_t process);
  void reclaimProcess(Locked& locked, std::uint32_t process);
  void freeObject(Locked& locked, std::uint32_t object);
  void lock();
  void unlock();

  SharedTable* shared_ = nullptr;
  std::string folder_;
  std::uint32_t self_ = kNone;
};

// The process side of an open kernel object: one opener count in the table
// from construction to destruction. Handles (and views, waits, the running
// thread itself) hold it by shared_ptr.
class KernelObject : public HandleObject {
 public:
  KernelObject(std::shared_ptr<Table> table, std::uint32_t index, std::uint32_t serial, Kind kind);
  ~KernelObject() override;

  const std::shared_ptr<Table> table;
  const std::uint32_t index;
  const std::uint32_t serial;
  const Kind kind;

  // The slot while it still holds this object, else null.
  ObjectSlot* slot(Locked& locked) const;

  // Mapping: the memory file.
  ScopedFd mappingFd;

  // Thread made by CreateThread: its id and start gate (CREATE_SUSPENDED).
  struct ThreadControl {
    std::mutex lock;
    std::condition_variable changed;
    DWORD suspendCount = 0;
    bool reported = false;
    DWORD threadId = 0;
  };
  std::shared_ptr<ThreadControl> threadControl;

  // Security recorded by create calls and SetKernelObjectSecurity.
  std::mutex securityLock;
  bool daclRecorded = false;
  bool nullDacl = false;
  std::vector<BYTE> dacl;
};

// ---- helpers shared by the files of the module

// Start time (clock ticks since boot) and state letter of a process, from
// /proc; false when the process does not exist.
bool readProcessStat(pid_t pid, std::uint64_t& startTime, char& state);
std::uint64_t selfStartTime();

// Leaves a process's exit code in the table under the root folder given,
// for the parent that reaps it. It touches no object of this process (no
// attachment, string or lock of its own), so it may run from the exit
// handlers, after static and thread-local objects are gone. False when the
// root holds no table of this build's layout (then no parent of this layer
// waits for the code).
bool recordExitInRoot(const char* root, std::int32_t pid, std::uint64_t startTime, std::uint32_t exitCode);

// A handle's kernel object of the wanted kind (Kind::Free: any kind), or
// null with ERROR_INVALID_HANDLE. Pseudo-handles resolve here too.
std::shared_ptr<KernelObject> kernelObjectOf(HANDLE handle, Kind kind = Kind::Free);

// GetExitCodeProcess and GetExitCodeThread: the code of a process or thread
// object once it has ended, STILL_ACTIVE before.
BOOL exitCodeOf(HANDLE handle, Kind kind, LPDWORD exitCode);

// Creates or opens a named object (or creates an unnamed one); `init` fills
// a fresh slot under the lock (false: creation fails with the last error
// it set). Sets ERROR_ALREADY_EXISTS when it opened an
// existing object and ERROR_SUCCESS otherwise.
std::shared_ptr<KernelObject> createObject(Kind kind, LPCSTR name, const std::function<bool(Locked&, ObjectSlot&)>& init);
std::shared_ptr<KernelObject> openObject(Kind kind, LPCSTR name);

// Parses "Global\\x" / "Local\\x" / "x"; false with the last error for a bad name.
bool objectName(LPCSTR name, std::string& out);

// Records the access list of the attributes' descriptor on the object.
void recordSecurity(KernelObject& object, LPSECURITY_ATTRIBUTES attributes);

// Find-or-create the thread object of (pid, tid) and the process object of
// (pid, startTime) in the table.
std::shared_ptr<KernelObject> threadObject(const std::shared_ptr<Table>& table, std::int32_t pid,
                                           std::int32_t tid);
std::shared_ptr<KernelObject> processObject(const std::shared_ptr<Table>& table, std::int32_t pid,
                                            std::uint64_t startTime);

// Ends a thread object: abandons the mutexes the thread holds and signals
// its handle with the exit code.
void endThread(KernelObject& thread, DWORD exitCode);

// Records that the calling thread may own mutexes of that table, so that
// they are abandoned when it ends.
void noteMutexOwner(const std::shared_ptr<Table>& table);

}  // namespace platform::kernel
