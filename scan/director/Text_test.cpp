// A scanned page of text sent to a TXT or RTF file holds the page's words;
// further pages are appended; without the recogniser's data nothing is
// written.
#include "scan/director/PackedDib.h"
#include "scan/director/TextForms.h"
#include "scan/director/testing/DirectorTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace scan {
namespace {

using namespace scan::testing;

// "Tomatoes" stands only on the first page and "benches" only on the second, so their places
// relative to the page break prove the order of the pages.
const std::vector<std::string> kFirstPage = {"Quarterly report of the garden club", "Tomatoes grew well this summer"};
const std::vector<std::string> kSecondPage = {"Minutes of the winter meeting", "Members voted for new benches"};

std::string lowered(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char outside ASCII can have.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Every word of the lines is in the text (the recogniser may join or break
// lines, not lose words).
void expectWords(const std::string& text, const std::vector<std::string>& lines) {
  const std::string haystack = lowered(text);
  for (const std::string& line : lines) {
    std::size_t start = 0;
    while (start < line.size()) {
      std::size_t end = line.find(' ', start);
      // The last word has no blank after it. It ends with the line, and start then moves past the
      // size, which ends the loop.
      if (end == std::string::npos) end = line.size();
      const std::string word = lowered(line.substr(start, end - start));
      EXPECT_NE(haystack.find(word), std::string::npos) << "missing \"" << word << "\" in:\n" << text;
      start = end + 1;
    }
  }
}

// Runs text through the whole path: lines are drawn as a page, packed as a DIB, sent by the
// director with a file record, and the resulting file is read back. The folder made in SetUp
// starts without files, which the last test of the fixture relies on.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.loaded());
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  }

  // Calling this twice with one record is how the tests add a second page to the same file.
  int send(CSendInfo* record, const std::vector<std::string>& lines) {
    GlobalBlock block(makePackedDib(textPage(lines, 200)));
    return lib.director().SendImage(block.block, record);
  }

  // Path and type are set separately, so a test can let them disagree.
  CSendInfo* textRecord(const char* path, int type) {
    CSendInfo* record = lib.record();
    record->SetSendDestination(DDS_FILE);
    record->SetOutFileType(type);
    record->SetImageOutFile(path);
    return record;
  }

  std::string fileText(const char* path) {
    // The bytes are taken unconverted, so CR LF pairs and form feeds can be checked as they lie in
    // the file.
    const std::vector<BYTE> bytes = fileBytes(path);
    return std::string(bytes.begin(), bytes.end());
  }

  LoadedDirector lib;
};

TEST_F(TextFileTest, ATextFileHoldsTheWordsOfItsPagesInOrder) {
  CSendInfo* record = textRecord("C:\\Scans\\notes.scan", SC_FILETYPE_TXT);
  ASSERT_EQ(send(record, kFirstPage), DDS_SUCCESS);
  std::string text = fileText("C:\\Scans\\notes.scan");
  expectWords(text, kFirstPage);
  // Lines end with CR LF.
  EXPECT_NE(text.find("\r\n"), std::string::npos);
  // The first LF must be the one of the first CR LF: if that pair starts at 34, the first LF is at
  // 35. A bare LF before it would fail here.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  ASSERT_EQ(send(record, kSecondPage), DDS_SUCCESS);
  text = fileText("C:\\Scans\\notes.scan");
  expectWords(text, kFirstPage);
  expectWords(text, kSecondPage);
  // In plain text a form feed parts the pages.
  const std::size_t pageBreak = text.find('\f');
  ASSERT_NE(pageBreak, std::string::npos);
  EXPECT_LT(lowered(text).find("tomatoes"), pageBreak);
  // A missing word would give npos, which is greater than any position and would pass, but
  // expectWords has already reported that case.
  EXPECT_GT(lowered(text).find("benches"), pageBreak);
}

// The record asks for JPG while the path ends in .rtf, and an RTF document is expected: here the
// extension outweighs the type.
TEST_F(TextFileTest, AnRtfFileHoldsTheWordsOfItsPagesWithAPageBreak) {
  CSendInfo* record = textRecord("C:\\Scans\\notes.rtf", SC_FILETYPE_JPG);
  ASSERT_EQ(send(record, kFirstPage), DDS_SUCCESS);
  std::string text = fileText("C:\\Scans\\notes.rtf");
  // Searching backwards from position 0 can match only there, so this asks whether the text starts
  // with the header.
  EXPECT_EQ(text.rfind("{\\rtf1", 0), 0u);
  expectWords(text, kFirstPage);
  EXPECT_EQ(text.find("\\page"), std::string::npos);
  ASSERT_EQ(send(record, kSecondPage), DDS_SUCCESS);
  text = fileText("C:\\Scans\\notes.rtf");
  expectWords(text, kFirstPage);
  expectWords(text, kSecondPage);
  // One document: one group that closes at the end, the break between pages.
  EXPECT_EQ(std::count(text.begin(), text.end(), '{') - std::count(text.begin(), text.end(), '}'), 0);
  // Without a start position rfind gives the last match. Finding it at 0 means there is a single
  // header, so the second page was put into the document and not added as another one behind it.
  EXPECT_EQ(text.rfind("{\\rtf1"), 0u);
  const std::size_t pageBreak = text.find("\\page");
  ASSERT_NE(pageBreak, std::string::npos);
  EXPECT_LT(lowered(text).find("tomatoes"), pageBreak);
  EXPECT_GT(lowered(text).find("benches"), pageBreak);
}

TEST_F(TextFileTest, WithoutTheRecognisersDataNoTextFileIsWritten) {
  ASSERT_TRUE(CreateDirectoryA("C:\\NoData", nullptr));
  const char* saved = std::getenv("TESSDATA_PREFIX");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string keep = saved ? saved : "";
  setenv("TESSDATA_PREFIX", hostPath("C:\\NoData").c_str(), 1);
  const int answer = send(textRecord("C:\\Scans\\none.txt", SC_FILETYPE_TXT), kFirstPage);
  // The environment belongs to the whole process, so it is restored before the checks, and an
  // unset variable is unset again instead of being left empty.
  if (saved) setenv("TESSDATA_PREFIX", keep.c_str(), 1);
  else unsetenv("TESSDATA_PREFIX");
  EXPECT_EQ(answer, DDS_ERROR_TEXT_RECOGNITION);
  // Neither the destination nor a temporary file may remain.
  EXPECT_TRUE(folderNames("C:\\Scans").empty());
}

// The text forms themselves: what the recogniser gives outside ASCII.
TEST(TextFormsTest, CharactersOutsideAsciiKeepTheirMeaningInBothForms) {
  const std::string text = "Caf\xC3\xA9 na\xC3\xAFve \xE2\x82\xAC 5 {x}\\y\n";
  // The euro sign shows the difference between the forms: three bytes in UTF-8, the single byte
  // 0x80 here, and the decimal 8364 in the RTF escape below.
  EXPECT_EQ(ansiTextFromUtf8(text), "Caf\xE9 na\xEFve \x80 5 {x}\\y\r\n");
  const std::string rtf = richTextDocument({text, "Zwei"});
  EXPECT_NE(rtf.find("Caf\\u233?"), std::string::npos);
  EXPECT_NE(rtf.find("\\u8364?"), std::string::npos);
  EXPECT_NE(rtf.find("\\{x\\}\\\\y\\par"), std::string::npos);
  EXPECT_NE(rtf.find("\\page\r\nZwei"), std::string::npos);
  // A broken sequence becomes one replacement character, nothing is lost after it.
  EXPECT_EQ(utf16FromUtf8("a\xC3(b"), std::u16string(u"a\uFFFD(b"));
  // A character of four bytes comes back as a surrogate pair, two code units.
  EXPECT_EQ(utf16FromUtf8("\xF0\x9F\x98\x80"), std::u16string(u"\U0001F600"));
}

}  // namespace
}  // namespace scan
