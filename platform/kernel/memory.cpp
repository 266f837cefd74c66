// The machine's memory figures and global memory blocks.
#include "platform/kernel/kernel.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

void GlobalMemoryStatus(LPMEMORYSTATUS buffer) {
  if (!buffer) return;
  const SIZE_T page = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
  const SIZE_T total = static_cast<SIZE_T>(sysconf(_SC_PHYS_PAGES)) * page;
  SIZE_T available = static_cast<SIZE_T>(sysconf(_SC_AVPHYS_PAGES)) * page;
  const std::string setting = platform::rootSetting("availablememory");
  if (!setting.empty()) available = static_cast<SIZE_T>(std::strtoull(setting.c_str(), nullptr, 10));
  *buffer = MEMORYSTATUS{};
  buffer->dwLength = sizeof(MEMORYSTATUS);
  buffer->dwTotalPhys = total;
  buffer->dwAvailPhys = available;
  buffer->dwMemoryLoad = total ? static_cast<DWORD>(100 - (available > total ? total : available) * 100 / total) : 0;
  buffer->dwTotalPageFile = total;
  buffer->dwAvailPageFile = available;
  buffer->dwTotalVirtual = static_cast<SIZE_T>(1) << 47;
  buffer->dwAvailVirtual = buffer->dwTotalVirtual;
}

namespace {

// One block: its bytes and lock count. A fixed block's handle is its
// address; a movable one's is the address of this record, so that the two
// kinds never share a handle.
struct GlobalBlock {
  void* data = nullptr;
  SIZE_T size = 0;
  UINT locks = 0;
  bool movable = false;
  ~GlobalBlock() { std::free(data); }
};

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
  block->data = (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!block->data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block->size = bytes;
  block->movable = flags & GMEM_MOVEABLE;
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
  if (--block->locks > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  std::lock_guard guard(globalLock);
  GlobalBlock* block = findBlock(memory);
  return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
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
