/*
 * Keeps events, mutexes, semaphores, threads, processes and mappings in one file that the
 * processes of a root map shared, so state changed by one is seen by the others. Table::current()
 * attaches the file and claims a process slot; after that, work on the slots runs inside a Locked,
 * which holds the shared mutex and collects the waiters to wake until it unlocks. Object lifetime
 * rests on opener counts: allocate() and addOpener() take one, a KernelObject carries it, and its
 * destructor gives it back through releaseOpener(), which frees the slot at zero. Processes that
 * end without doing so are found through /proc and reclaimed by sweep() or findNamed(). Slot
 * indexes are reused, so an index means an object only together with its serial.
 */
#include "platform/kernel/ObjectTable.h"

#include "platform/base/annotations.h"
#include "platform/base/scoped.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform::kernel {
namespace {

constexpr std::uint32_t kMagic = 0x4B514E50;  // "PNQK"
// Raised whenever the layout of SharedTable changes.
constexpr std::uint32_t kVersion = 2;

// FNV-1a: "a" gives (2166136261 ^ 97) * 16777619 modulo 2^32, which is 0xE40C292C. The hash only
// speeds up the scan in findNamed(), which still compares the full name, so collisions do no harm.
std::uint32_t nameHash(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return hash;
}

// The plain FUTEX_WAKE is needed rather than the private variant, since the word lies in shared
// memory and the sleeper may be in another process.
void futexWake(std::uint32_t* word) {
  syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// Signal 0 delivers nothing and only tests that the thread exists. Errors other than ESRCH, such
// as EPERM, count as running, so a mutex is not taken from an owner that merely cannot be
// signalled.
bool threadRuns(pid_t pid, pid_t tid) {
  if (syscall(SYS_tgkill, pid, tid, 0) == 0) return true;
  return errno != ESRCH;
}

}  // namespace

// ------------------------------------------------------- process facts

bool readProcessStat(pid_t pid, std::uint64_t& startTime, char& state) {
  // One read into a fixed buffer, with a byte kept back for the terminator that strrchr() and the
  // field loop rely on.
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const ScopedFd fd(::open(path, O_RDONLY | O_CLOEXEC));
  if (!fd) return false;
  char buffer[1024];
  const ssize_t length = ::read(fd.get(), buffer, sizeof buffer - 1);
  if (length <= 0) return false;
  buffer[length] = 0;
  // The command name may hold spaces and parentheses: fields follow the last ')'.
  const char* p = std::strrchr(buffer, ')');
  if (!p) return false;
  // In "42 (a) b) S 1 ..." the last ')' stands before " S", so counting starts at 2 and the first
  // token found becomes field 3.
  ++p;
  // Field 3 is the state, field 22 the start time.
  int field = 2;
  while (*p && field < 22) {
    while (*p == ' ') ++p;
    ++field;
    if (field == 3) state = *p;
    if (field == 22) {
      startTime = std::strtoull(p, nullptr, 10);
      return true;
    }
    while (*p && *p != ' ') ++p;
  }
  // Reached when the line ends before field 22. The state may already have been written by then,
  // so the outputs count only when the result is true.
  return false;
}

// Read once and kept, because the start time of a running process does not change. Together with
// the pid it identifies this process in the table.
std::uint64_t selfStartTime() {
  static const std::uint64_t value = [] {
    std::uint64_t start = 0;
    char state = 0;
    readProcessStat(getpid(), start, state);
    return start;
  }();
  return value;
}

// ------------------------------------------------------------- Locked

Locked::Locked(Table& owner) : table(owner), shared(owner.shared()) {
  table.lock();
  held_ = true;
}

// Early returns inside a locked scope pass through here, so the wakes collected so far are still
// delivered.
Locked::~Locked() {
  if (held_) unlock();
}

// Clearing held_ keeps the destructor from unlocking a second time, and clearing the list keeps a
// later relock() and unlock() from repeating these wakes.
void Locked::unlock() {
  table.unlock();
  held_ = false;
  for (std::uint32_t waiter : wakes_) futexWake(&shared.waiters[waiter].futex);
  wakes_.clear();
}

// Only valid after unlock(): the mutex is not recursive. Slots looked up before the gap must be
// checked again, since other processes may have changed or reused them.
void Locked::relock() {
  table.lock();
  held_ = true;
}

namespace {

// Completes a grantable wait if one of its objects is available now: the
// first available one in the caller's order is consumed for the waiter, as
// the waiter itself would under the lock.
bool grant(SharedTable& shared, WaiterSlot& waiter) {
  // Example: a waiter on an unset event and a semaphore of count 2 skips k = 0, takes k = 1,
  // leaves the count at 1 and gets WAIT_OBJECT_0 + 1.
  for (std::uint32_t k = 0; k < waiter.count; ++k) {
    ObjectSlot& slot = shared.objects[waiter.objects[k]];
    switch (slot.kind) {
      case Kind::Event:
      case Kind::Thread:
      case Kind::Process:
        if (!slot.signalled) continue;
        // An auto-reset event lets one waiter through, so it is reset here on the waiter's behalf.
        // Manual-reset events, threads and processes stay signalled for everybody.
        if (slot.kind == Kind::Event && !slot.manualReset) slot.signalled = 0;
        break;
      case Kind::Semaphore:
        if (slot.count <= 0) continue;
        --slot.count;
        break;
      default:
        continue;
    }
    // The waiter leaves all its objects, not just the one that satisfied it. This has to run
    // before count is zeroed, as count bounds the loop.
    for (std::uint32_t r = 0; r < waiter.count; ++r) --shared.objects[waiter.objects[r]].waiters;
    waiter.count = 0;
    waiter.result = WAIT_OBJECT_0 + k;
    // Stored last with release order: a waiter that sees kGranted with an acquire load also sees
    // result, which it reads without the lock.
    __atomic_store_n(&waiter.futex, kGranted, __ATOMIC_RELEASE);
    return true;
  }
  return false;
}

}  // namespace

// Call this under the lock and after changing the object, because grant() judges the state it
// finds. Waiters are tried in slot order, not in order of arrival.
void Locked::wake(std::uint32_t object) {
  if (shared.objects[object].waiters == 0) return;
  for (std::uint32_t i = 0; i < shared.waiterHighWater; ++i) {
    WaiterSlot& waiter = shared.waiters[i];
    // A granted waiter clears inUse without the lock, hence the atomic load. If it has not done so
    // yet, its count is already 0 and the loop below skips it.
    if (!__atomic_load_n(&waiter.inUse, __ATOMIC_RELAXED)) continue;
    for (std::uint32_t k = 0; k < waiter.count; ++k) {
      if (waiter.objects[k] != object) continue;
      if (waiter.grantable) {
        // Nothing it waits for is available (the object was taken by an
        // earlier waiter): waking it would only send it back to sleep.
        if (!grant(shared, waiter)) break;
      } else {
        // The waiter stays registered and takes nothing yet. Several may be woken for one mutex;
        // they compete under the lock and the losers wait again.
        __atomic_store_n(&waiter.futex, kWoken, __ATOMIC_RELEASE);
      }
      // One Locked may call wake() for several objects, and a waiter registered on more than one
      // needs a single futex call.
      if (std::find(wakes_.begin(), wakes_.end(), i) == wakes_.end()) wakes_.push_back(i);
      break;
    }
    // Grants lower the object's waiter count, so the scan can stop once nobody is left on it.
    if (shared.objects[object].waiters == 0) break;
  }
}

// -------------------------------------------------------------- Table

namespace {

struct Attachment {
  std::mutex lock;
  std::shared_ptr<Table> table;
  unsigned generation = 0;
};

Attachment& attachment() {
  // Never destroyed: threads may still use the table while the process ends.
  static auto* instance = new Attachment;
  return *instance;
}

}  // namespace

// The guard is held across attach(), so two threads making the first call do not both map the
// table. After a root change the old table stays mapped as long as a KernelObject still refers to
// it.
std::shared_ptr<Table> Table::current() {
  Attachment& state = attachment();
  std::lock_guard guard(state.lock);
  // Taken before rootPath() is read. If the root changes in between, the older number is stored
  // and the next call attaches again.
  const unsigned generation = rootGeneration();
  if (state.table && state.generation == generation) return state.table;
  auto table = attach(rootPath() + "/kernel");
  if (!table) return nullptr;
  state.table = table;
  state.generation = generation;
  return table;
}

std::shared_ptr<Table> Table::currentIfAttached() {
  Attachment& state = attachment();
  std::lock_guard guard(state.lock);
  return state.table;
}

std::shared_ptr<Table> Table::attach(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  ::chmod(folder.c_str(), 0700);
  const std::string path = folder + "/objects";
  const auto size = static_cast<off_t>(sizeof(SharedTable));
  SharedTable* shared = nullptr;
  ScopedFd fd;
  // A table of another layout was made by another build: its objects mean
  // nothing to this one, so it is replaced (processes of that build keep
  // their own copy). The file is checked to still be the one at the path
  // once locked, so that two processes never both replace it.
  for (int attempt = 0; !shared; ++attempt) {
    // Each retry means the file was replaced or had another layout. The bound turns endless
    // replacement by competing processes into an error.
    if (attempt == 8) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    fd = ScopedFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd) {
      SetLastError(win32ErrorFromErrno(errno));
      return nullptr;
    }
    // The file lock orders the first initialisation between processes.
    ::flock(fd.get(), LOCK_EX);
    struct stat status {}, atPath {};
    ::fstat(fd.get(), &status);
    // The lock belongs to the opened file, not to the path. If another process unlinked it while
    // this one waited for the lock, the inodes differ and the path must be opened again.
    if (::stat(path.c_str(), &atPath) != 0 || atPath.st_ino != status.st_ino || atPath.st_dev != status.st_dev)
      continue;  // replaced meanwhile
    if (status.st_size != 0 && status.st_size != size) {
      ::unlink(path.c_str());
      continue;
    }
    // A file just created has size 0. Growing it fills it with zeros, so its magic does not match
    // and the initialisation below runs.
    if (status.st_size == 0 && ::ftruncate(fd.get(), size) != 0) {
      SetLastError(win32ErrorFromErrno(errno));
      return nullptr;
    }
    void* memory = ::mmap(nullptr, sizeof(SharedTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (memory == MAP_FAILED) {
      SetLastError(win32ErrorFromErrno(errno));
      return nullptr;
    }
    auto* table = static_cast<SharedTable*>(memory);
    // The acquire load pairs with the release store of the magic below: a reader that sees the
    // magic also sees the initialised mutex and header.
    if (__atomic_load_n(&table->magic, __ATOMIC_ACQUIRE) != kMagic) {
      // Fresh (all zero) or left half-made by a process that died while making it.
      std::memset(static_cast<void*>(table), 0, sizeof(SharedTable));
      pthread_mutexattr_t attributes;
      pthread_mutexattr_init(&attributes);
      pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
      // Robust, so that a process dying with the lock held gives the next locker EOWNERDEAD
      // instead of blocking it forever. Table::lock() handles that result.
      pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
      pthread_mutex_init(&table->lock, &attributes);
      pthread_mutexattr_destroy(&attributes);
      table->version = kVersion;
      table->size = sizeof(SharedTable);
      // Written last. A process that dies earlier leaves no valid magic, and the next one to get
      // the file lock starts again from zero.
      __atomic_store_n(&table->magic, kMagic, __ATOMIC_RELEASE);
    } else if (table->version != kVersion || table->size != sizeof(SharedTable)) {
      ::munmap(memory, sizeof(SharedTable));
      ::unlink(path.c_str());
      continue;
    }
    shared = table;
  }
  // Explicitly: the mapping keeps the open file, and with it the lock, alive.
  ::flock(fd.get(), LOCK_UN);
  fd.close();

  // The constructor is private, so std::make_shared cannot be used. From the next line on,
  // ~Table() unmaps the memory on the failure paths too.
  std::shared_ptr<Table> table(new Table);
  table->shared_ = shared;
  table->folder_ = folder;

  // Declared after the table pointer and so destroyed before it: on an early return the mutex is
  // released while the memory is still mapped.
  Locked locked(*table);
  const pid_t pid = getpid();
  const std::uint64_t start = selfStartTime();
  // Looks through all slots for this process's own entry before taking a free one. Attaching the
  // same root again, or attaching after an exec, which keeps pid and start time, therefore finds
  // the old slot instead of using a second one.
  auto claim = [&]() -> bool {
    std::uint32_t free = kNone;
    for (std::uint32_t i = 0; i < kProcessSlots; ++i) {
      ProcessSlot& slot = shared->processes[i];
      if (slot.inUse && slot.pid == pid && slot.startTime == start) {
        table->self_ = i;
        return true;
      }
      if (!slot.inUse && free == kNone) free = i;
    }
    if (free == kNone) return false;
    shared->processes[free] = ProcessSlot{1, pid, start};
    table->self_ = free;
    return true;
  };
  // With no slot claimed, self_ is still kNone, so this sweep tests every slot in use. One freed
  // by it is taken by the second try.
  if (!claim()) {
    table->sweep(locked);
    if (!claim()) {
      SetLastError(ERROR_NO_SYSTEM_RESOURCES);
      return nullptr;
    }
  }
  // Take back what processes that ended left behind.
  table->sweep(locked);
  return table;
}

// Only the mapping goes. The process slot stays claimed in the file, for a later attach by this
// process or for a sweep after its end.
Table::~Table() {
  if (shared_) ::munmap(shared_, sizeof(SharedTable));
}

void Table::lock() {
  const int rc = pthread_mutex_lock(&shared_->lock);
  // The mutex must be marked consistent before it is unlocked; otherwise later lock attempts fail
  // with ENOTRECOVERABLE in all processes.
  if (rc == EOWNERDEAD) {
    // A process died inside the table. Every change under the lock is a
    // few stores, so the table is usable as it stands.
    pthread_mutex_consistent(&shared_->lock);
  } else if (rc != 0) {
    std::fprintf(stderr, "kernel object table lock failed (%d)\n", rc);
    std::abort();
  }
}

void Table::unlock() { pthread_mutex_unlock(&shared_->lock); }

// Slot 12 with serial 3 gives "mapping-12-3". The serial keeps a reused slot from meeting the
// memory file of its predecessor.
std::string Table::mappingPath(std::uint32_t object, std::uint32_t serial) const {
  return folder_ + "/mapping-" + std::to_string(object) + "-" + std::to_string(serial);
}

bool Table::processAlive(std::uint32_t process) {
  if (process == self_) return true;
  const ProcessSlot& slot = shared_->processes[process];
  if (!slot.inUse) return false;
  std::uint64_t start = 0;
  char state = 0;
  if (!readProcessStat(slot.pid, start, state)) return false;
  // A zombie still has its /proc entry until its parent reaps it, but runs no more code, so it
  // counts as ended.
  if (state == 'Z' || state == 'X') return false;
  // A different start time means the pid now belongs to another process, and the one recorded in
  // the slot is gone.
  return start == slot.startTime;
}

std::uint32_t Table::allocate(Locked& locked, Kind kind, const std::string& name) {
  auto findFree = [&]() -> std::uint32_t {
    // Holes below the high-water mark are filled before the mark is raised, which keeps the scans
    // over the table short.
    for (std::uint32_t i = 0; i < shared_->objectHighWater; ++i)
      if (shared_->objects[i].kind == Kind::Free) return i;
    if (shared_->objectHighWater < kObjectSlots) return shared_->objectHighWater++;
    return kNone;
  };
  std::uint32_t index = findFree();
  if (index == kNone) {
    sweep(locked);
    index = findFree();
  }
  if (index == kNone) {
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return kNone;
  }
  ObjectSlot& slot = shared_->objects[index];
  // Saved across the memset, which would otherwise restart the count and let a stale KernelObject
  // match the new object.
  const std::uint32_t serial = slot.serial + 1;
  std::memset(static_cast<void*>(&slot), 0, sizeof slot);
  slot.serial = serial;
  slot.kind = kind;
  std::memcpy(slot.name, name.data(), std::min<std::size_t>(name.size(), kNameSize - 1));
  slot.nameHash = name.empty() ? 0 : nameHash(name);
  // Zero is a valid process slot, so the zeroed process fields here and in ownerProcess have to be
  // set to kNone explicitly.
  for (auto& opener : slot.openers) opener = Opener{kNone, 0};
  // The caller's opener is there from the start, so the object is not taken for an orphan. The
  // caller must hand it to a KernelObject or release it.
  slot.openers[0] = Opener{self_, 1};
  slot.ownerProcess = kNone;
  return index;
}

std::uint32_t Table::findNamed(Locked& locked, const std::string& name) {
  const std::uint32_t hash = nameHash(name);
  for (std::uint32_t i = 0; i < shared_->objectHighWater; ++i) {
    ObjectSlot& slot = shared_->objects[i];
    if (slot.kind == Kind::Free || slot.nameHash != hash || name != slot.name) continue;
    // An object lives only while a live process holds it.
    for (auto& opener : slot.openers)
      if (opener.count && opener.process != self_ && !processAlive(opener.process)) reclaimProcess(locked, opener.process);
    // Reclaiming the last dead opener frees the slot, and the name then counts as unused. A
    // creator can make a new object under it.
    if (slot.kind == Kind::Free) return kNone;
    return i;
  }
  return kNone;
}

// A process uses one entry however many handles it opens, so kOpenersPerObject limits processes,
// not handles. When the entries are full, one sweep may clear those of ended processes before the
// second try.
bool Table::addOpener(Locked& locked, std::uint32_t object) {
  ObjectSlot& slot = shared_->objects[object];
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (auto& opener : slot.openers)
      if (opener.count && opener.process == self_) {
        ++opener.count;
        return true;
      }
    for (auto& opener : slot.openers)
      if (!opener.count) {
        opener = Opener{self_, 1};
        return true;
      }
    sweep(locked);
  }
  SetLastError(ERROR_NO_SYSTEM_RESOURCES);
  return false;
}

void Table::releaseOpener(Locked& locked, std::uint32_t object, std::uint32_t serial) {
  ObjectSlot& slot = shared_->objects[object];
  // The object may have been freed and its slot reused since the caller got its index. Without the
  // serial test, the count of an unrelated object would drop.
  if (slot.kind == Kind::Free || slot.serial != serial) return;
  bool remaining = false;
  for (auto& opener : slot.openers) {
    if (opener.count && opener.process == self_) {
      --opener.count;
      if (!opener.count) opener.process = kNone;
    }
    if (opener.count) remaining = true;
  }
  if (!remaining) freeObject(locked, object);
}

void Table::freeObject(Locked&, std::uint32_t object) {
  ObjectSlot& slot = shared_->objects[object];
  // Unlinking removes only the name: memory already mapped from the file stays valid until it is
  // unmapped. The path needs the serial, which stays in the slot for allocate() to raise.
  if (slot.kind == Kind::Mapping) ::unlink(mappingPath(object, slot.serial).c_str());
  slot.kind = Kind::Free;
  slot.name[0] = 0;
  slot.nameHash = 0;
  // Drops the whole free tail. With slots 0 to 9 in use up to the mark and 7 and 8 already free,
  // freeing 9 lowers the mark from 10 to 7.
  while (shared_->objectHighWater > 0 && shared_->objects[shared_->objectHighWater - 1].kind == Kind::Free)
    --shared_->objectHighWater;
}

void Table::reclaimProcess(Locked& locked, std::uint32_t process) {
  // The dead process's waiters go first, so that the wake() calls further down cannot grant an
  // event or a semaphore count to a thread that no longer exists.
  for (std::uint32_t i = 0; i < shared_->waiterHighWater; ++i) {
    WaiterSlot& waiter = shared_->waiters[i];
    if (!__atomic_load_n(&waiter.inUse, __ATOMIC_RELAXED) || waiter.process != process) continue;
    for (std::uint32_t k = 0; k < waiter.count; ++k) --shared_->objects[waiter.objects[k]].waiters;
    waiter.count = 0;
    __atomic_store_n(&waiter.inUse, 0u, __ATOMIC_RELAXED);
  }
  // freeObject() may lower objectHighWater during this loop, which is why the bound is read again
  // on each pass.
  for (std::uint32_t i = 0; i < shared_->objectHighWater; ++i) {
    ObjectSlot& slot = shared_->objects[i];
    if (slot.kind == Kind::Free) continue;
    if (slot.kind == Kind::Mutex && slot.ownerProcess == process) {
      slot.ownerProcess = kNone;
      slot.recursion = 0;
      slot.abandoned = 1;
      // The mutex is made ownerless before the wake, so the waiters find it free and marked
      // abandoned when they check it.
      locked.wake(i);
    }
    bool remaining = false;
    for (auto& opener : slot.openers) {
      if (opener.count && opener.process == process) opener = Opener{kNone, 0};
      if (opener.count) remaining = true;
    }
    if (!remaining) freeObject(locked, i);
  }
  // Cleared last: until then the slot cannot be claimed by a new process, which would inherit the
  // openers and mutexes not yet cleaned up.
  shared_->processes[process].inUse = 0;
}

// Reads /proc for each other process in use, all under the table lock. The callers here run it on
// attaching and when slots or opener entries have run out.
void Table::sweep(Locked& locked) {
  for (std::uint32_t i = 0; i < kProcessSlots; ++i)
    if (shared_->processes[i].inUse && i != self_ && !processAlive(i)) reclaimProcess(locked, i);
}

void Table::abandonMutexesOf(Locked& locked, std::int32_t tid) {
  for (std::uint32_t i = 0; i < shared_->objectHighWater; ++i) {
    ObjectSlot& slot = shared_->objects[i];
    // Both parts of the owner are compared, so only mutexes held by this process match. The
    // recursion depth does not matter; one call releases the mutex fully.
    if (slot.kind != Kind::Mutex || slot.ownerProcess != self_ || slot.ownerThread != tid) continue;
    slot.ownerProcess = kNone;
    slot.recursion = 0;
    slot.abandoned = 1;
    locked.wake(i);
  }
}

bool Table::checkOwner(Locked& locked, std::uint32_t object) {
  ObjectSlot& slot = shared_->objects[object];
  if (slot.ownerProcess == kNone) return false;
  const ProcessSlot& owner = shared_->processes[slot.ownerProcess];
  // For this process processAlive() is always true, so the thread test decides. It catches a
  // thread that ended without its mutexes being abandoned.
  bool runs = processAlive(slot.ownerProcess) && threadRuns(owner.pid, slot.ownerThread);
  if (runs) return true;
  slot.ownerProcess = kNone;
  slot.recursion = 0;
  slot.abandoned = 1;
  locked.wake(object);
  return false;
}

namespace {

void putExitRecord(SharedTable& shared, std::int32_t pid, std::uint64_t startTime, std::uint32_t exitCode) {
  ExitRecord* record = nullptr;
  for (auto& entry : shared.exits)
    if (entry.inUse && entry.pid == pid) record = &entry;
  // The records form a ring: with nextExitRecord at 130, 130 % 128 picks entry 2. What stood there
  // is overwritten even if nobody has read it.
  if (!record) record = &shared.exits[shared.nextExitRecord++ % kExitRecords];
  *record = ExitRecord{1, pid, startTime, exitCode};
}

}  // namespace

void Table::recordExit(Locked&, std::int32_t pid, std::uint64_t startTime, std::uint32_t exitCode) {
  putExitRecord(*shared_, pid, startTime, exitCode);
}

// Works on its own short-lived mapping with plain system calls, and reports a failed lock as false
// where Table::lock() would abort.
bool recordExitInRoot(const char* root, std::int32_t pid, std::uint64_t startTime, std::uint32_t exitCode) {
  char path[PATH_MAX];
  const int length = std::snprintf(path, sizeof path, "%s/kernel/objects", root);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return false;
  const int fd = ::open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  void* memory = MAP_FAILED;
  // The size is tested before mapping, because touching pages past the end of a shorter file would
  // raise SIGBUS. No file is created or resized here.
  if (::fstat(fd, &status) == 0 && status.st_size == static_cast<off_t>(sizeof(SharedTable)))
    memory = ::mmap(nullptr, sizeof(SharedTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (memory == MAP_FAILED) return false;
  auto* shared = static_cast<SharedTable*>(memory);
  bool recorded = false;
  if (__atomic_load_n(&shared->magic, __ATOMIC_ACQUIRE) == kMagic && shared->version == kVersion &&
      shared->size == sizeof(SharedTable)) {
    const int rc = pthread_mutex_lock(&shared->lock);
    // The lock is held in this case too, so the record can be written once the mutex is marked
    // consistent.
    if (rc == EOWNERDEAD) pthread_mutex_consistent(&shared->lock);
    if (rc == 0 || rc == EOWNERDEAD) {
      putExitRecord(*shared, pid, startTime, exitCode);
      pthread_mutex_unlock(&shared->lock);
      recorded = true;
    }
  }
  ::munmap(memory, sizeof(SharedTable));
  return recorded;
}

bool Table::takeExit(Locked&, std::int32_t pid, std::uint64_t startTime, std::uint32_t& exitCode) {
  for (auto& entry : shared_->exits) {
    // A startTime of 0 matches any process with that pid. Otherwise a record left by an earlier
    // user of the same pid is passed over.
    if (!entry.inUse || entry.pid != pid || (startTime && entry.startTime != startTime)) continue;
    exitCode = entry.exitCode;
    // Taking the code frees the record, so a second call for the same process end returns false.
    entry.inUse = 0;
    return true;
  }
  return false;
}

// ------------------------------------------------------- KernelObject

KernelObject::KernelObject(std::shared_ptr<Table> owner, std::uint32_t slotIndex, std::uint32_t slotSerial,
                           Kind objectKind)
    : table(std::move(owner)), index(slotIndex), serial(slotSerial), kind(objectKind) {}

KernelObject::~KernelObject() {
  mappingFd.close();
  // Releasing runs as a side effect of closing handles, so the caller's last error is put back
  // afterwards.
  const DWORD saved = GetLastError();
  {
    Locked locked(*table);
    table->releaseOpener(locked, index, serial);
  }
  SetLastError(saved);
}

ObjectSlot* KernelObject::slot(Locked& locked) const {
  ObjectSlot& slot = locked.shared.objects[index];
  // False once the slot was freed or reused. The pointer returned holds only while the lock is
  // held and has to be fetched again after a relock().
  if (slot.kind != kind || slot.serial != serial) return nullptr;
  return &slot;
}

// -------------------------------------------------- names and objects

bool objectName(LPCSTR name, std::string& out) {
  // The limit of MAX_PATH fits kNameSize, so allocate() never truncates a checked name. The name
  // must not be null here.
  if (std::strlen(name) > MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  std::string text = name;
  // "Global\x", "local\x" and "x" all give "x", so both prefixes share one namespace. Only one
  // prefix is removed: "Global\Local\x" keeps a backslash and is refused below.
  for (const char* prefix : {"Global\\", "Local\\"}) {
    const std::size_t length = std::strlen(prefix);
    if (text.size() >= length && equalsIgnoreCase(text.substr(0, length), prefix)) {
      text = text.substr(length);
      break;
    }
  }
  if (text.empty() || text.find('\\') != std::string::npos) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  out = text;
  return true;
}

// A null or empty name makes an unnamed object. Lookup and allocation share one lock, so two
// processes creating the same name cannot both make it; the second opens the first one's object.
// `init` is not run for an existing object.
std::shared_ptr<KernelObject> createObject(Kind kind, LPCSTR name,
                                           const std::function<bool(Locked&, ObjectSlot&)>& init) {
  const bool named = name && *name;
  std::string text;
  if (named && !objectName(name, text)) return nullptr;
  auto table = Table::current();
  if (!table) return nullptr;
  std::uint32_t index = kNone;
  std::uint32_t serial = 0;
  bool existed = false;
  {
    Locked locked(*table);
    if (named) {
      index = table->findNamed(locked, text);
      if (index != kNone) {
        // Names are shared by all kinds: asking for a mutex under the name of an event fails
        // rather than making a second object.
        if (locked.shared.objects[index].kind != kind) {
          SetLastError(ERROR_INVALID_HANDLE);
          return nullptr;
        }
        if (!table->addOpener(locked, index)) return nullptr;
        existed = true;
      }
    }
    if (!existed) {
      index = table->allocate(locked, kind, text);
      if (index == kNone) return nullptr;
      if (!init(locked, locked.shared.objects[index])) {
        // The error set by `init` is saved before the slot is given back, so the caller sees the
        // reason for the failure.
        const DWORD error = GetLastError();
        table->releaseOpener(locked, index, locked.shared.objects[index].serial);
        SetLastError(error);
        return nullptr;
      }
    }
    serial = locked.shared.objects[index].serial;
  }
  // The KernelObject adds no count of its own; it takes over the opener obtained under the lock
  // and returns it in its destructor.
  auto object = std::make_shared<KernelObject>(table, index, serial, kind);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return object;
}

std::shared_ptr<KernelObject> openObject(Kind kind, LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // An empty name is reported as not found, since unnamed objects cannot be opened by name; only a
  // null pointer is an invalid parameter.
  if (!*name) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::string text;
  if (!objectName(name, text)) return nullptr;
  auto table = Table::current();
  if (!table) return nullptr;
  std::uint32_t index = kNone;
  std::uint32_t serial = 0;
  {
    Locked locked(*table);
    index = table->findNamed(locked, text);
    if (index == kNone) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    if (locked.shared.objects[index].kind != kind) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    if (!table->addOpener(locked, index)) return nullptr;
    serial = locked.shared.objects[index].serial;
  }
  auto object = std::make_shared<KernelObject>(table, index, serial, kind);
  SetLastError(ERROR_SUCCESS);
  return object;
}

std::shared_ptr<KernelObject> kernelObjectOf(HANDLE handle, Kind kind) {
  auto object = std::dynamic_pointer_cast<KernelObject>(lookupHandle(handle));
  // The cast yields null for handles of other types as well as for unknown ones, and both end in
  // the same error.
  if (!object || (kind != Kind::Free && object->kind != kind)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return object;
}

BOOL exitCodeOf(HANDLE handle, Kind kind, LPDWORD exitCode) {
  auto object = kernelObjectOf(handle, kind);
  if (!object) return FALSE;
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Locked locked(*object->table);
  ObjectSlot* slot = object->slot(locked);
  // The handle can outlive its slot's content, so a stale one is reported as invalid instead of
  // returning another object's code.
  if (!slot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = slot->signalled ? slot->exitCode : STILL_ACTIVE;
  return TRUE;
}

// ------------------------------------------- threads and processes

std::shared_ptr<KernelObject> threadObject(const std::shared_ptr<Table>& table, std::int32_t pid,
                                           std::int32_t tid) {
  std::uint32_t index = kNone;
  std::uint32_t serial = 0;
  {
    Locked locked(*table);
    for (std::uint32_t i = 0; i < locked.shared.objectHighWater; ++i) {
      ObjectSlot& slot = locked.shared.objects[i];
      // Ended objects are passed over, so when the system reuses a tid the new thread gets an
      // object of its own and old handles keep the old exit code.
      if (slot.kind == Kind::Thread && slot.pid == pid && slot.tid == tid && !slot.signalled) {
        if (!table->addOpener(locked, i)) return nullptr;
        index = i;
        break;
      }
    }
    if (index == kNone) {
      index = table->allocate(locked, Kind::Thread, {});
      if (index == kNone) return nullptr;
      ObjectSlot& slot = locked.shared.objects[index];
      slot.pid = pid;
      slot.tid = tid;
      slot.exitCode = STILL_ACTIVE;
    }
    serial = locked.shared.objects[index].serial;
  }
  return std::make_shared<KernelObject>(table, index, serial, Kind::Thread);
}

std::shared_ptr<KernelObject> processObject(const std::shared_ptr<Table>& table, std::int32_t pid,
                                            std::uint64_t startTime) {
  std::uint32_t index = kNone;
  std::uint32_t serial = 0;
  {
    Locked locked(*table);
    for (std::uint32_t i = 0; i < locked.shared.objectHighWater; ++i) {
      ObjectSlot& slot = locked.shared.objects[i];
      // The start time separates processes that had the same pid one after the other.
      if (slot.kind == Kind::Process && slot.pid == pid && slot.startTime == startTime && !slot.signalled) {
        if (!table->addOpener(locked, i)) return nullptr;
        index = i;
        break;
      }
    }
    if (index == kNone) {
      index = table->allocate(locked, Kind::Process, {});
      if (index == kNone) return nullptr;
      ObjectSlot& slot = locked.shared.objects[index];
      slot.pid = pid;
      // On Linux the main thread's tid equals the pid.
      slot.tid = pid;
      slot.startTime = startTime;
      slot.exitCode = STILL_ACTIVE;
      slot.priority = static_cast<std::int32_t>(NORMAL_PRIORITY_CLASS);
    }
    serial = locked.shared.objects[index].serial;
  }
  return std::make_shared<KernelObject>(table, index, serial, Kind::Process);
}

void endThread(KernelObject& thread, DWORD exitCode) {
  Locked locked(*thread.table);
  ObjectSlot* slot = thread.slot(locked);
  // The first end wins: a second call neither changes the exit code nor wakes anybody.
  if (!slot || slot->signalled) return;
  // abandonMutexesOf() matches only mutexes owned by this process, so it is of use only for a
  // thread of this process.
  if (slot->pid == getpid()) thread.table->abandonMutexesOf(locked, slot->tid);
  slot->exitCode = exitCode;
  slot->signalled = 1;
  annotateHappensBefore(slot);
  locked.wake(thread.index);
}

namespace {

// The tables in which the calling thread has owned a mutex: at its end the
// mutexes it still holds pass to their next waiter as abandoned.
struct MutexOwnerHook {
  // Weak references, so that a thread which once owned a mutex does not keep the table of an
  // earlier root mapped.
  std::vector<std::weak_ptr<Table>> tables;
  ~MutexOwnerHook() {
    const auto tid = static_cast<std::int32_t>(GetCurrentThreadId());
    for (auto& weak : tables)
      if (auto table = weak.lock()) {
        Locked locked(*table);
        table->abandonMutexesOf(locked, tid);
      }
  }
};

thread_local MutexOwnerHook mutexOwnerHook;

}  // namespace

void noteMutexOwner(const std::shared_ptr<Table>& table) {
  auto& tables = mutexOwnerHook.tables;
  // A table is listed once per thread, however often it is noted. Expired entries are removed only
  // when a new one is added, which keeps the common path short.
  for (auto& weak : tables)
    if (weak.lock() == table) return;
  tables.erase(std::remove_if(tables.begin(), tables.end(), [](auto& weak) { return weak.expired(); }), tables.end());
  tables.push_back(table);
}

}  // namespace platform::kernel
