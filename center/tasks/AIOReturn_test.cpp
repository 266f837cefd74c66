// The result record: its initial values, the memory status translation,
// the blocks it owns, the file path's parts and the file list.
#include "center/tasks/AIOReturn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The record is default-built and nothing is set, so these values are what a caller reads when a
// task ended before filling in its result.
TEST(AIOReturnTest, AFreshRecordReportsNoTaskAndItsDefaults) {
  CAIOReturn record;
  EXPECT_EQ(record.GetTaskType(), AIO_TASK_NONE);
  // The bare number is checked beside the name because callers in other programs pass numbers;
  // renumbering the enum would still satisfy the check above.
  EXPECT_EQ(record.GetTaskType(), 27);
  EXPECT_EQ(record.GetHResult(), -1);
  EXPECT_EQ(record.GetDeviceStatus(), 4u);
  EXPECT_EQ(record.GetPreviewResolution(), 75);
  EXPECT_EQ(record.GetMemoryStatus(), 2);
  EXPECT_EQ(record.GetDIB(), nullptr);
  EXPECT_EQ(record.GetMemorySize(), 0u);
  EXPECT_EQ(record.IsScanSourceADF(), 0u);
  EXPECT_EQ(record.GetScanDeviceInfo()->bNetwork, 0);
  EXPECT_EQ(record.GetScanDeviceInfo()->szDisplayName[0], '\0');
  CStringList files;
  // The list starts with an entry so that the check at the end proves the call clears it; an empty
  // list would pass even if GetFileList did nothing.
  files.AddTail("left over");
  record.GetFileList(files);
  EXPECT_TRUE(files.IsEmpty());
}

// The results follow no offset from the status: -28 gives 6 while -27 gives 9. Only 0 gives 1, and
// the three unlisted codes, the positive 3 among them, all fall to 2.
TEST(AIOReturnTest, TheScanCoresMemoryStatusBecomesATaskResult) {
  const struct {
    long status;
    int result;
  } cases[] = {{-30, 8}, {-28, 6}, {-29, 7}, {-27, 9}, {0, 1}, {-5, 2}, {-16, 2}, {3, 2}};
  for (const auto& c : cases) {
    CAIOReturn record;
    record.SetMemoryStatus(c.status);
    EXPECT_EQ(record.GetMemoryStatus(), c.result) << c.status;
  }
}

TEST(AIOReturnTest, ASecondDibFreesTheFirstAndTheRecordFreesTheLast) {
  // GlobalSize answers 0 for a handle that has been freed, which is how the test sees each
  // release. The test itself frees neither block, because SetDIB hands ownership to the record.
  HGLOBAL first = GlobalAlloc(GHND, 64);
  HGLOBAL second = GlobalAlloc(GHND, 64);
  ASSERT_TRUE(first && second);
  {
    CAIOReturn record;
    record.SetDIB(first);
    GlobalLock(first);  // a reader's lock does not keep it
    record.SetDIB(second);
    EXPECT_EQ(GlobalSize(first), 0u);
    EXPECT_EQ(GlobalSize(second), 64u);
    EXPECT_EQ(record.GetDIB(), second);
  }
  EXPECT_EQ(GlobalSize(second), 0u);
}

TEST(AIOReturnTest, ThePathGivesItsBaseNameAndFolder) {
  const struct {
    const char* path;
    const char* name;
    const char* folder;
  } cases[] = {{"C:\\Scans\\Page one.jpg", "Page one", "C:\\Scans\\"},
               {"", "", ""},
               {"C:\\Scans\\NoExtension", "", "C:\\Scans\\"}};
  // The folder keeps its closing backslash. A name without an extension yields an empty base name,
  // yet its folder is still found.
  for (const auto& c : cases) {
    CAIOReturn record;
    record.SetFilePath(c.path);
    EXPECT_EQ(std::string(record.GetFileName()), c.name) << c.path;
    EXPECT_EQ(std::string(record.GetFileDirectory()), c.folder) << c.path;
  }
}

TEST(AIOReturnTest, TheFullPathIsGivenOnlyForAValidBaseName) {
  CAIOReturn record;
  CString path("unchanged");
  EXPECT_FALSE(record.GetFullPath(path));
  record.SetFilePath("C:\\Scans\\Page.jpg");
  EXPECT_EQ(record.GetFullPath(path), AIO_FILENAME_VALID);
  EXPECT_EQ(std::string(path), "C:\\Scans\\Page.jpg");
  record.SetFilePath("Page.jpg");  // no folder
  // The successful call above overwrote the string, so it is reset; otherwise the last check could
  // not show that a refused call leaves the output alone.
  path = "unchanged";
  EXPECT_FALSE(record.GetFullPath(path));
  EXPECT_EQ(std::string(path), "unchanged");
}

TEST(AIOReturnTest, AFileListReadIntoAFilledListLeavesOnlyTheRecordsNames) {
  CAIOReturn record;
  CStringList given;
  given.AddTail("C:\\a.jpg");
  given.AddTail("C:\\b.jpg");
  record.SetFileList(&given);
  given.RemoveAll();
  given.AddTail("C:\\c.jpg");
  record.SetFileList(&given);  // replaces, does not append
  CStringList read;
  read.AddTail("earlier");
  record.GetFileList(read);
  // Appending would give b.jpg and a.jpg as well, and keeping the reader's own entry would add
  // "earlier". A count of 1 rules out both.
  ASSERT_EQ(read.GetCount(), 1);
  EXPECT_EQ(std::string(read.GetHead()), "C:\\c.jpg");
}

TEST(AIOReturnTest, DeviceStatusAndItsFeederBit) {
  CAIOReturn record;
  record.SetDeviceStatusStruct({0x80 | 0x08, 20});
  // The feeder answer is the masked bit itself, 0x88 & 0x80 = 0x80, not 1, so it is to be tested
  // for non-zero.
  EXPECT_EQ(record.IsScanSourceADF(), 0x80u);
  EXPECT_EQ(record.GetStatusTimeLeft(), 20u);
  const _WSCAN_DEVICE_STATUS status = record.GetDeviceStatusStruct();
  EXPECT_EQ(status.dwStatus, 0x88u);
  EXPECT_EQ(status.dwTimeLeft, 20u);
}

}  // namespace
