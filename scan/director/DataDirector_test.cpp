// The data director's main road, as the scan core takes it: the library
// loaded by its full path, a scanned page sent to a file of each type of one
// picture, the file read back; what it refuses; and what a failed or
// cancelled send leaves behind.
#include "platform/files/files.h"
#include "scan/director/PackedDib.h"
#include "scan/director/testing/DirectorTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace scan {
namespace {

using namespace scan::testing;

// Each test gets a new fixture object, so the library is loaded anew and no record is shared
// between tests. The tests that expect an exact list of files need C:\Scans to hold nothing when
// they start.
class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.loaded());
    // A folder that is already there passes. GetLastError is read only when CreateDirectoryA has
    // failed, so the code it gives belongs to that call.
    ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  }

  // Fills in the three fields a file send needs and returns the director's answer. A test that
  // needs a callback or in-files passes its own record, whose destination, type and out file are
  // overwritten here. A null page makes the director turn to the record's in-files.
  int sendToFile(HGLOBAL page, const std::string& path, int type, CSendInfo* record = nullptr) {
    if (!record) record = lib.record();
    record->SetSendDestination(DDS_FILE);
    record->SetOutFileType(type);
    record->SetImageOutFile(path.c_str());
    return lib.director().SendImage(page, record);
  }

  // Only the files the test expects: no temporary file left over.
  void expectFolderHolds(std::vector<std::string> names) {
    // The listing comes in no promised order, so both lists are sorted before they are compared.
    // An empty list demands an empty folder.
    std::vector<std::string> found = folderNames("C:\\Scans");
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names);
  }

  // Constructed before SetUp and destroyed after the test body, so the library outlives the blocks
  // and records used there.
  LoadedDirector lib;
};

// One send and what must come of it. `format` stands apart from `type` because the file's name can
// outrank the type: named.png is sent as SC_FILETYPE_BMP and must still hold a PNG.
struct PictureCase {
  const char* name;
  int type;
  int bits;
  platform::ImageFormat format;
  double tolerance;  // mean difference of a channel
};

class PictureFileTest : public DirectorTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureFileTest, APageSentToAFileReadsBackAsThePage) {
  const PictureCase& item = GetParam();
  const platform::DibImage page = testImage(200, 120, item.bits, 150);
  GlobalBlock block(makePackedDib(page));
  const std::string path = std::string("C:\\Scans\\") + item.name;
  ASSERT_EQ(sendToFile(block.block, path, item.type), DDS_SUCCESS);

  const std::vector<BYTE> bytes = fileBytes(path);
  platform::ImageFormat format;
  // The format is read from the file's first bytes and not from its name. That is what makes the
  // rows whose name and type disagree worth having.
  ASSERT_TRUE(platform::detectImageFormat(bytes.data(), bytes.size(), &format));
  EXPECT_EQ(format, item.format);
  platform::DibImage back;
  ASSERT_TRUE(decodeFile(path, back));
  // The sizes are fatal checks, so the pixel comparison below is reached only by two pictures of
  // 200 by 120.
  ASSERT_EQ(back.width(), 200);
  ASSERT_EQ(back.height(), 120);
  // Tolerance 0 asks for the very same pixels, as a lossless format must give. The JPEG rows may
  // differ by 3 on average, since that format loses detail.
  if (item.tolerance == 0) EXPECT_EQ(largestDifference(page, back), 0);
  else EXPECT_LE(meanDifference(page, back), item.tolerance);
  // The header counts whole pixels per metre, and 150 dots per inch is about 5905.5 of them. The
  // value is therefore turned back into dots per inch before it is compared.
  EXPECT_EQ(dotsPerInch(back.header.biXPelsPerMeter), 150);
  expectFolderHolds({item.name});
}

// The extension names the format; a name without one of ours takes the
// record's type.
INSTANTIATE_TEST_SUITE_P(
    Types, PictureFileTest,
    ::testing::Values(PictureCase{"page.bmp", SC_FILETYPE_BMP, 24, platform::ImageFormat::Bmp, 0},
                      PictureCase{"page.png", SC_FILETYPE_PNG, 24, platform::ImageFormat::Png, 0},
                      PictureCase{"page.jpg", SC_FILETYPE_JPG, 24, platform::ImageFormat::Jpeg, 3},
                      PictureCase{"grey.jpg", SC_FILETYPE_JPG, 8, platform::ImageFormat::Jpeg, 3},
                      PictureCase{"lines.png", SC_FILETYPE_PNG, 1, platform::ImageFormat::Png, 0},
                      PictureCase{"lines.bmp", SC_FILETYPE_BMP, 1, platform::ImageFormat::Bmp, 0},
                      PictureCase{"typed.scan", SC_FILETYPE_PNG, 24, platform::ImageFormat::Png, 0},
                      PictureCase{"named.png", SC_FILETYPE_BMP, 24, platform::ImageFormat::Png, 0},
                      PictureCase{"default.jpeg", SC_FILETYPE_DEFAULT, 24, platform::ImageFormat::Jpeg, 3}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
      // Test names may hold only letters, digits and underscores, so page.bmp becomes page_bmp.
      // The names must also stay unique within the suite.
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

struct RefusedCase {
  const char* name;
  int type;
};

class RefusedTypeTest : public DirectorTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTypeTest, ATypeThatIsNotWrittenIsAnErrorAndNoFile) {
  // The page itself is sound, so the refusal can come only from the type or the name.
  GlobalBlock block(testPage(64, 48, 24, 100));
  const std::string path = std::string("C:\\Scans\\") + GetParam().name;
  EXPECT_EQ(sendToFile(block.block, path, GetParam().type), DDS_ERROR_FILE_TYPE);
  expectFolderHolds({});
}

// The .scan names leave the choice to the record's type. SC_FILETYPE_DEFAULT is refused there too,
// because a bare page has no in-file whose format could be kept. photo.gif is refused although its
// type, JPG, is one that is written: the extension decides.
INSTANTIATE_TEST_SUITE_P(
    Types, RefusedTypeTest,
    ::testing::Values(RefusedCase{"a.scan", SC_FILETYPE_GIF}, RefusedCase{"b.scan", SC_FILETYPE_PSD},
                      RefusedCase{"c.scan", SC_FILETYPE_PCT}, RefusedCase{"d.scan", SC_FILETYPE_PCX},
                      RefusedCase{"e.scan", SC_FILETYPE_CMP}, RefusedCase{"f.scan", SC_FILETYPE_RAS},
                      RefusedCase{"g.scan", SC_FILETYPE_DOC}, RefusedCase{"h.scan", SC_FILETYPE_PPT},
                      RefusedCase{"i.scan", SC_FILETYPE_DEFAULT}, RefusedCase{"j.scan", 99}, RefusedCase{"k.scan", -1},
                      RefusedCase{"photo.gif", SC_FILETYPE_JPG}, RefusedCase{"text.doc", SC_FILETYPE_TXT}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) {
      // The type joins the name, and its minus sign becomes an m: k.scan with -1 gives k_scan_m1.
      std::string name = std::string(info.param.name) + "_" + std::to_string(info.param.type);
      std::replace(name.begin(), name.end(), '.', '_');
      std::replace(name.begin(), name.end(), '-', 'm');
      return name;
    });

// Broken pages from a caller or a device: each an error, never a read
// outside the block.
TEST_F(DirectorTest, APageThatIsNoDibOfOursIsRefusedBeforeAnythingIsWritten) {
  // `apply` spoils a copy of a good header, `cutBytes` shortens the block behind it, and `answer`
  // is the error the send must give.
  struct Damage {
    const char* what;
    void (*apply)(BITMAPINFOHEADER&);
    SIZE_T cutBytes;
    int answer;
  };
  const Damage damages[] = {
      {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }, 0, DDS_ERROR_BAD_IMAGE},
      {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }, 0, DDS_ERROR_BAD_IMAGE},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -5; }, 0, DDS_ERROR_BAD_IMAGE},
      {"odd depth", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }, 0, DDS_ERROR_BAD_IMAGE},
      {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }, 0, DDS_ERROR_BAD_IMAGE},
      {"short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }, 0, DDS_ERROR_BAD_IMAGE},
      {"header past block", [](BITMAPINFOHEADER& h) { h.biSize = 0x7FFFFFFF; }, 0, DDS_ERROR_BAD_IMAGE},
      {"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }, 0, DDS_ERROR_BAD_IMAGE},
      {"rows past block", [](BITMAPINFOHEADER&) {}, 100, DDS_ERROR_BAD_IMAGE},
      {"taller than block", [](BITMAPINFOHEADER& h) { h.biHeight = 100000; }, 0, DDS_ERROR_BAD_IMAGE},
      {"huge",
       [](BITMAPINFOHEADER& h) {
         // A row of this width at 24 bits is about 6.4 GB, and the whole picture about 1.4e19
         // bytes, which overflows a signed 64-bit count. The answer is a lack of memory, not a bad
         // image, since the header's fields are valid one by one.
         h.biWidth = 0x7FFFFFFF;
         h.biHeight = 0x7FFFFFFF;
       },
       0, DDS_ERROR_NO_MEMORY},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    const platform::DibImage image = testImage(40, 30, 24, 100);
    // A row of 40 pixels at 24 bits takes 120 bytes, so 30 rows and the 40-byte header make 3640.
    // A cut of 100 leaves 3540, and the last stored row is incomplete.
    const SIZE_T size = sizeof(BITMAPINFOHEADER) + image.bits.size() - damage.cutBytes;
    GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, size));
    auto* data = static_cast<BYTE*>(GlobalLock(block.block));
    BITMAPINFOHEADER header = image.header;
    damage.apply(header);
    std::memcpy(data, &header, sizeof header);
    // The copy is measured by the real block and not by the damaged header, so the test itself
    // stays inside its memory whatever the header claims.
    std::memcpy(data + sizeof header, image.bits.data(), size - sizeof header);
    GlobalUnlock(block.block);
    EXPECT_EQ(sendToFile(block.block, "C:\\Scans\\bad.png", SC_FILETYPE_PNG), damage.answer);
  }
  // The rows share one out name, and a single look after the loop shows whether a refused page
  // left a file.
  expectFolderHolds({});
}

TEST_F(DirectorTest, APageLargerThanTheImageBoundIsRefusedBeforeItIsCopied) {
  GlobalBlock block(testPage(400, 300, 24, 100));
  // The limit is a setting of the whole process. It is put back before the first expectation, so a
  // failure here can't change the tests that follow.
  const std::size_t saved = platform::ImageByteLimit();
  // The page needs 400 x 3 x 300 = 360000 bytes of pixels, against a limit of 102400.
  platform::setImageByteLimit(100 * 1024);
  const int answer = sendToFile(block.block, "C:\\Scans\\big.png", SC_FILETYPE_PNG);
  platform::setImageByteLimit(saved);
  EXPECT_EQ(answer, DDS_ERROR_NO_MEMORY);
  expectFolderHolds({});
}

TEST_F(DirectorTest, ASendWithoutRecordPageOrOutFileIsAnArgumentError) {
  GlobalBlock block(testPage(32, 32, 24, 100));
  EXPECT_EQ(lib.director().SendImage(block.block, nullptr), DDS_ERROR_ARGUMENT);
  // The record is filled step by step, so that each send lacks just one thing: first the out file,
  // then the page, then a known destination.
  CSendInfo* record = lib.record();
  record->SetSendDestination(DDS_FILE);
  EXPECT_EQ(lib.director().SendImage(block.block, record), DDS_ERROR_ARGUMENT);  // no out file
  record->SetImageOutFile("C:\\Scans\\x.png");
  EXPECT_EQ(lib.director().SendImage(nullptr, record), DDS_ERROR_ARGUMENT);  // no page, no in-file
  record->SetSendDestination(42);
  EXPECT_EQ(lib.director().SendImage(block.block, record), DDS_ERROR_ARGUMENT);
  EXPECT_EQ(lib.createSender(42), nullptr);
  expectFolderHolds({});
}

TEST_F(DirectorTest, AFileInAMissingFolderIsAWriteError) {
  GlobalBlock block(testPage(32, 32, 24, 100));
  // The folder is not made on the way: the send fails as a write error, and C:\Missing must still
  // be absent afterwards.
  EXPECT_EQ(sendToFile(block.block, "C:\\Missing\\page.png", SC_FILETYPE_PNG), DDS_ERROR_WRITE);
  EXPECT_FALSE(fileExists("C:\\Missing"));
}

struct Calls {
  std::vector<int> percents;
  // The default of -1 equals no index, so a plain Calls records the percents and cancels nothing.
  int cancelAt = -1;  // the call (counted from 0) that answers 16
};

// The percent is stored before the comparison, so size minus one is the index of the present call.
// With cancelAt 2 the third call finds three entries and answers DDS_CANCEL_ANSWER.
int recordProgress(int percent, void* context) {
  auto* calls = static_cast<Calls*>(context);
  calls->percents.push_back(percent);
  return static_cast<int>(calls->percents.size()) - 1 == calls->cancelAt ? DDS_CANCEL_ANSWER : 1;
}

TEST_F(DirectorTest, ProgressRisesToOneHundred) {
  GlobalBlock block(testPage(64, 64, 24, 100));
  Calls calls;
  CSendInfo* record = lib.record();
  record->SetStatusCallback(recordProgress);
  record->SetStatusContext(&calls);
  ASSERT_EQ(sendToFile(block.block, "C:\\Scans\\p.jpg", SC_FILETYPE_JPG, record), DDS_SUCCESS);
  // Fatal, because back() on an empty vector is undefined. The sort check lets a percent repeat
  // but not fall.
  ASSERT_FALSE(calls.percents.empty());
  EXPECT_TRUE(std::is_sorted(calls.percents.begin(), calls.percents.end()));
  EXPECT_EQ(calls.percents.back(), 100);
}

// A cancel at any call before the last leaves no new file and the earlier
// file as it was.
TEST_F(DirectorTest, ACancelledSendKeepsTheEarlierFileWholeAndLeavesNoOther) {
  GlobalBlock first(testPage(64, 64, 24, 100));
  ASSERT_EQ(sendToFile(first.block, "C:\\Scans\\kept.png", SC_FILETYPE_PNG), DDS_SUCCESS);
  const std::vector<BYTE> before = fileBytes("C:\\Scans\\kept.png");
  // This page differs from the first in size and depth, so kept.png could not stay byte for byte
  // the same if it were replaced.
  GlobalBlock second(testPage(90, 70, 8, 100));
  // A full send first counts the progress calls; the loop then cancels at one index after another.
  // With five calls it tries 0 to 3.
  Calls counting;
  CSendInfo* counted = lib.record();
  counted->SetStatusCallback(recordProgress);
  counted->SetStatusContext(&counting);
  ASSERT_EQ(sendToFile(second.block, "C:\\Scans\\other.png", SC_FILETYPE_PNG, counted), DDS_SUCCESS);
  // The counting run's file must go, or the folder check in the loop would find it.
  ASSERT_TRUE(DeleteFileA("C:\\Scans\\other.png"));
  const int calls = static_cast<int>(counting.percents.size());
  // With fewer than two calls the loop would not run and the test would prove nothing.
  ASSERT_GE(calls, 2);
  for (int cancelAt = 0; cancelAt < calls - 1; ++cancelAt) {
    SCOPED_TRACE(cancelAt);
    Calls cancelling;
    cancelling.cancelAt = cancelAt;
    CSendInfo* record = lib.record();
    record->SetStatusCallback(recordProgress);
    record->SetStatusContext(&cancelling);
    EXPECT_EQ(sendToFile(second.block, "C:\\Scans\\kept.png", SC_FILETYPE_PNG, record), DDS_ERROR_CANCELLED);
    EXPECT_EQ(fileBytes("C:\\Scans\\kept.png"), before);
    expectFolderHolds({"kept.png"});
  }
}

TEST_F(DirectorTest, AFileSentAgainIsReplacedWhole) {
  GlobalBlock first(testPage(64, 64, 24, 100));
  GlobalBlock second(testPage(30, 20, 24, 100));
  // One record serves both sends. In a BMP the second page takes the place of the first, while a
  // TIFF sent twice from one record gains a page.
  CSendInfo* record = lib.record();
  ASSERT_EQ(sendToFile(first.block, "C:\\Scans\\again.bmp", SC_FILETYPE_BMP, record), DDS_SUCCESS);
  ASSERT_EQ(sendToFile(second.block, "C:\\Scans\\again.bmp", SC_FILETYPE_BMP, record), DDS_SUCCESS);
  platform::DibImage back;
  ASSERT_TRUE(decodeFile("C:\\Scans\\again.bmp", back));
  EXPECT_EQ(back.width(), 30);
  expectFolderHolds({"again.bmp"});
}

TEST_F(DirectorTest, InFilesAreSentWhenNoPageIsGiven) {
  GlobalBlock block(testPage(50, 40, 24, 100));
  ASSERT_EQ(sendToFile(block.block, "C:\\Scans\\in.png", SC_FILETYPE_PNG), DDS_SUCCESS);
  CSendInfo* record = lib.record();
  record->SetInFile("C:\\Scans\\in.png");
  EXPECT_EQ(record->GetNumOfImages(), 1);
  ASSERT_EQ(sendToFile(nullptr, "C:\\Scans\\out.bmp", SC_FILETYPE_BMP, record), DDS_SUCCESS);
  platform::DibImage in;
  platform::DibImage out;
  ASSERT_TRUE(decodeFile("C:\\Scans\\in.png", in));
  ASSERT_TRUE(decodeFile("C:\\Scans\\out.bmp", out));
  EXPECT_EQ(largestDifference(in, out), 0);
  // An in-file that is not an image: an error, nothing written.
  std::vector<BYTE> junk(100, 'x');
  // The file is opened with no sharing, so it must be closed before the director can open it.
  HANDLE file = CreateFileA("C:\\Scans\\junk.png", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, junk.data(), 100, &written, nullptr);
  CloseHandle(file);
  record->SetInFile("C:\\Scans\\junk.png");
  EXPECT_EQ(sendToFile(nullptr, "C:\\Scans\\junk-out.bmp", SC_FILETYPE_BMP, record), DDS_ERROR_BAD_IMAGE);
  EXPECT_FALSE(fileExists("C:\\Scans\\junk-out.bmp"));
}

// The default type changes nothing of the pages' form: in-files sent to a
// name without an extension of ours are written in the first in-file's
// format; an in-file of no written format is refused.
TEST_F(DirectorTest, TheDefaultTypeKeepsTheFormatOfTheInFiles) {
  GlobalBlock block(testPage(50, 40, 24, 100));
  // The spelling in.BMP also checks that the case of an in-file's extension doesn't matter.
  const struct {
    const char* in;
    int type;
    platform::ImageFormat format;
  } cases[] = {
      {"C:\\Scans\\in.png", SC_FILETYPE_PNG, platform::ImageFormat::Png},
      {"C:\\Scans\\in.BMP", SC_FILETYPE_BMP, platform::ImageFormat::Bmp},
      {"C:\\Scans\\in.tif", SC_FILETYPE_TIF, platform::ImageFormat::Tiff},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.in);
    ASSERT_EQ(sendToFile(block.block, item.in, item.type), DDS_SUCCESS);
    CSendInfo* record = lib.record();
    record->SetInFile(item.in);
    // "kept" has no extension and the type is the default, so only the in-file can settle the
    // format. Each round replaces the file of the round before.
    ASSERT_EQ(sendToFile(nullptr, "C:\\Scans\\kept", SC_FILETYPE_DEFAULT, record), DDS_SUCCESS);
    const std::vector<BYTE> bytes = fileBytes("C:\\Scans\\kept");
    platform::ImageFormat format{};
    ASSERT_TRUE(platform::detectImageFormat(bytes.data(), bytes.size(), &format));
    EXPECT_EQ(format, item.format);
    platform::DibImage in;
    platform::DibImage out;
    ASSERT_TRUE(decodeFile(item.in, in));
    ASSERT_TRUE(decodeFile("C:\\Scans\\kept", out));
    EXPECT_EQ(largestDifference(in, out), 0);
  }
  // The copy holds the same PNG bytes under a name that tells nothing. Its refusal shows that the
  // format kept is taken from the in-file's name and not from its content.
  ASSERT_TRUE(CopyFileA("C:\\Scans\\in.png", "C:\\Scans\\in.scan", FALSE));
  CSendInfo* record = lib.record();
  record->SetInFile("C:\\Scans\\in.scan");
  EXPECT_EQ(sendToFile(nullptr, "C:\\Scans\\refused", SC_FILETYPE_DEFAULT, record), DDS_ERROR_FILE_TYPE);
  EXPECT_FALSE(fileExists("C:\\Scans\\refused"));
}

}  // namespace
}  // namespace scan
