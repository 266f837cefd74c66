/*
 * Checks path mapping in both directions, mostly through the Win32 calls a program would use and
 * partly through the platform's own functions. Many tests are tables of an input and its expected
 * outcome; hostBelowRoot gives either a path below the root or "<error N>", so successes and
 * failures fit in one column. Files are created through Windows paths, and several results are
 * then checked directly on the host, so that an error in the mapping cannot hide itself.
 */
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

using platform::testing::hostBelowRoot;
using platform::testing::writeText;

namespace {

bool hostExists(const std::string& host) {
  struct stat st {};
  // With lstat even a link without a target counts as something left behind.
  return ::lstat(host.c_str(), &st) == 0;
}

struct MappingCase {
  const char* windows;
  const char* expected;  // below the root, or "<error N>"
};

TEST(Paths, MapsWindowsPathsIntoTheRoot) {
  // These entries must exist before the table runs: the "c:\DATA\foo.txt" row expects the spelling
  // found on disk.
  ASSERT_TRUE(CreateDirectoryA("C:\\Data", nullptr));
  ASSERT_TRUE(writeText("C:\\Data\\Foo.TXT", "x"));
  const std::string longName(60, 'n');
  // Five names of 60, four separators and "C:\" make 307 characters, beyond MAX_PATH, while each
  // name by itself stays short enough for a host file system.
  const std::string tooLong = "C:\\" + longName + "\\" + longName + "\\" + longName + "\\" + longName + "\\" + longName;
  // Error 3 is ERROR_PATH_NOT_FOUND, 123 ERROR_INVALID_NAME and 206 ERROR_FILENAME_EXCED_RANGE. In
  // "C:\a\..\..\etc" the first ".." removes "a" and the second finds nothing left to remove.
  const MappingCase cases[] = {
      {"C:\\WINDOWS\\x.log", "drive_c/WINDOWS/x.log"},
      {"c:/windows/X.log", "drive_c/WINDOWS/X.log"},
      {"\\\\?\\C:\\WINDOWS\\a", "drive_c/WINDOWS/a"},
      {"C:\\a\\.\\b\\..\\c", "drive_c/a/c"},
      {"C:\\a\\\\b\\", "drive_c/a/b"},
      {"c:\\DATA\\foo.txt", "drive_c/Data/Foo.TXT"},
      {"c:\\data\\New\\Name.Txt", "drive_c/Data/New/Name.Txt"},
      {"relative\\x", "drive_c/relative/x"},
      {"\\rooted\\x", "drive_c/rooted/x"},
      {"C:x", "drive_c/x"},
      {"C:\\..", "<error 3>"},
      {"C:\\a\\..\\..\\etc", "<error 3>"},
      {"..\\x", "<error 3>"},
      {"/etc/passwd", "<error 3>"},
      {"\\\\server\\share\\x", "<error 3>"},
      {"\\\\.\\COM1", "<error 3>"},
      {"\\\\?\\usb#vid_1a2b", "<error 3>"},
      {"D:\\x", "<error 3>"},
      {"", "<error 3>"},
      {"C:\\a<b", "<error 123>"},
      {"C:\\a*", "<error 123>"},
      {"C:\\a:b", "<error 123>"},
      {tooLong.c_str(), "<error 206>"},
  };
  for (const auto& c : cases) EXPECT_EQ(hostBelowRoot(c.windows), c.expected) << c.windows;
  // The long-path prefix lifts the length limit.
  EXPECT_EQ(hostBelowRoot("\\\\?\\" + tooLong).substr(0, 8), "drive_c/");
}

TEST(Paths, OtherDrivesExistWhenTheirFolderDoes) {
  EXPECT_EQ(GetFileAttributesA("D:\\"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // Creating the folder is enough for the drive to appear, because each mapping looks for it anew.
  ASSERT_TRUE(std::filesystem::create_directory(platform::rootPath() + "/drive_d"));
  EXPECT_EQ(hostBelowRoot("d:\\Setup\\x.inf"), "drive_d/Setup/x.inf");
  EXPECT_EQ(GetFileAttributesA("D:\\"), FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Paths, EscapesTouchNothingOutsideTheRoot) {
  // The name begins with the root's own path, so a comparison of bare prefixes would take this
  // neighbour for part of the root.
  const std::string outside = platform::rootPath() + "-outside";
  // Three ways out: a host path, a climb to the neighbour by "..", and a climb that names a drive
  // folder.
  const std::string escapes[] = {"/" + outside.substr(1) + "/f", "C:\\..\\..\\" + outside.substr(outside.rfind('/') + 1),
                                 "C:\\..\\drive_d"};
  for (const auto& path : escapes) {
    SCOPED_TRACE(path);
    EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    // Read at once after the call, since the next one may replace the last error.
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(CreateDirectoryA(path.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", path.c_str()));
    EXPECT_FALSE(CopyFileA("C:\\WINDOWS\\win.ini", path.c_str(), FALSE));
  }
  EXPECT_FALSE(hostExists(outside));
  // Where the third path would have ended up, had ".." been followed on the host.
  EXPECT_FALSE(hostExists(platform::rootPath() + "/../drive_d"));
}

TEST(Paths, RelativePathsFollowTheCurrentDirectory) {
  char buffer[MAX_PATH];
  // Three characters, the NUL not counted; the test relies on starting at the drive's root.
  ASSERT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 3u);
  EXPECT_STREQ(buffer, "C:\\");
  ASSERT_TRUE(CreateDirectoryA("C:\\Work", nullptr));
  ASSERT_TRUE(writeText("C:\\file", "x"));

  // A missing last name, a missing folder before it, a file in place of a folder, and null each
  // have an error of their own.
  struct {
    const char* path;
    DWORD error;
  } const refused[] = {{"C:\\missing", ERROR_FILE_NOT_FOUND},
                       {"C:\\missing\\deeper", ERROR_PATH_NOT_FOUND},
                       {"C:\\file", ERROR_DIRECTORY},
                       {nullptr, ERROR_INVALID_PARAMETER}};
  for (const auto& c : refused) {
    EXPECT_FALSE(SetCurrentDirectoryA(c.path));
    EXPECT_EQ(GetLastError(), c.error) << (c.path ? c.path : "null");
  }

  // The typed "work" differs from the "Work" on disk. The directory's text keeps the typed form,
  // without the final backslash, while the host paths below show the one on disk.
  ASSERT_TRUE(SetCurrentDirectoryA("c:\\work\\"));
  ASSERT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 7u);
  EXPECT_STREQ(buffer, "C:\\work");
  EXPECT_EQ(GetCurrentDirectoryA(7, buffer), 8u);  // too small: size needed with the NUL
  EXPECT_EQ(hostBelowRoot("sub\\f.txt"), "drive_c/Work/sub/f.txt");
  EXPECT_EQ(hostBelowRoot("..\\f.txt"), "drive_c/f.txt");
  EXPECT_EQ(hostBelowRoot("C:f.txt"), "drive_c/Work/f.txt");
  EXPECT_EQ(hostBelowRoot("\\f.txt"), "drive_c/f.txt");
  // The current directory is one level deep, so the second ".." has nothing left to remove.
  EXPECT_EQ(hostBelowRoot("..\\..\\f.txt"), "<error 3>");
}

TEST(Paths, FullPathNames) {
  struct {
    const char* path;
    const char* full;
    const char* filePart;  // null: none
  } const cases[] = {
      {"c:/a/./B", "C:\\a\\B", "B"},
      {"C:\\dir\\", "C:\\dir\\", nullptr},
      {"x.txt", "C:\\x.txt", "x.txt"},
      {"C:\\", "C:\\", nullptr},
  };
  for (const auto& c : cases) {
    char buffer[MAX_PATH];
    // Starts out non-null, so a null found afterwards was set by the call.
    char* filePart = buffer;
    EXPECT_EQ(GetFullPathNameA(c.path, sizeof buffer, buffer, &filePart), std::strlen(c.full)) << c.path;
    EXPECT_STREQ(buffer, c.full);
    if (c.filePart) {
      EXPECT_STREQ(filePart, c.filePart);
    } else {
      EXPECT_EQ(filePart, nullptr);
    }
  }
  char small[4];
  // "C:\abc" needs 7 bytes with its NUL and the buffer has 4, so the size needed is answered.
  EXPECT_EQ(GetFullPathNameA("C:\\abc", sizeof small, small, nullptr), 7u);
  EXPECT_EQ(GetFullPathNameA("C:\\..\\x", MAX_PATH, small, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Paths, HostPathsBackToWindowsPaths) {
  const std::string root = platform::rootPath();
  const std::string program = platform::testing::programFolder();
  // The files need not exist: "a/.." is resolved in the text. "kernel/table" lies in the root but
  // on no drive, so it fails like a path from outside.
  struct {
    std::string host;
    const char* windows;
  } const cases[] = {
      {root + "/drive_c/WINDOWS/x.log", "C:\\WINDOWS\\x.log"},
      {root + "/drive_c", "C:\\"},
      {root + "/drive_c/", "C:\\"},
      {root + "/drive_c/a/../b", "C:\\b"},
      {program + "/PNQTserv.so", "C:\\Program Files\\PNQT\\PNQTserv.so"},
      {program, "C:\\Program Files\\PNQT"},
      {"/etc/passwd", "<error>"},
      {root + "/kernel/table", "<error>"},
      {"relative/path", "<error>"},
  };
  for (const auto& c : cases) {
    std::string windows;
    const DWORD error = platform::toWindowsPath(c.host, windows);
    // The text is compared only after success; for a failure the error alone counts.
    EXPECT_EQ(error ? std::string("<error>") : windows, c.windows) << c.host;
  }
}

TEST(Paths, TheProgramFolderIsReadOnly) {
  const std::string program = platform::testing::programFolder();
  // The running test program serves as a file known to lie in the program folder.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  std::string host;
  ASSERT_EQ(platform::toHostPath(std::string("c:\\program files\\pnqt\\") + self, host), 0u);
  // Both sides are normalised so that two spellings of the same folder compare equal.
  EXPECT_EQ(std::filesystem::path(host).lexically_normal(), std::filesystem::path(program + "/" + self).lexically_normal());
  const std::string windowsSelf = std::string(platform::kProgramFolderWindowsPath) + "\\" + self;
  EXPECT_EQ(GetFileAttributesA(windowsSelf.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // Opening for reading must work; the refusals below concern changes alone.
  HANDLE file = CreateFileA(windowsSelf.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);

  const std::string created = std::string(platform::kProgramFolderWindowsPath) + "\\pnqt-must-not-exist";
  EXPECT_EQ(CreateFileA(created.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(CreateDirectoryA(created.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFileA(windowsSelf.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The source may be read, so it is the destination that brings the refusal.
  EXPECT_FALSE(CopyFileA(windowsSelf.c_str(), created.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(hostExists(program + "/pnqt-must-not-exist"));
  // The refused deletion must have left the file in place.
  EXPECT_TRUE(hostExists(program + "/" + self));
}

TEST(Paths, SystemFolders) {
  char buffer[MAX_PATH];
  EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectoryA(buffer, sizeof buffer), 19u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\system32");
  // Takes the size before the buffer, unlike the two calls above. Its 16 characters include the
  // final backslash.
  EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 16u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\Temp\\");
  EXPECT_EQ(GetWindowsDirectoryA(buffer, 10), 11u);  // no room for the NUL
  // The test makes none of these folders itself; they come with the root.
  for (const char* folder : {"C:\\WINDOWS", "C:\\WINDOWS\\system32", "C:\\WINDOWS\\Temp"})
    EXPECT_EQ(GetFileAttributesA(folder), FILE_ATTRIBUTE_DIRECTORY) << folder;
}

}  // namespace
