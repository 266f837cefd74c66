// The machine's memory figures, global memory blocks and the process heap.
#include "platform/kernel/kernel.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

void GlobalMemoryStatus(LPMEMORYSTATUS buffer) {
  if (!buffer) return;
  const SIZE_T page = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
  const SIZE_T total = static_cast<SIZE_T>(sysconf(_SC_PHYS_PAGES)) * page;
  SIZE_T available = static_cast<SIZE_T>(sysconf(_SC_AVPHYS_PAGES)) * page;
  // A setting of the root replaces the host's figure; an absent or empty one leaves the fallback.
  // Text that doesn't start with a number reads as 0.
  const auto setting = [](const char* name, SIZE_T fallback) {
    const std::string value = platform::rootSetting(name);
    return value.empty() ? fallback : static_cast<SIZE_T>(std::strtoull(value.c_str(), nullptr, 10));
  };
  // Replaced before the figures below are derived, so the setting also moves the memory load and
  // the default for the page file.
  available = setting("availablememory", available);
  *buffer = MEMORYSTATUS{};
  buffer->dwLength = sizeof(MEMORYSTATUS);
  buffer->dwTotalPhys = total;
  buffer->dwAvailPhys = available;
  // A setting may exceed the real total; capping it keeps the load from going below zero and
  // wrapping. Total 1000 with 250 available gives 75, with 2000 available 0.
  buffer->dwMemoryLoad = total ? static_cast<DWORD>(100 - (available > total ? total : available) * 100 / total) : 0;
  buffer->dwTotalPageFile = total;
  buffer->dwAvailPageFile = setting("availablepagefile", available);
  buffer->dwTotalVirtual = static_cast<SIZE_T>(1) << 47;
  buffer->dwAvailVirtual = setting("availablevirtual", buffer->dwTotalVirtual);
}

namespace {

// One block: its bytes and lock count. A fixed block's handle is its
// address; a movable one's is the address of this record, so that the two
// kinds never share a handle.
struct GlobalBlock {
  void* data = nullptr;
  SIZE_T size = 0;
  // Counted for movable blocks only; it stays 0 for a fixed one.
  UINT locks = 0;
  bool movable = false;
  ~GlobalBlock() { std::free(data); }
};

// Guards the map and the lock counts of its blocks.
std::mutex globalLock;
std::map<HGLOBAL, std::unique_ptr<GlobalBlock>>& globalBlocks() {
  static auto* blocks = new std::map<HGLOBAL, std::unique_ptr<GlobalBlock>>;
  return *blocks;
}

// The block of a handle, under globalLock; null with ERROR_INVALID_HANDLE.
GlobalBlock* findBlock(HGLOBAL memory) {
  auto found = globalBlocks().find(memory);
  if (found == globalBlocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  auto block = std::make_unique<GlobalBlock>();
  // Zero bytes still allocate one, so that the block has an address of its own to serve as a
  // handle. Its recorded size stays 0.
  block->data = (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!block->data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block->size = bytes;
  block->movable = flags & GMEM_MOVEABLE;
  // Taken before the block moves into the map; moving the unique_ptr leaves the record's address
  // unchanged, so the handle remains valid.
  HGLOBAL handle = block->movable ? static_cast<HGLOBAL>(block.get()) : static_cast<HGLOBAL>(block->data);
  std::lock_guard guard(globalLock);
  globalBlocks()[handle] = std::move(block);
  return handle;
}

LPVOID GlobalLock(HGLOBAL memory) {
  std::lock_guard guard(globalLock);
  GlobalBlock* block = findBlock(memory);
  if (!block) return nullptr;
  if (block->movable) ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  std::lock_guard guard(globalLock);
  GlobalBlock* block = findBlock(memory);
  if (!block) return FALSE;
  if (!block->movable || block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  // FALSE means both failure and the last unlock; the last error tells them apart. After two
  // locks, the first unlock returns TRUE and the second FALSE with ERROR_SUCCESS.
  if (--block->locks > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

// 0 is also the answer for an empty block; only an unknown handle sets the last error.
SIZE_T GlobalSize(HGLOBAL memory) {
  std::lock_guard guard(globalLock);
  GlobalBlock* block = findBlock(memory);
  return block ? block->size : 0;
}

// Null means success; on failure the handle comes back. A block is freed even while its lock count
// is above 0.
HGLOBAL GlobalFree(HGLOBAL memory) {
  // Declared before the guard, so the memory is released after the lock.
  std::unique_ptr<GlobalBlock> freed;
  std::lock_guard guard(globalLock);
  auto found = globalBlocks().find(memory);
  if (found == globalBlocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  freed = std::move(found->second);
  globalBlocks().erase(found);
  return nullptr;
}

// ------------------------------------------------------------ the heap

namespace {

// The process heap is one handle; its blocks are known by address, so that
// freeing or measuring an address that is no block is refused rather than
// handed to free().
std::mutex heapLock;
std::map<void*, SIZE_T>& heapBlocks() {
  static auto* blocks = new std::map<void*, SIZE_T>;
  return *blocks;
}
// Only its address matters, as the heap's handle; the value is never used.
int processHeapAnchor;

bool isProcessHeap(HANDLE heap) {
  if (heap == GetProcessHeap()) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

}  // namespace

HANDLE GetProcessHeap() { return static_cast<HANDLE>(&processHeapAnchor); }

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (!isProcessHeap(heap)) return nullptr;
  if (bytes > kMaxHeapBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* data = (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard guard(heapLock);
  heapBlocks()[data] = bytes;
  return data;
}

LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID memory, SIZE_T bytes) {
  if (!isProcessHeap(heap)) return nullptr;
  // Held across the realloc, since the old address may go to another thread as soon as it is
  // released, before its record here is replaced.
  std::lock_guard guard(heapLock);
  auto found = heapBlocks().find(memory);
  if (found == heapBlocks().end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (bytes > kMaxHeapBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const SIZE_T old = found->second;
  if ((flags & HEAP_REALLOC_IN_PLACE_ONLY) && bytes > old) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Only the recorded size changes. A block cut from 100 to 40 bytes this way can't grow back to
  // 80 in place, as 80 is compared with 40.
  if (flags & HEAP_REALLOC_IN_PLACE_ONLY) {
    found->second = bytes;
    return memory;
  }
  // Never asks for 0 bytes, which could free the block. On failure the old block and its record
  // both remain valid.
  void* data = std::realloc(memory, bytes ? bytes : 1);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Only the added bytes are cleared: growing from 10 to 25 zeroes 15 bytes from offset 10.
  if ((flags & HEAP_ZERO_MEMORY) && bytes > old) std::memset(static_cast<char*>(data) + old, 0, bytes - old);
  // Erased before the insert, because realloc may return the same address and the new record would
  // be lost.
  heapBlocks().erase(found);
  heapBlocks()[data] = bytes;
  return data;
}

BOOL HeapFree(HANDLE heap, DWORD, LPVOID memory) {
  if (!isProcessHeap(heap)) return FALSE;
  if (!memory) return TRUE;
  std::lock_guard guard(heapLock);
  auto found = heapBlocks().find(memory);
  if (found == heapBlocks().end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Freed and erased under one lock, so that a HeapAlloc given the same address can't record it
  // before the old entry is gone.
  std::free(found->first);
  heapBlocks().erase(found);
  return TRUE;
}

// Failure is -1, since 0 is the true size of an empty block.
SIZE_T HeapSize(HANDLE heap, DWORD, LPCVOID memory) {
  if (!isProcessHeap(heap)) return static_cast<SIZE_T>(-1);
  std::lock_guard guard(heapLock);
  auto found = heapBlocks().find(const_cast<LPVOID>(memory));
  if (found == heapBlocks().end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<SIZE_T>(-1);
  }
  return found->second;
}
