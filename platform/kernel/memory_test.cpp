#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, FixedAndMovableBlocksLockToTheirBytesAndFreeOnce) {
  struct {
    UINT flags;
    bool movable;
  } const cases[] = {{GPTR, false}, {GHND, true}};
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
      SetLastError(99);
      EXPECT_FALSE(GlobalUnlock(block));
      EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    }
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
