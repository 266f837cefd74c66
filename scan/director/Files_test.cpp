// Files of pages: a send record that wrote its TIFF or PDF file appends the
// next page to it; a new record replaces it; a failed append keeps the
// earlier pages whole.
#include "scan/director/PackedDib.h"
#include "scan/director/testing/DirectorTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace scan {
namespace {

using namespace scan::testing;

// What a PDF file says of its pages: the count of its page tree and each
// page's media box (width and height in points).
struct PdfFacts {
  int count = -1;
  std::vector<std::pair<double, double>> boxes;
  int images = 0;
};

PdfFacts readPdf(const std::vector<BYTE>& bytes) {
  PdfFacts facts;
  const std::string text(bytes.begin(), bytes.end());
  if (text.rfind("%PDF-", 0) != 0 || text.find("%%EOF") == std::string::npos) return facts;
  std::smatch match;
  if (std::regex_search(text, match, std::regex(R"(/Type\s*/Pages\b[^>]*?/Count\s+(\d+))")) ||
      std::regex_search(text, match, std::regex(R"(/Count\s+(\d+)[^>]*?/Type\s*/Pages\b)")))
    facts.count = std::stoi(match[1]);
  const std::regex box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), box); it != std::sregex_iterator(); ++it)
    facts.boxes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  const std::regex image(R"(/Subtype\s*/Image)");
  facts.images =
      static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), image), std::sregex_iterator()));
  return facts;
}

int tiffPages(const std::string& path) {
  const std::vector<BYTE> bytes = fileBytes(path);
  int pages = -1;
  if (platform::countImagePages(bytes.data(), bytes.size(), &pages) != 0) return -1;
  return pages;
}

int cancelAtFirstPage(int percent, void*) { return percent > 0 && percent < 100 ? DDS_CANCEL_ANSWER : 1; }

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.loaded());
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  }

  CSendInfo* fileRecord(const char* path, int type) {
    CSendInfo* record = lib.record();
    record->SetSendDestination(DDS_FILE);
    record->SetOutFileType(type);
    record->SetImageOutFile(path);
    return record;
  }

  int send(CSendInfo* record, const platform::DibImage& page) {
    GlobalBlock block(makePackedDib(page));
    return lib.director().SendImage(block.block, record);
  }

  // Three pages told apart by their widths.
  std::vector<platform::DibImage> pages = {testImage(40, 30, 24, 100), testImage(50, 30, 8, 100),
                                           testImage(60, 30, 1, 100)};
  LoadedDirector lib;
};

TEST_F(PagesTest, ThreeSendsOfOneRecordMakeATiffOfThreePages) {
  CSendInfo* record = fileRecord("C:\\Scans\\pages.tif", SC_FILETYPE_TIF);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ASSERT_EQ(send(record, pages[i]), DDS_SUCCESS);
    EXPECT_EQ(tiffPages("C:\\Scans\\pages.tif"), static_cast<int>(i + 1));
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    platform::DibImage back;
    ASSERT_TRUE(decodeFile("C:\\Scans\\pages.tif", back, i));
    ASSERT_EQ(back.width(), pages[static_cast<std::size_t>(i)].width());
    EXPECT_EQ(largestDifference(back, pages[static_cast<std::size_t>(i)]), 0);
  }
  // A new record's first send replaces the file.
  ASSERT_EQ(send(fileRecord("C:\\Scans\\pages.tif", SC_FILETYPE_TIF), pages[0]), DDS_SUCCESS);
  EXPECT_EQ(tiffPages("C:\\Scans\\pages.tif"), 1);
}

TEST_F(PagesTest, ThreeSendsOfOneRecordMakeAPdfOfThreePages) {
  CSendInfo* record = fileRecord("C:\\Scans\\pages.pdf", SC_FILETYPE_PDF);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ASSERT_EQ(send(record, pages[i]), DDS_SUCCESS);
    EXPECT_EQ(readPdf(fileBytes("C:\\Scans\\pages.pdf")).count, static_cast<int>(i + 1));
  }
  const PdfFacts facts = readPdf(fileBytes("C:\\Scans\\pages.pdf"));
  ASSERT_EQ(facts.boxes.size(), 3u);
  EXPECT_EQ(facts.images, 3);
  // Each page is its picture's size: pixels / 100 dpi * 72 points.
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(facts.boxes[i].first, pages[i].width() * 0.72, 0.01);
    EXPECT_NEAR(facts.boxes[i].second, 30 * 0.72, 0.01);
  }
  ASSERT_EQ(send(fileRecord("C:\\Scans\\pages.pdf", SC_FILETYPE_PDF), pages[2]), DDS_SUCCESS);
  EXPECT_EQ(readPdf(fileBytes("C:\\Scans\\pages.pdf")).count, 1);
}

// The e-mail task's join: the in-file list becomes one document.
TEST_F(PagesTest, AnInFileListBecomesOneDocumentOfItsPages) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    names.push_back("C:\\Scans\\page" + std::to_string(i) + ".png");
    ASSERT_EQ(send(fileRecord(names.back().c_str(), SC_FILETYPE_PNG), pages[i]), DDS_SUCCESS);
  }
  std::vector<const char*> list;
  for (const std::string& name : names) list.push_back(name.c_str());
  for (const char* target : {"C:\\Scans\\joined.tif", "C:\\Scans\\joined.pdf"}) {
    SCOPED_TRACE(target);
    CSendInfo* record = fileRecord(target, SC_FILETYPE_DEFAULT);
    record->SetInFileList(list.data(), static_cast<int>(list.size()));
    EXPECT_EQ(record->GetNumOfImages(), 3);
    ASSERT_EQ(lib.director().SendImage(nullptr, record), DDS_SUCCESS);
  }
  EXPECT_EQ(tiffPages("C:\\Scans\\joined.tif"), 3);
  EXPECT_EQ(readPdf(fileBytes("C:\\Scans\\joined.pdf")).count, 3);
  // Several pages into a type of one picture: refused, no file.
  CSendInfo* record = fileRecord("C:\\Scans\\joined.jpg", SC_FILETYPE_JPG);
  record->SetInFileList(list.data(), static_cast<int>(list.size()));
  EXPECT_EQ(lib.director().SendImage(nullptr, record), DDS_ERROR_FILE_TYPE);
  EXPECT_FALSE(fileExists("C:\\Scans\\joined.jpg"));
  // A TIFF in-file gives all its pages.
  CSendInfo* again = fileRecord("C:\\Scans\\again.pdf", SC_FILETYPE_PDF);
  again->SetInFile("C:\\Scans\\joined.tif");
  ASSERT_EQ(lib.director().SendImage(nullptr, again), DDS_SUCCESS);
  EXPECT_EQ(readPdf(fileBytes("C:\\Scans\\again.pdf")).count, 3);
}

// A cancelled third page: the two pages stay as they were, and the record
// goes on appending to them.
TEST_F(PagesTest, ACancelledAppendKeepsTheEarlierPagesWhole) {
  for (const char* path : {"C:\\Scans\\kept.tif", "C:\\Scans\\kept.pdf"}) {
    SCOPED_TRACE(path);
    CSendInfo* record = fileRecord(path, SC_FILETYPE_DEFAULT);
    ASSERT_EQ(send(record, pages[0]), DDS_SUCCESS);
    ASSERT_EQ(send(record, pages[1]), DDS_SUCCESS);
    const std::vector<BYTE> two = fileBytes(path);
    record->SetStatusCallback(cancelAtFirstPage);
    EXPECT_EQ(send(record, pages[2]), DDS_ERROR_CANCELLED);
    EXPECT_EQ(fileBytes(path), two);
    record->SetStatusCallback(nullptr);
    ASSERT_EQ(send(record, pages[2]), DDS_SUCCESS);
  }
  EXPECT_EQ(tiffPages("C:\\Scans\\kept.tif"), 3);
  EXPECT_EQ(readPdf(fileBytes("C:\\Scans\\kept.pdf")).count, 3);
  std::vector<std::string> names = folderNames("C:\\Scans");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kept.pdf", "kept.tif"}));
}

// A record that wrote another file since starts its first file anew.
TEST_F(PagesTest, ARecordAppendsOnlyToTheFileItWroteLast) {
  CSendInfo* record = fileRecord("C:\\Scans\\one.tif", SC_FILETYPE_TIF);
  ASSERT_EQ(send(record, pages[0]), DDS_SUCCESS);
  ASSERT_EQ(send(record, pages[1]), DDS_SUCCESS);
  record->SetImageOutFile("C:\\Scans\\two.tif");
  ASSERT_EQ(send(record, pages[2]), DDS_SUCCESS);
  record->SetImageOutFile("C:\\Scans\\ONE.TIF");
  ASSERT_EQ(send(record, pages[2]), DDS_SUCCESS);
  EXPECT_EQ(tiffPages("C:\\Scans\\one.tif"), 1);
  ASSERT_EQ(send(record, pages[1]), DDS_SUCCESS);
  EXPECT_EQ(tiffPages("C:\\Scans\\one.tif"), 2);
  EXPECT_EQ(tiffPages("C:\\Scans\\two.tif"), 1);
}

// Someone removed the file between two sends: the next send starts it anew.
TEST_F(PagesTest, AnAppendToAFileThatWasRemovedStartsItAnew) {
  CSendInfo* record = fileRecord("C:\\Scans\\gone.tif", SC_FILETYPE_TIF);
  ASSERT_EQ(send(record, pages[0]), DDS_SUCCESS);
  ASSERT_TRUE(DeleteFileA("C:\\Scans\\gone.tif"));
  ASSERT_EQ(send(record, pages[1]), DDS_SUCCESS);
  EXPECT_EQ(tiffPages("C:\\Scans\\gone.tif"), 1);
}

}  // namespace
}  // namespace scan
