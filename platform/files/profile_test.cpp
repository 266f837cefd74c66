/*
 * Checks the INI profile calls against a small file: lookup, numbers, lists, short buffers, edits
 * and the choice of folder. The fixture writes the same file before each test, so one test's edits
 * are not another's input. Results are read back through the profile calls, or through readText
 * where the exact bytes matter. Within a test the order counts, since later checks rely on earlier
 * writes and on the last error.
 */
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"

#include <gtest/gtest.h>

#include <string>

using platform::testing::readText;
using platform::testing::writeText;

namespace {

const char* const kIni = "C:\\cfg\\test.ini";

class Profiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // CreateDirectoryA fails on a folder that already exists, so each test has to start from a
    // root without C:\cfg. A fatal failure in SetUp keeps the test body from running.
    ASSERT_TRUE(CreateDirectoryA("C:\\cfg", nullptr));
    ASSERT_TRUE(writeText(kIni,
                          "; a comment\r\n"
                          "[Main]\r\n"
                          "Name =  Value with blanks  \r\n"
                          "Quoted = \"  quoted  \"\r\n"
                          "Single='x'\r\n"
                          "Number= 42\r\n"
                          "Hex=0x1F\r\n"
                          "Neg=-7\r\n"
                          "Partial=55zz\r\n"
                          "Empty=\r\n"
                          "\r\n"
                          "[Other]\n"  // a bare line end as well
                          "a=1\n"
                          "[main]\r\n"
                          "dup=ignored\r\n"));
  }

  // Passes size to the call but owns eight more bytes, all preset to '#'. A value is cut at the
  // returned length n; for a list, where section or key is null, one more character is taken, so
  // an empty list with n = 0 comes back as a single NUL.
  static std::string get(const char* section, const char* key, const char* fallback, DWORD size = 256,
                         DWORD* result = nullptr, const char* file = kIni) {
    std::string buffer(size + 8, '#');
    const DWORD n = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, file);
    if (result) *result = n;
    // Lists keep their NULs: everything up to the answer plus one NUL.
    return buffer.substr(0, section && key ? n : n + 1);
  }
};

TEST_F(Profiles, ValuesAndDefaults) {
  struct {
    const char* section;
    const char* key;
    const char* fallback;
    const char* expected;
  } const cases[] = {
      {"Main", "Name", "d", "Value with blanks"},
      {"MAIN", "NAME", "d", "Value with blanks"},
      {"Main", "  Name ", "d", "Value with blanks"},  // blanks around an asked name are dropped
      {"main", "quoted", "d", "  quoted  "},
      {"Main", "Single", "d", "x"},
      {"Main", "Empty", "d", ""},
      {"Main", "Missing", "def  ", "def"},
      {"Main", "Missing", nullptr, ""},
      {"Missing", "Name", "d", "d"},
      {"Main", "dup", "d", "d"},  // the first section of a name holds
      {"Main", "; a comment", "d", "d"},
      {"Other", "A", "d", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(get(c.section, c.key, c.fallback), c.expected) << c.section << "/" << c.key;
  // A missing file gives the fallback too, and the reason stays in the last error, which is read
  // before another platform call can replace it.
  EXPECT_EQ(get("Main", "Name", "d", 256, nullptr, "C:\\cfg\\none.ini"), "d");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Profiles, Numbers) {
  struct {
    const char* key;
    INT fallback;
    // The result is unsigned, so a negative number arrives wrapped: -7 is expected as 4294967289.
    // An absent key gives the fallback, while an empty or non-numeric value gives 0.
    UINT expected;
  } const cases[] = {
      {"Number", 5, 42u},
      {"Hex", 5, 31u},
      {"Neg", 5, static_cast<UINT>(-7)},
      {"Partial", 5, 55u},
      {"Name", 5, 0u},
      {"Missing", 5, 5u},
      {"Empty", 5, 0u},
      {"Missing", -1, static_cast<UINT>(-1)},
  };
  for (const auto& c : cases) EXPECT_EQ(GetPrivateProfileIntA("Main", c.key, c.fallback, kIni), c.expected) << c.key;
  EXPECT_EQ(GetPrivateProfileIntA("Main", "Number", 5, "C:\\cfg\\none.ini"), 5u);
}

TEST_F(Profiles, ListsOfSectionsAndKeys) {
  using namespace std::string_literals;
  // Main, Other and main with a NUL each make n = 16, and get adds the closing NUL. The s suffix
  // keeps the inner NULs in the expected text. A repeated section is listed again, although
  // lookups use its first block.
  EXPECT_EQ(get(nullptr, nullptr, "d"), "Main\0Other\0main\0\0"s);
  EXPECT_EQ(get("main", nullptr, "d"), "Name\0Quoted\0Single\0Number\0Hex\0Neg\0Partial\0Empty\0\0"s);
  EXPECT_EQ(get("Missing", nullptr, "d"), "\0"s);
  EXPECT_EQ(get(nullptr, nullptr, "d", 256, nullptr, "C:\\cfg\\none.ini"), "\0"s);
  std::string buffer(64, '#');
  EXPECT_EQ(GetPrivateProfileSectionA("Other", buffer.data(), 64, kIni), 4u);  // without the last NUL
  EXPECT_EQ(buffer.substr(0, 5), "a=1\0\0"s);
}

TEST_F(Profiles, ShortBuffersAreCutAsTheSystemCutsThem) {
  using namespace std::string_literals;
  DWORD result = 0;
  EXPECT_EQ(get("Main", "Name", "d", 6, &result), "Value");
  EXPECT_EQ(result, 5u);  // size - 1
  // Six characters fit: "Main", its NUL and "O", followed by two NULs. get returns n + 1 = 7
  // characters, so the second closing NUL is not part of the compared text.
  EXPECT_EQ(get(nullptr, nullptr, "d", 8, &result), "Main\0O\0"s);
  EXPECT_EQ(result, 6u);  // size - 2, two NULs at the end
  std::string buffer(16, '#');
  // The listing drops the blanks around the equals sign, so the first line is cut to the eight
  // characters "Name=Val". The ten bytes stated are then used up, and the eleventh must still hold
  // its '#'.
  EXPECT_EQ(GetPrivateProfileSectionA("Main", buffer.data(), 10, kIni), 8u);
  EXPECT_EQ(buffer.substr(0, 10), "Name=Val\0\0"s);
  EXPECT_EQ(buffer[10], '#');
  EXPECT_EQ(GetPrivateProfileStringA("Main", "Name", "d", buffer.data(), 0, kIni), 0u);
  EXPECT_EQ(GetPrivateProfileStringA("Main", "Name", "d", nullptr, 10, kIni), 0u);
}

TEST_F(Profiles, WritingKeepsTheRestOfTheFile) {
  ASSERT_TRUE(WritePrivateProfileStringA("MAIN", "name", "new", kIni));      // replaced, spelling kept
  ASSERT_TRUE(WritePrivateProfileStringA("Main", "Added", "1", kIni));       // before the blank line
  ASSERT_TRUE(WritePrivateProfileStringA("Main", "Single", nullptr, kIni));  // deleted
  ASSERT_TRUE(WritePrivateProfileStringA("Other", nullptr, nullptr, kIni));  // section deleted
  ASSERT_TRUE(WritePrivateProfileStringA("Fresh", "k", "v", kIni));          // appended
  ASSERT_TRUE(WritePrivateProfileStringA("Nothing", "k", nullptr, kIni));    // nothing to delete
  // Compared byte for byte: untouched lines keep their blanks and quotes, the blank line before
  // the deleted [Other] stays, and no [Nothing] section appears.
  EXPECT_EQ(readText(kIni),
            "; a comment\r\n"
            "[Main]\r\n"
            "Name=new\r\n"
            "Quoted = \"  quoted  \"\r\n"
            "Number= 42\r\n"
            "Hex=0x1F\r\n"
            "Neg=-7\r\n"
            "Partial=55zz\r\n"
            "Empty=\r\n"
            "Added=1\r\n"
            "\r\n"
            "[main]\r\n"
            "dup=ignored\r\n"
            "[Fresh]\r\n"
            "k=v\r\n");
  EXPECT_EQ(get("Main", "Name", "d"), "new");
}

TEST_F(Profiles, WritingSections) {
  // The literal's own closing NUL is the second one that ends the list. The section's old content
  // is replaced as a whole, which is why a is gone afterwards.
  ASSERT_TRUE(WritePrivateProfileSectionA("other", "x=1\0y=2\0", kIni));
  EXPECT_EQ(get("Other", "x", "d"), "1");
  EXPECT_EQ(get("Other", "a", "d"), "d");
  ASSERT_TRUE(WritePrivateProfileSectionA("New", "z=3\0", kIni));
  EXPECT_EQ(get("New", "z", "d"), "3");
  ASSERT_TRUE(WritePrivateProfileSectionA("Main", nullptr, kIni));
  // [main] is now the first block of that name and has no Name, so the fallback comes back.
  EXPECT_EQ(get("Main", "Name", "d"), "d");
  EXPECT_EQ(get("main", "dup", "d"), "ignored");  // the second block of that name remains
}

TEST_F(Profiles, FilesAndFolders) {
  // A new file in an existing folder is made; a missing folder is an error.
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "C:\\cfg\\made.ini"));
  EXPECT_EQ(readText("C:\\cfg\\made.ini"), "[S]\r\nk=v\r\n");
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "C:\\none\\x.ini"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", kIni));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, kIni));  // a flush
  const std::string program = std::string(platform::kProgramFolderWindowsPath) + "\\x.ini";
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", program.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  // A bare name lies in the Windows folder; win.ini is the profile.
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "bare", "bare.ini"));
  EXPECT_EQ(readText("C:\\WINDOWS\\bare.ini"), "[S]\r\nk=bare\r\n");
  ASSERT_TRUE(WriteProfileStringA("windows", "device", "Printer,winspool,Ne00:"));
  EXPECT_EQ(get("Windows", "Device", "d", 256, nullptr, "C:\\WINDOWS\\WIN.INI"), "Printer,winspool,Ne00:");
  char buffer[64];
  EXPECT_EQ(GetProfileStringA("windows", "device", "", buffer, sizeof buffer), 22u);
  EXPECT_EQ(GetProfileIntA("windows", "missing", 9), 9u);

  // No scratch file remains beside the profiles.
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA("C:\\cfg\\*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // FindFirstFileA has already delivered one entry, so it is counted before the first
  // FindNextFileA.
  int count = 0;
  do ++count;
  while (FindNextFileA(find, &data));
  FindClose(find);
  EXPECT_EQ(count, 4);  // ".", "..", test.ini, made.ini
}

}  // namespace
