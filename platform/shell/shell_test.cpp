#include "platform/shell/shell.h"

#include "platform/files/files.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <string>

using platform::shell::ShellRequest;

namespace {

TEST(ShellTest, AnOpenRequestIsRecordedAsGiven) {
  platform::shell::clearRequests();
  const HINSTANCE result = ShellExecuteA(nullptr, "open", "iexplore.exe", "http://10.0.0.5", nullptr, 1);
  EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
  ASSERT_EQ(platform::shell::requests().size(), 1u);
  EXPECT_EQ(platform::shell::requests()[0], (ShellRequest{"open", "iexplore.exe", "http://10.0.0.5", "", 1}));
}

TEST(ShellTest, RefusalsRecordNothing) {
  platform::shell::clearRequests();
  const struct {
    LPCSTR verb;
    LPCSTR file;
    INT_PTR answer;
    DWORD error;
  } cases[] = {
      {"open", nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"open", "", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"print", "page.htm", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
  };
  for (const auto& each : cases) {
    SetLastError(0);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, each.verb, each.file, nullptr, nullptr, 1)), each.answer);
    EXPECT_EQ(GetLastError(), each.error);
  }
  EXPECT_TRUE(platform::shell::requests().empty());
  // No verb means open; the verb compares without case.
  EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, "a.htm", nullptr, nullptr, 1)), 32);
  EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "OPEN", "b.htm", nullptr, "C:\\", 1)), 32);
  ASSERT_EQ(platform::shell::requests().size(), 2u);
  EXPECT_EQ(platform::shell::requests()[1].directory, "C:\\");
}

TEST(ShellTest, OnlyTheLatestRequestsAreKept) {
  platform::shell::clearRequests();
  for (int i = 0; i < 300; ++i) ShellExecuteA(nullptr, "open", std::to_string(i).c_str(), nullptr, nullptr, 1);
  const auto list = platform::shell::requests();
  ASSERT_EQ(list.size(), 256u);
  EXPECT_EQ(list.front().file, "44");
  EXPECT_EQ(list.back().file, "299");
}

TEST(ShellFileInfo, TypeNamesComeFromTheClassesOfTheExtension) {
  ASSERT_EQ(platform::setClassesText(".txt", nullptr, "txtfile"), ERROR_SUCCESS);
  ASSERT_EQ(platform::setClassesText("txtfile", nullptr, "Text Document"), ERROR_SUCCESS);
  ASSERT_TRUE(CreateDirectoryA("C:\\docs", nullptr));
  for (const char* name : {"C:\\docs\\a.txt", "C:\\docs\\b.Bmpx", "C:\\docs\\plain"}) {
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
    CloseHandle(file);
  }
  struct {
    const char* path;
    const char* type;
  } const cases[] = {{"C:\\docs\\a.txt", "Text Document"},
                     {"C:\\docs\\b.Bmpx", "BMPX File"},
                     {"C:\\docs\\plain", "File"},
                     {"C:\\docs", "File Folder"}};
  for (const auto& c : cases) {
    SHFILEINFOA info{};
    EXPECT_NE(SHGetFileInfoA(c.path, 0, &info, sizeof info, SHGFI_TYPENAME), 0u) << c.path;
    EXPECT_STREQ(info.szTypeName, c.type) << c.path;
  }
  SHFILEINFOA info{};
  EXPECT_EQ(SHGetFileInfoA("C:\\docs\\missing.txt", 0, &info, sizeof info, SHGFI_TYPENAME), 0u);
  EXPECT_NE(SHGetFileInfoA("C:\\docs\\missing.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                           SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES),
            0u);
  EXPECT_STREQ(info.szTypeName, "Text Document");
}

}  // namespace
