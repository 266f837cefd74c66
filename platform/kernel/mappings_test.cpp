/*
 * Exercises the mapping calls through their public interface, within one process. The first tests
 * follow named mappings: two handles to one name see the same bytes, and the name lasts until the
 * last view is gone, even with every handle closed. The others cover an unnamed mapping and the
 * refusals, each with its error code. The last error is cleared before most refused calls, so that
 * a stale code can't satisfy the check.
 */
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

HANDLE makeMapping(DWORD size, LPCSTR name, DWORD protect = PAGE_READWRITE) {
  return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, protect, 0, size, name);
}

TEST(KernelMappings, TwoViewsOfOneNameShareTheirBytes) {
  // Longer than 65536, so that a view at the first non-zero aligned offset fits.
  HANDLE first = makeMapping(200000, "Shared memory");
  ASSERT_NE(first, nullptr);
  HANDLE second = makeMapping(10, "Shared memory");
  ASSERT_NE(second, nullptr);
  // The handle is good although the last error is set; it must be read before another call changes
  // it.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  auto* a = static_cast<char*>(MapViewOfFile(first, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  // The existing mapping keeps its size: the whole of it can be mapped.
  auto* b = static_cast<char*>(MapViewOfFile(second, FILE_MAP_WRITE, 0, 0, 200000));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a[199999], 0);  // zero-filled
  std::strcpy(a + 1000, "seen");
  EXPECT_STREQ(b + 1000, "seen");
  // A view at an offset.
  auto* c = static_cast<char*>(MapViewOfFile(second, FILE_MAP_READ, 0, 65536, 100));
  ASSERT_NE(c, nullptr);
  // c starts 65536 bytes into the mapping, so its byte 0 is byte 65536 of a.
  a[65536] = 'x';
  EXPECT_EQ(c[0], 'x');
  EXPECT_TRUE(FlushViewOfFile(a, 0));
  for (void* view : {static_cast<void*>(a), static_cast<void*>(b), static_cast<void*>(c)}) EXPECT_TRUE(UnmapViewOfFile(view));
  CloseHandle(first);
  CloseHandle(second);
}

TEST(KernelMappings, AViewKeepsItsMappingAlive) {
  HANDLE mapping = makeMapping(4096, "Kept by a view");
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  std::strcpy(view, "still here");
  // From here on only the view holds the mapping; the open by name below succeeds because of it.
  CloseHandle(mapping);
  HANDLE again = OpenFileMappingA(FILE_MAP_READ, FALSE, "Kept by a view");
  ASSERT_NE(again, nullptr);
  auto* other = static_cast<char*>(MapViewOfFile(again, FILE_MAP_READ, 0, 0, 0));
  EXPECT_STREQ(other, "still here");
  UnmapViewOfFile(other);
  CloseHandle(again);
  // The last reference, as the second view and its handle are already gone. After it the name must
  // not be found.
  EXPECT_TRUE(UnmapViewOfFile(view));
  SetLastError(0);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "Kept by a view"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(KernelMappings, UnnamedMapping) {
  HANDLE mapping = makeMapping(100, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<int*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  view[3] = 17;
  EXPECT_EQ(view[3], 17);
  UnmapViewOfFile(view);
  CloseHandle(mapping);
}

TEST(KernelMappings, BadArguments) {
  SetLastError(0);
  EXPECT_EQ(makeMapping(0, "Empty"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  EXPECT_EQ(makeMapping(10, "Bad protection", PAGE_NOACCESS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A valid handle of the wrong kind: creating refuses it as an unsupported file, mapping as an
  // invalid handle.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  SetLastError(0);
  EXPECT_EQ(CreateFileMappingA(event, nullptr, PAGE_READWRITE, 0, 10, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  SetLastError(0);
  EXPECT_EQ(MapViewOfFile(event, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(event);

  // With 70000 bytes, offset 4096 lies inside and can fail only by alignment, while 131072 is
  // aligned and can fail only by range. 70001 is one byte too many.
  HANDLE mapping = makeMapping(70000, nullptr);
  const struct {
    const char* name;
    DWORD access;
    DWORD offset;
    SIZE_T bytes;
    DWORD error;
  } cases[] = {
      {"unaligned offset", FILE_MAP_READ, 4096, 0, ERROR_MAPPED_ALIGNMENT},
      {"offset past the end", FILE_MAP_READ, 131072, 0, ERROR_ACCESS_DENIED},
      {"view longer than the mapping", FILE_MAP_READ, 0, 70001, ERROR_ACCESS_DENIED},
      {"no access", 0, 0, 0, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_EQ(MapViewOfFile(mapping, c.access, 0, c.offset, c.bytes), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  CloseHandle(mapping);

  HANDLE readOnly = makeMapping(10, nullptr, PAGE_READONLY);
  SetLastError(0);
  EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // A copy-on-write view of a read-only mapping is fine and private.
  auto* copy = static_cast<char*>(MapViewOfFile(readOnly, FILE_MAP_COPY, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  // The write lands in a private page, so the shared view mapped next still reads zero.
  copy[0] = 'p';
  auto* shared = static_cast<char*>(MapViewOfFile(readOnly, FILE_MAP_READ, 0, 0, 0));
  EXPECT_EQ(shared[0], 0);
  UnmapViewOfFile(copy);
  UnmapViewOfFile(shared);
  CloseHandle(readOnly);

  // An address that is mapped in the process but starts no view.
  int local = 0;
  SetLastError(0);
  EXPECT_FALSE(UnmapViewOfFile(&local));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

}  // namespace
