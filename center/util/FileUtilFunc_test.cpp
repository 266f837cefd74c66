// The file helpers on the root's drives: names, types, temporary names and
// the shell's copies and moves with the rules that keep a source that
// cannot or must not be removed.
#include "center/util/FileUtilFunc.h"

#include "platform/files/testing/FileHelpers.h"
#include "platform/shell/shell.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::testing::readText;
using platform::testing::writeText;

TEST(FileUtilFuncTest, NamePartsAreCutAtTheLastPointAndBackslash) {
  struct Case {
    const char* path;
    int hasExtension;
    const char* extension;
    int hasName;
    const char* name;
    int hasNameWithExt;
    const char* nameWithExt;
    int hasDir;
    const char* dir;
  };
  const Case cases[] = {
      {"C:\\Scans\\photo.jpg", 1, "jpg", 1, "photo", 1, "photo.jpg", 1, "C:\\Scans\\"},
      {"C:\\Scans.old\\photo", 1, "old\\photo", 1, "Scans", 1, "photo", 1, "C:\\Scans.old\\"},
      {"photo.jpg", 1, "jpg", 0, "photo", 0, "", 0, ""},
      {"C:\\Scans\\photo", 0, "-", 0, "-", 1, "photo", 1, "C:\\Scans\\"},
      {"C:\\Scans\\", 0, "-", 0, "-", 1, "", 1, "C:\\Scans\\"},
  };
  for (const Case& c : cases) {
    CString extension("-");
    EXPECT_EQ(CFileUtilFunc::GetFileExtension(CString(c.path), extension), c.hasExtension) << c.path;
    EXPECT_EQ(std::string(extension), c.extension) << c.path;
    CString name("-");
    EXPECT_EQ(CFileUtilFunc::GetFileName(CString(c.path), name), c.hasName) << c.path;
    EXPECT_EQ(std::string(name), c.name) << c.path;
    CString withExt("-");
    EXPECT_EQ(CFileUtilFunc::GetFileNameWithExt(CString(c.path), withExt), c.hasNameWithExt) << c.path;
    EXPECT_EQ(std::string(withExt), c.nameWithExt) << c.path;
    CString dir("-");
    EXPECT_EQ(CFileUtilFunc::GetDirFromPath(CString(c.path), dir), c.hasDir) << c.path;
    EXPECT_EQ(std::string(dir), c.dir) << c.path;
  }
}

TEST(FileUtilFuncTest, NamesAndTypesAreJudgedByTheirCharactersAndExtensions) {
  EXPECT_EQ(CFileUtilFunc::IsValidName(CString()), AIO_FILENAME_EMPTY);
  EXPECT_EQ(CFileUtilFunc::IsValidName(CString("scan 01")), AIO_FILENAME_VALID);
  for (const char* bad : {"a:b", "a/b", "a\\b", "a?", "a*", "a|b", "<a", "a>", "\"a\""})
    EXPECT_EQ(CFileUtilFunc::IsValidName(CString(bad)), AIO_FILENAME_INVALID_CHARACTER) << bad;
  struct Case {
    const char* first;
    const char* second;
    int same;
  };
  const Case types[] = {{"a.JPG", "b.jpg", 1}, {"a.jpg", "b.bmp", 0}, {"a", "b", 0}, {"a.tif", "b", 0}};
  for (const Case& c : types)
    EXPECT_EQ(CFileUtilFunc::IsSameFileType(CString(c.first), CString(c.second)), c.same) << c.first << " " << c.second;
  const struct {
    const char* path;
    int document;
  } documents[] = {{"a.rtf", 1}, {"a.TXT", 1}, {"C:\\x\\a.Pdf", 1}, {"a.doc", 0}, {"pdf", 0}};
  for (const auto& c : documents) EXPECT_EQ(CFileUtilFunc::IsDocFileType(CString(c.path)), c.document) << c.path;
  EXPECT_EQ(CFileUtilFunc::IsDocMgrApp(CString("c:\\program files\\nuvela k470\\pagemanager\\docmgrpm.EXE")), 1);
  EXPECT_EQ(CFileUtilFunc::IsDocMgrApp(CString("C:\\DocMgrPM.exe")), 0);
  EXPECT_EQ(CFileUtilFunc::IsUnmappedNetwork(CString("\\\\server\\share")), 1);
  EXPECT_EQ(CFileUtilFunc::IsUnmappedNetwork(CString("\\\\")), 0);
  EXPECT_EQ(CFileUtilFunc::IsUnmappedNetwork(CString("C:\\a")), 0);
}

class ShellOperationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A CD drive D: and a network drive R: of the root, beside C:.
    ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_d").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_r").c_str(), 0700), 0);
    platform::setRootSetting("drivetypes", "d=cdrom,r=remote");
    ASSERT_TRUE(CreateDirectoryA("C:\\Pictures", nullptr));
  }
};

TEST_F(ShellOperationTest, DrivesAreToldByTheirTypeAndAMoveBecomesACopyWhereTheSourceMustStay) {
  const struct {
    const char* path;
    unsigned type;
  } drives[] = {{"R:\\a.jpg", DRIVE_REMOTE},
                {"D:\\a.jpg", DRIVE_CDROM},
                {"C:\\a.jpg", DRIVE_FIXED},
                {"C:\\", DRIVE_UNKNOWN},
                {"\\\\server\\a.jpg", DRIVE_REMOTE}};
  for (const auto& c : drives) EXPECT_EQ(CFileUtilFunc::TestDriveType(CString(c.path), c.type), 1) << c.path;
  ASSERT_TRUE(writeText("C:\\locked.jpg", "jpeg"));
  ASSERT_TRUE(SetFileAttributesA("C:\\locked.jpg", FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(writeText("C:\\plain.jpg", "jpeg"));
  const struct {
    const char* from;
    unsigned operation;
    unsigned result;
  } rules[] = {{"R:\\a.jpg", FO_MOVE, FO_COPY},      {"D:\\a.jpg", FO_MOVE, FO_COPY},
               {"C:\\locked.jpg", FO_MOVE, FO_COPY}, {"C:\\plain.jpg", FO_MOVE, FO_MOVE},
               {"R:\\a.jpg", FO_COPY, FO_COPY},      {"R:\\a.jpg", FO_DELETE, FO_DELETE}};
  for (const auto& c : rules)
    EXPECT_EQ(CFileUtilFunc::CheckDirForCopyOrMove(CString("C:\\Pictures"), CString(c.from), c.operation), c.result)
        << c.from << " " << c.operation;
  // Any operation but a move is a copy to the read-only rule alone.
  EXPECT_EQ(CFileUtilFunc::CheckReadOnlyForCopyOrMove(CString("C:\\plain.jpg"), FO_DELETE), FO_COPY);
}

TEST_F(ShellOperationTest, AMoveFromANetworkOrCdDriveOrAReadOnlyFileCopiesAndKeepsTheSource) {
  ASSERT_TRUE(writeText("R:\\remote.jpg", "remote"));
  ASSERT_TRUE(writeText("D:\\disc.jpg", "disc"));
  ASSERT_TRUE(writeText("C:\\locked.jpg", "locked"));
  ASSERT_TRUE(SetFileAttributesA("C:\\locked.jpg", FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(writeText("C:\\plain.jpg", "plain"));
  ASSERT_TRUE(writeText("C:\\copied.jpg", "copied"));
  const struct {
    const char* from;
    unsigned operation;
    const char* target;
    const char* text;
    bool sourceStays;
  } cases[] = {
      {"R:\\remote.jpg", FO_MOVE, "C:\\Pictures\\remote.jpg", "remote", true},
      {"D:\\disc.jpg", FO_MOVE, "C:\\Pictures\\disc.jpg", "disc", true},
      {"C:\\locked.jpg", FO_MOVE, "C:\\Pictures\\locked.jpg", "locked", true},
      {"C:\\plain.jpg", FO_MOVE, "C:\\Pictures\\plain.jpg", "plain", false},
      {"C:\\copied.jpg", FO_COPY, "C:\\Pictures\\copied.jpg", "copied", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CFileUtilFunc::ShellFileOperation(CString("C:\\Pictures"), CString(c.from), c.operation), 1) << c.from;
    EXPECT_EQ(readText(c.target), c.text) << c.from;
    EXPECT_EQ(CFileUtilFunc::IsFileExist(CString(c.from)), c.sourceStays ? 1 : 0) << c.from;
  }
  // A missing source fails (the shell tells the person, who closes its
  // message); a name too long for the shell's list is refused.
  platform::setRootSetting("messagebox", "ok");
  EXPECT_EQ(CFileUtilFunc::ShellFileOperation(CString("C:\\Pictures"), CString("C:\\none.jpg"), FO_COPY), 0);
  const CString longName = CString("C:\\") + CString('a', MAX_PATH);
  EXPECT_EQ(CFileUtilFunc::ShellFileOperation(CString("C:\\Pictures"), longName, FO_COPY), 0);
  EXPECT_EQ(CFileUtilFunc::ShellFileOperation(longName, CString("C:\\copied.jpg"), FO_COPY), 0);
}

TEST(FileUtilFuncTest, ATemporaryNameIsTakenByMakingItsFile) {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  const std::string temp = folder;
  ASSERT_TRUE(writeText(temp + "TempImage0.bmp", "taken"));
  CString path;
  ASSERT_EQ(CFileUtilFunc::GetTempFilePath(path, CString("bmp")), 1);
  EXPECT_EQ(std::string(path), temp + "TempImage1.bmp");
  EXPECT_EQ(readText(temp + "TempImage1.bmp"), "") << "made, empty";
  ASSERT_EQ(CFileUtilFunc::GetTempFilePath(path, CString("bmp")), 1);
  EXPECT_EQ(std::string(path), temp + "TempImage2.bmp");
  ASSERT_EQ(CFileUtilFunc::GetTempFilePath(path, CString("jpg")), 1);
  EXPECT_EQ(std::string(path), temp + "TempImage0.jpg");
  EXPECT_EQ(readText(temp + "TempImage0.bmp"), "taken");
}

TEST(FileUtilFuncTest, CallersAtOnceNeverShareATemporaryName) {
  constexpr int kThreads = 8;
  constexpr int kEach = 20;
  std::mutex lock;
  std::vector<std::string> names;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        CString path;
        if (!CFileUtilFunc::GetTempFilePath(path, CString("tif"))) continue;
        std::lock_guard guard(lock);
        names.emplace_back(path);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kThreads * kEach));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(FileUtilFuncTest, ListedFilesAreDeletedAndTheListEmptied) {
  ASSERT_TRUE(writeText("C:\\a.tmp", "a"));
  ASSERT_TRUE(writeText("C:\\b.tmp", "b"));
  CStringList files;
  files.AddTail("C:\\a.tmp");
  files.AddTail("C:\\missing.tmp");
  files.AddTail("C:\\b.tmp");
  EXPECT_EQ(CFileUtilFunc::DeleteFiles(&files), 1);
  EXPECT_TRUE(files.IsEmpty());
  EXPECT_EQ(CFileUtilFunc::IsFileExist(CString("C:\\a.tmp")), 0);
  EXPECT_EQ(CFileUtilFunc::IsFileExist(CString("C:\\b.tmp")), 0);
  EXPECT_EQ(CFileUtilFunc::IsFileExist(CString("C:\\*.tmp")), 0);
}

}  // namespace
