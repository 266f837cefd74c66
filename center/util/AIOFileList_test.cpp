// The file list as the application list and the tasks fill it: names kept
// whole, packed for the panel within their limit, split from a file
// dialog's answer.
#include "center/util/AIOFileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list GetFileList(count) gives: the whole packed buffer for 0, else
// the bytes up to the closing NUL (the count's NULs and one more, or a NUL
// after a NUL when the list holds fewer names).
std::string packed(CAIOFileList& list, int count) {
  const BYTE* bytes = list.GetFileList(count);
  if (!bytes) return "(null)";
  if (count == 0)
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(list.GetBufferSize()));
  std::string text;
  int nuls = 0;
  for (std::size_t i = 0;; ++i) {
    text += static_cast<char>(bytes[i]);
    if (bytes[i] != 0) continue;
    if (++nuls == count + 1 || (i > 0 && bytes[i - 1] == 0)) return text;
  }
}

TEST(AIOFileListTest, NamesArePackedWithinTheLimitAndKeptWhole) {
  struct Case {
    int limit;
    std::vector<const char*> names;
    int count;  // GetFileList's argument
    std::string list;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {14, {"Scanned Picture 01"}, 0, "Scanned Pictur\0\0"s},
      {0, {"A", "B", "C"}, 0, "A\0B\0C\0\0"s},
      {0, {"A", "B", "C"}, 2, "A\0B\0\0"s},
      {0, {"A", "B", "C"}, 5, "A\0B\0C\0\0"s},
      {2, {"Paint", "Editor"}, 1, "Pa\0\0"s},
      {-1, {"Paint", "Editor"}, 0, "\0Editor\0\0"s},  // a negative limit packs nothing of the name it meets
  };
  for (const Case& c : cases) {
    CAIOFileList list;
    list.SetMaxNameLen(c.limit);
    for (const char* name : c.names) EXPECT_EQ(list.Add(CString(name)), 1);
    EXPECT_EQ(packed(list, c.count), c.list) << c.limit << " " << c.count;
    EXPECT_EQ(list.GetNumberOfFiles(), static_cast<int>(c.names.size()));
    for (std::size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(std::string(list.GetFileName(static_cast<int>(i))), c.names[i]);
  }
}

TEST(AIOFileListTest, TheBufferGrowsByEachNameAndItsClosingNulIsWrittenOver) {
  CAIOFileList list;
  list.SetMaxNameLen(14);
  list.Add(CString("Scanned Picture 01"));
  EXPECT_EQ(list.GetBufferSize(), 15);
  list.GetFileList(0);
  EXPECT_EQ(list.GetBufferSize(), 16) << "the closing NUL";
  list.Add(CString("B"));
  EXPECT_EQ(list.GetBufferSize(), 17);
  EXPECT_EQ(packed(list, 0), std::string("Scanned Pictur\0B\0\0", 18));
  list.RemoveAll();
  EXPECT_EQ(list.GetBufferSize(), 0);
  EXPECT_EQ(list.GetNumberOfFiles(), 2) << "the names stay";
  EXPECT_EQ(packed(list, 0), std::string("\0", 1));
}

TEST(AIOFileListTest, ADoubleByteListIsSentEmptyUntilTheFlagIsCleared) {
  CAIOFileList list;
  list.Add(CString("A"));
  list.SetIsDBCS(1);
  EXPECT_EQ(packed(list, 0), std::string("\0\0", 2));
  EXPECT_EQ(packed(list, 1), std::string("\0\0", 2));
  EXPECT_EQ(list.GetFileName(0), CString("A"));
  list.SetIsDBCS(0);
  EXPECT_EQ(list.GetBufferSize(), 0);
  list.Add(CString("B"));
  EXPECT_EQ(packed(list, 0), std::string("B\0\0", 3));
}

TEST(AIOFileListTest, EmptyNamesAndOutOfRangeIndexesAnswerNothing) {
  CAIOFileList list;
  EXPECT_EQ(list.Add(CString()), 0);
  EXPECT_EQ(list.GetNumberOfFiles(), 0);
  list.Add(CString("Photo.JPG"));
  EXPECT_EQ(list.GetFileName(-1), CString());
  EXPECT_EQ(list.GetFileName(1), CString());
  EXPECT_EQ(list.CheckFileNameInList(CString("photo.jpg")), 1);
  EXPECT_EQ(list.CheckFileNameInList(CString("photo")), 0);
}

TEST(AIOFileListTest, AFileDialogsSelectionIsSplitIntoItsNames) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    int result;
    std::vector<const char*> names;
  };
  const Case cases[] = {
      {"a\0b\0"s, 1, {"a", "b"}},
      {"C:\\Scans\0one.jpg\0two.jpg\0"s, 1, {"C:\\Scans", "one.jpg", "two.jpg"}},
      {"single.bmp"s, 1, {"single.bmp"}},
      {""s, 0, {}},
  };
  for (const Case& c : cases) {
    CAIOFileList list;
    EXPECT_EQ(list.CreateFileList(CString(c.text)), c.result);
    ASSERT_EQ(list.GetNumberOfFiles(), static_cast<int>(c.names.size()));
    for (std::size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(std::string(list.GetFileName(static_cast<int>(i))), c.names[i]);
  }
}

}  // namespace
