/*
 * Checks the Win32 memory calls against the results and last-error codes that callers branch on:
 * global blocks, the process heap, and the memory status figures. Each block test follows one
 * block through its whole life, so its steps depend on the state the earlier ones left. The heap
 * tests share the one process heap, and the status test drives its figures through settings of the
 * root.
 */
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, FixedAndMovableBlocksLockToTheirBytesAndFreeOnce) {
  struct {
    UINT flags;
    bool movable;
  } const cases[] = {{GPTR, false}, {GHND, true}};
  // Both flag sets ask for zeroed memory. They differ in that a fixed block's handle is its
  // address, while a movable block's handle must be locked to get one.
  for (const auto& c : cases) {
    HGLOBAL block = GlobalAlloc(c.flags, 24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 24u);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes == block, !c.movable);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(bytes[i], 0) << i;  // zero-initialised
    std::memset(bytes, 0x5A, 24);
    if (c.movable) {
      EXPECT_EQ(GlobalLock(block), bytes);  // a second lock, same bytes
      EXPECT_TRUE(GlobalUnlock(block));     // still locked once
      // The unlock that drops the count to zero returns FALSE although it succeeded, so only the
      // last error tells it from a failure. Seeding 99 shows that the call itself stores
      // ERROR_SUCCESS.
      SetLastError(99);
      EXPECT_FALSE(GlobalUnlock(block));
      EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    }
    // Both kinds arrive here with no lock left to release: the movable block's two locks are
    // undone, and a fixed block keeps no count.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_EQ(GlobalFree(block), nullptr);
    // Freed: the handle names nothing any more.
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
  }
}

}  // namespace

namespace {

TEST(ProcessHeap, BlocksGrowZeroedShrinkInPlaceAndFreeOnce) {
  HANDLE heap = GetProcessHeap();
  ASSERT_NE(heap, nullptr);
  auto* block = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 16));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(block[i], 0);
  // The pattern of sevens separates kept bytes from new ones after growing 16 to 64: byte 15 must
  // still be 7, while bytes 16 and 63 must be zero.
  std::memset(block, 7, 16);
  EXPECT_EQ(HeapSize(heap, 0, block), 16u);
  // Growing in place is refused and keeps the block.
  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 64), nullptr);
  EXPECT_EQ(HeapSize(heap, 0, block), 16u);
  block = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 64));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[15], 7);
  EXPECT_EQ(block[16], 0);
  EXPECT_EQ(block[63], 0);
  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 8), block);
  EXPECT_EQ(HeapSize(heap, 0, block), 8u);
  EXPECT_TRUE(HeapFree(heap, 0, block));
  // Freed once: the second time is refused, not a double free.
  EXPECT_FALSE(HeapFree(heap, 0, block));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(HeapFree(heap, 0, nullptr));
}

TEST(ProcessHeap, WhatIsNoBlockOfTheHeapIsRefused) {
  HANDLE heap = GetProcessHeap();
  // A stack address stands for a pointer the heap never handed out.
  int local = 0;
  EXPECT_FALSE(HeapFree(heap, 0, &local));
  EXPECT_EQ(HeapSize(heap, 0, &local), static_cast<SIZE_T>(-1));
  EXPECT_EQ(HeapReAlloc(heap, 0, &local, 8), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // An event is a valid handle of the wrong kind, so the refusal names the handle and not a
  // parameter.
  HANDLE other = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(HeapAlloc(other, 0, 8), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(other);
  SetLastError(0);
  EXPECT_EQ(HeapAlloc(heap, 0, kMaxHeapBlock + 1), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // A size of zero still yields a real block, distinct from failure, which has to be freed like
  // any other.
  void* empty = HeapAlloc(heap, 0, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(HeapSize(heap, 0, empty), 0u);
  EXPECT_TRUE(HeapFree(heap, 0, empty));
}

}  // namespace

namespace {

// Each of the three free figures follows its own setting of the root; the
// page file follows the physical memory when it has none.
TEST(MemoryStatus, TheRootsSettingsStandForTheFreeMemoryPageFileAndAddressSpace) {
  // With no setting for the address space, the figure expected below is 2^47 bytes.
  platform::setRootSetting("availablememory", "5000000");
  MEMORYSTATUS status{};
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwAvailPhys, 5000000u);
  EXPECT_EQ(status.dwAvailPageFile, 5000000u);
  EXPECT_EQ(status.dwAvailVirtual, static_cast<SIZE_T>(1) << 47);
  // Changing settings between two calls shows that the figures are not frozen at the first one.
  platform::setRootSetting("availablepagefile", "7000000");
  platform::setRootSetting("availablevirtual", "9000000");
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwAvailPhys, 5000000u);
  EXPECT_EQ(status.dwAvailPageFile, 7000000u);
  EXPECT_EQ(status.dwAvailVirtual, 9000000u);
}

}  // namespace
