// File status, finding files, archives and exceptions made with new.
#include "platform/classlib/classlib.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The local CFile closes on return, so the content is complete before a test looks the file up or
// opens it again.
void writeFile(LPCSTR name, const std::string& content) {
  CFile file(name, CFile::modeCreate | CFile::modeWrite);
  file.Write(content.data(), static_cast<UINT>(content.size()));
}

TEST(CFileFindTest, WalksEveryMatchAndTheFirstIsCurrentAfterFindNextFile) {
  ASSERT_TRUE(CreateDirectoryA("C:\\photos", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\photos\\album", nullptr));
  writeFile("C:\\photos\\one.jpg", "1");
  writeFile("C:\\photos\\two.jpg", "22");
  writeFile("C:\\photos\\notes.txt", "333");

  CFileFind finder;
  EXPECT_EQ(finder.GetFileName(), "");
  std::set<std::string> seen;
  BOOL more = finder.FindFile("C:\\photos\\*.jpg");
  ASSERT_TRUE(more);
  while (more) {
    // FindFile only starts the search. FindNextFile makes a match current and tells whether
    // another follows, so it runs before the getters, and the last match is still handled after it
    // answers FALSE. With two matches it answers TRUE, then FALSE, and the body runs twice.
    more = finder.FindNextFile();
    seen.insert(finder.GetFilePath().str());
    EXPECT_EQ(finder.GetRoot(), "C:\\photos\\");
    // The two files differ in size, so a length taken from the wrong entry would show.
    EXPECT_EQ(finder.GetLength(), finder.GetFileName() == "one.jpg" ? 1u : 2u);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"C:\\photos\\one.jpg", "C:\\photos\\two.jpg"}));
  EXPECT_FALSE(finder.FindNextFile());

  int folders = 0;
  int files = 0;
  for (more = finder.FindFile("C:\\photos\\*.*"); more;) {
    more = finder.FindNextFile();
    // The search has already moved on at this point, so skipping an entry cannot stall the loop.
    if (finder.IsDots()) continue;
    finder.IsDirectory() ? ++folders : ++files;
    if (finder.GetFileName() == "notes.txt") {
      EXPECT_EQ(finder.GetFileTitle(), "notes");
    }
  }
  // The folder is album; the files are one.jpg, two.jpg and notes.txt. Dot entries would otherwise
  // count as folders.
  EXPECT_EQ(folders, 1);
  EXPECT_EQ(files, 3);

  EXPECT_FALSE(finder.FindFile("C:\\photos\\*.png"));
  EXPECT_FALSE(finder.FindFile("C:\\nowhere\\*.*"));
}

TEST(CFileStatusTest, ReportsSizeFolderAndTimesAndRefusesPatterns) {
  writeFile("C:\\status.bin", "12345");
  ASSERT_TRUE(CreateDirectoryA("C:\\folder", nullptr));
  // A minute of slack keeps the strict comparison below from failing on a coarse file time.
  const CTime before = CTime::GetCurrentTime() - CTimeSpan(60);
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus("C:\\status.bin", status));
  EXPECT_EQ(status.m_size, 5u);
  EXPECT_EQ(status.m_attribute & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(before < status.m_mtime);
  EXPECT_NE(std::string(status.m_szFullName).find("status.bin"), std::string::npos);

  ASSERT_TRUE(CFile::GetStatus("C:\\folder", status));
  EXPECT_NE(status.m_attribute & FILE_ATTRIBUTE_DIRECTORY, 0u);

  // The object still holds the folder's data here, so the size check shows that a failed lookup
  // leaves a size of zero.
  EXPECT_FALSE(CFile::GetStatus("C:\\missing.bin", status));
  EXPECT_EQ(status.m_size, 0u);
  // A pattern that matches a file is still not a file.
  EXPECT_FALSE(CFile::GetStatus("C:\\status.*", status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);

  CFile open("C:\\status.bin", CFile::modeRead);
  EXPECT_TRUE(open.GetStatus(status));
  EXPECT_EQ(status.m_size, 5u);
}

TEST(CTimeTest, PartsRoundTripThroughSystemTime) {
  // A leap day: adding one day must give 1 March, which a wrong leap-year rule would miss.
  const CTime time(2004, 2, 29, 13, 45, 30);
  EXPECT_EQ(time.GetYear(), 2004);
  EXPECT_EQ(time.GetMonth(), 2);
  EXPECT_EQ(time.GetDay(), 29);
  EXPECT_EQ(time.GetHour(), 13);
  EXPECT_EQ(time.GetMinute(), 45);
  EXPECT_EQ(time.GetSecond(), 30);
  // Days count from 1 for Sunday, unlike SYSTEMTIME, whose wDayOfWeek starts at 0.
  EXPECT_EQ(time.GetDayOfWeek(), 1);  // a Sunday
  EXPECT_EQ(time.Format("%Y-%m-%d %H:%M"), "2004-02-29 13:45");
  SYSTEMTIME parts{};
  ASSERT_TRUE(time.GetAsSystemTime(parts));
  EXPECT_EQ(CTime(parts), time);
  EXPECT_EQ((time + CTimeSpan(1, 0, 0, 0)).GetDay(), 1);
  // Month 13 is refused with -1 and does not roll over into January 2005.
  EXPECT_EQ(CTime(2004, 13, 1, 0, 0, 0).GetTime(), -1);
}

// Each value with the bytes it must take in the file.
TEST(CArchiveTest, ValuesRoundTripInTheLibrarysLayout) {
  struct Case {
    int length;
    ULONGLONG bytes;  // prefix + characters
  };
  // The lengths sit on both sides of each prefix change. Up to 254 the prefix is one byte; from
  // 255 it is three (0xFF and a WORD), so 255 takes 258 bytes; at 65535 it is seven (0xFF, 0xFFFF
  // and a DWORD), so 65535 takes 65542.
  const Case strings[] = {{0, 1}, {254, 255}, {255, 258}, {65534, 65537}, {65535, 65542}};
  {
    CFile file("C:\\values.bin", CFile::modeCreate | CFile::modeWrite);
    CArchive archive(&file, CArchive::store);
    // The casts choose the one-byte and two-byte overloads; a bare literal would be stored as a
    // four-byte int.
    archive << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << -5 << 3.25;
    for (const Case& c : strings) archive << CString('x', c.length);
    // Locals are destroyed in reverse order, so the archive goes before the file it writes to, and
    // the file is closed before its size is read.
    archive.Flush();
  }
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus("C:\\values.bin", status));
  // The four numbers take 15 bytes and the strings 131593, so the file must hold 131608. That
  // leaves no room for type tags, and values must be read in the order they were stored.
  ULONGLONG expected = 1 + 2 + 4 + 8;
  for (const Case& c : strings) expected += c.bytes;
  EXPECT_EQ(status.m_size, expected);

  CFile file("C:\\values.bin", CFile::modeRead);
  CArchive archive(&file, CArchive::load);
  BYTE b = 0;
  WORD w = 0;
  int i = 0;
  double d = 0;
  archive >> b >> w >> i >> d;
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(i, -5);
  EXPECT_EQ(d, 3.25);
  for (const Case& c : strings) {
    CString text;
    archive >> text;
    EXPECT_EQ(text, CString('x', c.length)) << c.length;
  }
  try {
    // All bytes are used up by now, so one more int has to throw; reaching the next line is the
    // failure.
    archive >> i;
    ADD_FAILURE() << "read past the end";
  } catch (const CArchiveException& error) {
    EXPECT_EQ(error.m_cause, CArchiveException::endOfFile);
  }
}

TEST(CArchiveTest, ADamagedStringLengthFailsWithoutReadingBeyondTheFile) {
  // 0xFF and then 0xFFFF select the four-byte length, which reads as 0x7FFFFFFF, yet only three
  // characters follow. The literal is split because "abc" would otherwise be taken as more digits
  // of the hex escape.
  const std::string damaged = "\xFF\xFF\xFF\xFF\xFF\xFF\x7F" "abc";  // claims 2 GB
  writeFile("C:\\damaged.bin", damaged);
  CFile file("C:\\damaged.bin", CFile::modeRead);
  CArchive archive(&file, CArchive::load);
  CString text("kept");
  EXPECT_THROW(archive >> text, CArchiveException);
  // A failed read must leave the target string as it was.
  EXPECT_EQ(text, "kept");
}

TEST(CArchiveTest, LinesReadWithoutTheirEnds) {
  {
    CFile file("C:\\lines.txt", CFile::modeCreate | CFile::modeWrite);
    CArchive archive(&file, CArchive::store);
    // Covers a CRLF end, a bare LF, an empty line and a last line with no end.
    archive.WriteString("first\r\nsecond\n\nlast");
    CString text;
    EXPECT_THROW(archive >> text, CArchiveException) << "a storing archive does not read";
  }
  CFile file("C:\\lines.txt", CFile::modeRead);
  CArchive archive(&file, CArchive::load);
  CString line;
  const char* expected[] = {"first", "second", "", "last"};
  for (const char* want : expected) {
    ASSERT_TRUE(archive.ReadString(line));
    EXPECT_EQ(line, want);
  }
  // An empty line answers TRUE with empty text, so only the FALSE result marks the end of the
  // file.
  EXPECT_FALSE(archive.ReadString(line));
}

// Counts its living objects in an int owned by the test, which makes a deletion, or its absence,
// visible. The int must outlive every instance.
class CountedException : public CException {
 public:
  explicit CountedException(int& alive) : alive_(alive) { ++alive_; }
  // Copies have to be counted too, since the destructor takes one off for each of them.
  CountedException(const CountedException& other) : CException(other), alive_(other.alive_) { ++alive_; }
  ~CountedException() override { --alive_; }

 private:
  int& alive_;
};

TEST(CExceptionTest, DeleteFreesWhatNewMadeAndNothingElse) {
  int alive = 0;
  try {
    throw new CountedException(alive);
  } catch (CException* error) {
    EXPECT_EQ(alive, 1);
    // An exception thrown by pointer belongs to whoever catches it, and Delete is how it is
    // released.
    error->Delete();
  }
  EXPECT_EQ(alive, 0);
  {
    CountedException local(alive);
    local.Delete();  // not made with new: stays
    EXPECT_EQ(alive, 1);
    CountedException copy(local);
    copy.Delete();
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
  auto* kept = new CountedException(alive);
  // With the flag cleared, Delete leaves even an object made with new, so the test must free it
  // itself.
  kept->m_bAutoDelete = FALSE;
  kept->Delete();
  EXPECT_EQ(alive, 1);
  delete kept;
  EXPECT_EQ(alive, 0);
  // Both start with other values, so the checks prove that the base class clears them.
  char text[8] = "x";
  UINT help = 5;
  EXPECT_FALSE(CException().GetErrorMessage(text, sizeof text, &help));
  EXPECT_EQ(text[0], '\0');
  EXPECT_EQ(help, 0u);
}

}  // namespace
