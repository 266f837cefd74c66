// File mappings: named shared memory of the page file, one file of the
// root's kernel folder per mapping, mapped shared into every process that
// maps a view of it.
#include "platform/kernel/ObjectTable.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace platform::kernel {
namespace {

// View offsets must be multiples of this, so 65536 is accepted and 4096 refused, even where mmap
// itself would take 4096.
constexpr std::uint64_t kAllocationGranularity = 65536;

// The views of this process by start address. A view holds its mapping open,
// as the system keeps a mapping while any view of it exists.
struct View {
  std::shared_ptr<KernelObject> mapping;
  // The bytes asked for, not rounded up to a page. FlushViewOfFile takes it as the view's end.
  std::size_t length;
};

// The lock guards the map. The map is ordered because FlushViewOfFile has to find the view that
// contains an address, not just one that starts there.
struct Views {
  std::mutex lock;
  std::map<std::uintptr_t, View> byAddress;
};

Views& views() {
  static auto* instance = new Views;  // never destroyed
  return *instance;
}

// Opens the memory file of the mapping into the object; false with the last error.
bool openMemoryFile(KernelObject& object) {
  const std::string path = object.table->mappingPath(object.index, object.serial);
  ScopedFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  // A read-only descriptor still serves read views and private copies. A shared writable view of
  // it fails in mmap with EACCES, which MapViewOfFile turns into ERROR_ACCESS_DENIED.
  if (!fd) fd.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    SetLastError(win32ErrorFromErrno(errno));
    return false;
  }
  object.mappingFd = std::move(fd);
  return true;
}

// The common end of creating and opening. A null object passes through with the last error its
// maker left; otherwise the object gets its descriptor before any handle to it exists, so
// MapViewOfFile can rely on mappingFd.
HANDLE handleOf(std::shared_ptr<KernelObject> object, LPSECURITY_ATTRIBUTES attributes) {
  if (!object) return nullptr;
  // A successful create may carry ERROR_ALREADY_EXISTS, which the steps below could overwrite. It
  // is put back once the handle is made; if the memory file can't be opened, that error stands
  // instead.
  const DWORD error = GetLastError();
  if (!openMemoryFile(*object)) return nullptr;
  recordSecurity(*object, attributes);
  HANDLE handle = insertHandle(std::move(object));
  SetLastError(error);
  return handle;
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;
using platform::win32ErrorFromErrno;

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name) {
  if (file != INVALID_HANDLE_VALUE) {
    if (!platform::lookupHandle(file)) return nullptr;
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 0
  // give 4294967296 bytes.
  const std::uint64_t size = (std::uint64_t{maximumSizeHigh} << 32) | maximumSizeLow;
  // The page protection is in the low byte; section flags such as SEC_COMMIT lie above it and are
  // ignored.
  const DWORD page = protect & 0xFF;
  if (size == 0 || (page != PAGE_READONLY && page != PAGE_READWRITE && page != PAGE_WRITECOPY)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = createObject(Kind::Mapping, name, [&](Locked& locked, ObjectSlot& slot) {
    slot.size = size;
    slot.protect = page;
    const auto index = static_cast<std::uint32_t>(&slot - locked.shared.objects);
    const std::string path = locked.table.mappingPath(index, slot.serial);
    // O_TRUNC drops whatever an older file of this path held, so that the ftruncate below grows it
    // from nothing and every byte reads as zero.
    platform::ScopedFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd) {
      SetLastError(win32ErrorFromErrno(errno));
      return false;
    }
    const bool sized = ::ftruncate(fd.get(), static_cast<off_t>(size)) == 0;
    // Kept before close, which may change errno.
    const int sizeError = errno;
    // This descriptor only sizes the file. handleOf opens it again by path, the same way for a new
    // mapping as for an existing one.
    fd.close();
    if (!sized) {
      ::unlink(path.c_str());
      // A size beyond what a file can have, or one that turns negative as off_t, such as 2^63, is
      // reported as a lack of memory.
      SetLastError(sizeError == EFBIG || sizeError == EINVAL ? ERROR_NOT_ENOUGH_MEMORY
                                                             : win32ErrorFromErrno(sizeError));
      return false;
    }
    return true;
  });
  return handleOf(std::move(object), attributes);
}

// The requested access and inheritance are ignored; what a view may do is decided in
// MapViewOfFile.
HANDLE OpenFileMappingA(DWORD, BOOL, LPCSTR name) { return handleOf(openObject(Kind::Mapping, name), nullptr); }

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
  auto object = kernelObjectOf(mapping, Kind::Mapping);
  if (!object) return nullptr;
  const std::uint64_t offset = (std::uint64_t{offsetHigh} << 32) | offsetLow;
  if (offset % kAllocationGranularity) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  std::uint64_t size = 0;
  DWORD protect = 0;
  {
    // The table stays locked only while the size and protection are copied, not during mmap.
    Locked locked(*object->table);
    ObjectSlot* slot = object->slot(locked);
    if (!slot) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    size = slot->size;
    protect = slot->protect;
  }
  // The offset is tested first so that the subtraction can't wrap. With 70000 bytes and offset
  // 65536, up to 4464 bytes can be mapped.
  if (offset >= size || (bytes && bytes > size - offset)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const std::size_t length = bytes ? bytes : static_cast<std::size_t>(size - offset);
  int prot = PROT_READ;
  int flags = MAP_SHARED;
  // FILE_MAP_ALL_ACCESS carries the copy bit too: copy-on-write is asked
  // for by FILE_MAP_COPY alone.
  if (desiredAccess == FILE_MAP_COPY) {
    prot |= PROT_WRITE;
    flags = MAP_PRIVATE;
  } else if (desiredAccess & FILE_MAP_WRITE) {
    if (protect == PAGE_READONLY) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    prot |= PROT_WRITE;
  } else if (!(desiredAccess & FILE_MAP_READ)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* address = ::mmap(nullptr, length, prot, flags, object->mappingFd.get(), static_cast<off_t>(offset));
  if (address == MAP_FAILED) {
    SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Views& all = views();
  std::lock_guard guard(all.lock);
  all.byAddress[reinterpret_cast<std::uintptr_t>(address)] = View{std::move(object), length};
  return address;
}

BOOL UnmapViewOfFile(LPCVOID address) {
  std::shared_ptr<KernelObject> mapping;  // released after the views lock
  Views& all = views();
  std::lock_guard guard(all.lock);
  // Only the exact start of a view is accepted, unlike in FlushViewOfFile.
  auto found = all.byAddress.find(reinterpret_cast<std::uintptr_t>(address));
  if (found == all.byAddress.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  ::munmap(const_cast<void*>(address), found->second.length);
  // The record goes under the same lock as the munmap: another thread's mmap may get this address
  // at once, and its record must be entered after this one is erased.
  mapping = std::move(found->second.mapping);
  all.byAddress.erase(found);
  return TRUE;
}

BOOL FlushViewOfFile(LPCVOID address, SIZE_T bytes) {
  Views& all = views();
  std::lock_guard guard(all.lock);
  const auto where = reinterpret_cast<std::uintptr_t>(address);
  // upper_bound gives the first view that starts after the address, so the one before it is the
  // only candidate. When there is none before it, no view starts at or below the address.
  auto found = all.byAddress.upper_bound(where);
  if (found == all.byAddress.begin()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  --found;
  if (where >= found->first + found->second.length) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // msync needs a page-aligned start. With 4096-byte pages, 0x11234 becomes 0x11000; views start
  // on a page, so this never reaches below the view.
  const std::uintptr_t start = where & ~(page - 1);
  const std::uintptr_t end = bytes ? std::min(where + bytes, found->first + found->second.length)
                                   : found->first + found->second.length;
  ::msync(reinterpret_cast<void*>(start), end - start, MS_SYNC);
  return TRUE;
}
