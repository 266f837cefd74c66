/*
 * Exercises the handle table through both its internal functions and the Win32 calls, using a
 * probe object that counts how often its closing hook runs. The tests share the process's one
 * table, so they check properties of handle values, not fixed numbers.
 */
#include "platform/base/handles.h"

#include <gtest/gtest.h>

namespace {

// The counter belongs to the test, so it can still be read after the probe is gone.
struct Probe : platform::HandleObject {
  int* closed;
  explicit Probe(int* c) : closed(c) {}
  void onLastHandleClosed() override { ++*closed; }
};

TEST(Handles, AreMultiplesOfFourAndClosedExactlyOnce) {
  int closed = 0;
  auto probe = std::make_shared<Probe>(&closed);
  HANDLE a = platform::insertHandle(probe);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(a) % 4, 0u);
  EXPECT_EQ(platform::lookupHandleAs<Probe>(a), probe);

  HANDLE b = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), a, GetCurrentProcess(), &b, 0, FALSE, DUPLICATE_SAME_ACCESS));
  EXPECT_NE(a, b);
  EXPECT_EQ(platform::handleCountOf(probe.get()), 2);

  EXPECT_TRUE(CloseHandle(a));
  EXPECT_EQ(closed, 0);  // one handle still open
  // A second close of the same value must fail and must not use up the handle that b still holds.
  EXPECT_FALSE(CloseHandle(a));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(CloseHandle(b));
  EXPECT_EQ(closed, 1);
}

TEST(Handles, BadHandlesGiveInvalidHandle) {
  // Each value fails a different check: null, not a multiple of four, and 4000, which means slot
  // 999, far beyond what these tests open.
  for (HANDLE bad : {static_cast<HANDLE>(nullptr), reinterpret_cast<HANDLE>(UINT_PTR{3}),
                     reinterpret_cast<HANDLE>(UINT_PTR{4000})}) {
    // Cleared each time so that an error left by the previous value cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(platform::lookupHandle(bad), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(bad));
  }
  EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
}

TEST(Handles, WrongKindIsAnInvalidHandle) {
  struct Other : platform::HandleObject {};
  HANDLE h = platform::insertHandle(std::make_shared<Other>());
  int closed = 0;
  (void)closed;
  EXPECT_EQ(platform::lookupHandleAs<Probe>(h), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(h);
}

}  // namespace
