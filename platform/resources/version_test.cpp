// The version API on resource libraries loaded by name: the fixed part,
// the translation and the strings, and clear errors for files without a
// sound record.
#include "platform/resources/resources.h"

#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/resources/compiler/ResourceCompiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(VersionInfoTest, AResourceLibrarysRecordIsQueriedByPath) {
  // Starts away from zero so that the check below proves the call wrote the handle.
  DWORD handle = 5;
  const DWORD size = GetFileVersionInfoSizeA("PNQTlang.dll", &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  std::vector<BYTE> data(size);
  ASSERT_TRUE(GetFileVersionInfoA("PNQTlang.dll", 0, size, data.data()));

  void* value = nullptr;
  UINT length = 0;
  // A lone backslash is stripped to an empty path, which selects the fixed part of the record.
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // Each field packs two 16-bit parts, the higher one first: 1 and 230 here, 26 and 7 below, the
  // same four numbers as the FileVersion string.
  EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 230u);
  EXPECT_EQ(fixed->dwFileVersionLS, (26u << 16) | 7u);

  // How callers find the string table: from the first translation.
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_GE(length, 4u);
  WORD pair[2];
  // Copied out rather than read through a WORD pointer, since the value is a place inside a byte
  // buffer.
  std::memcpy(pair, value, sizeof pair);
  EXPECT_EQ(pair[0], 0x0409);
  char path[64];
  // The two words become eight hex digits. %04x writes lower-case letters, which still match
  // because the query compares keys without regard to case.
  std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\FileVersion", pair[0], pair[1]);
  ASSERT_TRUE(VerQueryValueA(data.data(), path, &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "1.230.26.7");
  // String lengths count the closing NUL: ten characters give 11.
  EXPECT_EQ(length, std::strlen("1.230.26.7") + 1);
  // The pointer lies in the caller's copy.
  EXPECT_GE(static_cast<const BYTE*>(value), data.data());
  EXPECT_LT(static_cast<const BYTE*>(value), data.data() + size);

  struct Case {
    LPCSTR path;
    bool found;
    LPCSTR text;
  };
  // The first path differs from the stored key in case alone. The others miss at one level each:
  // the string, the table, a table with no string named, the variable and the top-level block.
  const Case cases[] = {
      {"\\StringFileInfo\\040904B0\\companyname", true, "Test Maker"},
      {"\\StringFileInfo\\040904B0\\ProductName", false, nullptr},
      {"\\StringFileInfo\\040704B0\\CompanyName", false, nullptr},
      {"\\StringFileInfo\\040904B0", false, nullptr},
      {"\\VarFileInfo\\Nothing", false, nullptr},
      {"\\Elsewhere", false, nullptr},
  };
  for (const Case& c : cases) {
    // Both outputs start with junk, so a failed query must be seen to clear them.
    value = reinterpret_cast<void*>(1);
    length = 9;
    EXPECT_EQ(VerQueryValueA(data.data(), c.path, &value, &length) != FALSE, c.found) << c.path;
    if (c.found) {
      EXPECT_STREQ(static_cast<const char*>(value), c.text) << c.path;
    } else {
      EXPECT_EQ(value, nullptr) << c.path;
      EXPECT_EQ(length, 0u) << c.path;
    }
  }
}

TEST(VersionInfoTest, FilesWithoutASoundRecordAnswerZeroWithTheReason) {
  // An empty file that exists but is no module, so its error can be told apart from that of a
  // missing name.
  HANDLE file = CreateFileA("C:\\plain.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  struct Case {
    LPCSTR name;
    DWORD error;
  };
  const Case cases[] = {
      {"PNQTmissing.dll", ERROR_MOD_NOT_FOUND},
      {"C:\\plain.txt", ERROR_BAD_EXE_FORMAT},
      {"PNQTbad.dll", ERROR_INVALID_DATA},
      {"", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    DWORD handle = 0;
    // Cleared each time, so that an error left by the previous case cannot pass for this one's.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetFileVersionInfoSizeA(c.name, &handle), 0u) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // A buffer too small is refused, not overrun.
  const DWORD size = GetFileVersionInfoSizeA("PNQTlang.dll", nullptr);
  ASSERT_GT(size, 8u);
  // The fill shows any write past the stated size: the call is told of size - 8 bytes, so the last
  // byte must still be 0xCC.
  std::vector<BYTE> data(size, 0xCC);
  EXPECT_FALSE(GetFileVersionInfoA("PNQTlang.dll", 0, size - 8, data.data()));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(data[size - 1], 0xCC);
}

TEST(VersionInfoTest, AValueWithANulInsideEndsThereAndTheStringsAfterItAreFound) {
  // The record a library's file brings in place of PNQTlang's own: its
  // first value holds a NUL.
  const std::vector<BYTE> block =
      platform::resources::compileResourceText(
          "VERSION 1\n STRING \"Comments\" \"ab\\x00cd\"\n STRING \"CompanyName\" \"Maker\"\nEND\n",
          "/nonexistent/version.rc")
          .block;
  // Keeps the library loaded while the calls below open it again by name and meet the attached
  // record.
  HMODULE library = LoadLibraryExA("PNQTlang.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(library, nullptr);
  std::vector<BYTE> data;
  {
    // The attachment ends with this block, before the library is freed; the queries further down
    // need nothing but the copy in data.
    platform::resources::Attachment attached(library, block.data(), block.size());
    data.resize(GetFileVersionInfoSizeA("PNQTlang.dll", nullptr));
    EXPECT_TRUE(!data.empty() && GetFileVersionInfoA("PNQTlang.dll", 0, static_cast<DWORD>(data.size()), data.data()));
  }
  EXPECT_TRUE(FreeLibrary(library));
  // Checked after the library is freed, because a failed ASSERT leaves the test at once.
  ASSERT_FALSE(data.empty());

  struct Case {
    LPCSTR path;
    LPCSTR text;  // null: not found
  };
  // "ab" shows the cut at the inner NUL. "Maker" shows that the cut value did not shift the
  // entries that follow it.
  const Case cases[] = {
      {"\\StringFileInfo\\040904B0\\Comments", "ab"},
      {"\\StringFileInfo\\040904B0\\CompanyName", "Maker"},
      {"\\StringFileInfo\\040904B0\\ProductName", nullptr},
  };
  for (const Case& c : cases) {
    void* value = nullptr;
    UINT length = 0;
    EXPECT_EQ(VerQueryValueA(data.data(), c.path, &value, &length) != FALSE, c.text != nullptr) << c.path;
    if (c.text) {
      EXPECT_STREQ(static_cast<const char*>(value), c.text) << c.path;
      EXPECT_EQ(length, std::strlen(c.text) + 1) << c.path;
    }
  }
}

}  // namespace
