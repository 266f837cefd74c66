// The imaging toolkit's operations as its callers meet them: the library
// loaded by full path, images as global blocks, files by Windows paths.
#include "platform/files/files.h"
#include "scan/director/PackedDib.h"
#include "scan/director/WholeFiles.h"
#include "scan/director/testing/DirectorTesting.h"
#include "scan/toolkit/testing/ToolkitTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace scan {
namespace {

using namespace scan::testing;

// The center's view of the object: the first nine slots as its interface
// to the toolkit declares them, by its own names. A call through it must
// reach the operation of the same place.
class CenterView {
 public:
  // Calls go by position in the virtual table, so the order of these nine lines is what the test
  // checks. The names count for nothing: Load here must land on what CIptk calls LoadImageFile.
  // Moving or inserting a line would send the later calls to other operations.
  virtual int SetResolution(void**, int, int, int) = 0;
  virtual int Rotate(void**, int, int) = 0;
  virtual int Load(const char*, void**) = 0;
  virtual int Resize(void**, int, int, int, int) = 0;
  virtual int LoadThumbnail(const char*, void**, int, int) = 0;
  virtual int IsValid(const char*) = 0;
  virtual int Save(void*, const char*, int, int) = 0;
  virtual int FileInfo(const char*, IPKIMAGEFILEINFO*) = 0;
  virtual int Crop(void**, int, int, int, int) = 0;

 protected:
  // Not virtual, so it adds no slot of its own, and protected, so nobody can delete the object
  // through this view. The object is released by the library's own destroy function.
  ~CenterView() = default;
};

// A grey image of one level, or a ramp (level = x) when level < 0.
HGLOBAL greyBlock(int width, int height, int level, int dpi = 100) {
  platform::DibImage image;
  makeImage(width, height, 8, image);
  // A bitmap header keeps its resolution in pixels per metre, so 100 dpi becomes about 3937.
  image.header.biXPelsPerMeter = pixelsPerMeter(dpi);
  image.header.biYPelsPerMeter = pixelsPerMeter(dpi);
  // Rows are stepped by rowBytes(), since a bitmap's rows may be padded beyond their width. The
  // cast keeps the low byte, so a ramp tells its columns apart only up to a width of 256, where
  // level 255 is the last.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.bits[static_cast<std::size_t>(y) * image.rowBytes() + x] = static_cast<BYTE>(level < 0 ? x : level);
  return makePackedDib(image);
}

// Takes one 8-bit channel from a packed pixel by a shift of 0, 8 or 16: 0xB4643C gives 60, 100 and
// 180. On a grey pixel the three are equal, so any shift will do there.
int channel(DWORD pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Each test gets a fixture of its own, so the library is loaded and an instance made anew for each
// one.
class ToolkitTest : public ::testing::Test {
 protected:
  // The loader's constructor reports nothing when it fails and leaves a null pointer. The fatal
  // check here keeps the test body from calling through it.
  void SetUp() override { ASSERT_NE(toolkit.get(), nullptr); }
  LoadedToolkit toolkit;
};

// The center's library sees the object through its own declaration, which
// the sanitizer's type check cannot match with ours: the check is off here.
__attribute__((no_sanitize("vptr"))) void callThroughCentersView(CIptk* toolkit) {
  // The cast converts nothing: it works because both classes begin with virtual functions whose
  // slots are laid out alike.
  auto* center = reinterpret_cast<CenterView*>(toolkit);
  ImageHandle page(testPage(120, 80, 24, 100));
  // The file written here is what the later FileInfo, IsValid, Load and LoadThumbnail calls read,
  // so this call has to come first.
  ASSERT_EQ(center->Save(page.dib, "C:\\slot.png", 0, 255), IPTK_SUCCESS);
  IPKIMAGEFILEINFO info{};
  ASSERT_EQ(center->FileInfo("C:\\slot.png", &info), IPTK_SUCCESS);
  EXPECT_EQ(info.lWidth, 120);
  EXPECT_EQ(info.lHeight, 80);
  EXPECT_NE(center->IsValid("C:\\slot.png"), 0);
  ImageHandle loaded;
  ASSERT_EQ(center->Load("C:\\slot.png", &loaded.dib), IPTK_SUCCESS);
  // The four numbers are left, top, right and bottom, not a size: 60 - 10 = 50 wide and 40 - 10 =
  // 30 high.
  ASSERT_EQ(center->Crop(&loaded.dib, 10, 10, 60, 40), IPTK_SUCCESS);
  EXPECT_EQ(loaded.image().width(), 50);
  // Works on the cropped image: 50 by 30 turned a quarter is 30 by 50. Each step here builds on
  // the one before, so a changed size changes the numbers below it.
  ASSERT_EQ(center->Rotate(&loaded.dib, 90, 0), IPTK_SUCCESS);
  EXPECT_EQ(loaded.image().width(), 30);
  ASSERT_EQ(center->Resize(&loaded.dib, 15, 25, 0, 0), IPTK_SUCCESS);
  EXPECT_EQ(loaded.image().height(), 25);
  // The page's 100 dpi has survived the file and the steps since, so going to 200 dpi doubles the
  // width of 15 to 30.
  ASSERT_EQ(center->SetResolution(&loaded.dib, 200, 200, 0), IPTK_SUCCESS);
  EXPECT_EQ(loaded.image().width(), 30);
  ImageHandle thumbnail;
  // Reads the saved file again, not the image changed above: 120 by 80 fitted into 60 by 60 is 60
  // wide.
  ASSERT_EQ(center->LoadThumbnail("C:\\slot.png", &thumbnail.dib, 60, 60), IPTK_SUCCESS);
  EXPECT_EQ(thumbnail.image().width(), 60);
}

TEST_F(ToolkitTest, TheCentersNineSlotsReachTheirOperations) { callThroughCentersView(toolkit.get()); }

// One way of saving. With type 0 the path's extension picks the format; another type picks it
// whatever the extension, so 5 writes a PNG and 2 a JPEG to a name ending in .img.
struct SaveCase {
  const char* path;
  int type;
  platform::ImageFormat format;
  bool lossless;
};

// Follows each case through save, format detection, load and file information, so that the four
// agree about one file.
TEST_F(ToolkitTest, AnImageSavedAndLoadedAgainIsTheImage) {
  const SaveCase cases[] = {
      {"C:\\a.bmp", 0, platform::ImageFormat::Bmp, true},  {"C:\\b.png", 0, platform::ImageFormat::Png, true},
      {"C:\\c.tif", 0, platform::ImageFormat::Tiff, true}, {"C:\\d.jpg", 0, platform::ImageFormat::Jpeg, false},
      {"C:\\e.img", 5, platform::ImageFormat::Png, true},  {"C:\\f.img", 2, platform::ImageFormat::Jpeg, false},
  };
  const platform::DibImage original = testImage(90, 60, 24, 200);
  for (const SaveCase& item : cases) {
    SCOPED_TRACE(item.path);
    // A new block for each case, because the handle frees its block at the end of the round.
    ImageHandle page(makePackedDib(original));
    ASSERT_EQ(toolkit->SaveImageFile(page.dib, item.path, item.type, 255), IPTK_SUCCESS);
    std::vector<BYTE> bytes;
    // The last number is the most that may be read, 16 MiB here, far above what a 90 by 60 image
    // needs.
    ASSERT_EQ(readWhole(item.path, bytes, 1u << 24), 0u);
    platform::ImageFormat format;
    // Looks at the bytes and not at the name, which is what proves the format for the .img cases.
    ASSERT_TRUE(platform::detectImageFormat(bytes.data(), bytes.size(), &format));
    EXPECT_EQ(format, item.format);
    ImageHandle loaded;
    ASSERT_EQ(toolkit->LoadImageFile(item.path, &loaded.dib), IPTK_SUCCESS);
    const platform::DibImage back = loaded.image();
    ASSERT_EQ(back.width(), 90);
    // Lossless formats must return every pixel unchanged. JPEG alters single pixels, most at hard
    // edges, so only the average difference is bounded.
    if (item.lossless) EXPECT_EQ(largestDifference(original, back), 0);
    else EXPECT_LT(meanDifference(original, back), 3);
    IPKIMAGEFILEINFO info{};
    ASSERT_EQ(toolkit->GetImageFileInfo(item.path, &info), IPTK_SUCCESS);
    EXPECT_EQ(info.lXResolution, 200);
    EXPECT_EQ(info.lPageCount, 1);
    EXPECT_EQ(info.dwFileSize, bytes.size());
  }
}

// An extension or type that cannot be written is a file type error, while a quality out of range
// is an argument error, even for PNG. The qualities 1 and 256 are refused; 125 and 255 are
// accepted elsewhere in these tests.
TEST_F(ToolkitTest, SavingRefusesTypesItDoesNotWriteAndQualitiesOutOfRange) {
  ImageHandle page(testPage(20, 20, 24, 100));
  EXPECT_EQ(toolkit->SaveImageFile(page.dib, "C:\\x.gif", 0, 125), IPTK_ERROR_FILE_TYPE);
  EXPECT_EQ(toolkit->SaveImageFile(page.dib, "C:\\x.img", 3, 125), IPTK_ERROR_FILE_TYPE);
  EXPECT_EQ(toolkit->SaveImageFile(page.dib, "C:\\x.png", 0, 1), IPTK_ERROR_ARGUMENT);
  EXPECT_EQ(toolkit->SaveImageFile(page.dib, "C:\\x.png", 0, 256), IPTK_ERROR_ARGUMENT);
  // The arguments are all good here and only the folder is absent, so the answer is the file
  // error.
  EXPECT_EQ(toolkit->SaveImageFile(page.dib, "C:\\Missing\\x.png", 0, 125), IPTK_ERROR_FILE);
  // A refused save must not leave an empty or partial file behind. Both names were used above only
  // in calls that were refused.
  EXPECT_EQ(GetFileAttributesA("C:\\x.png"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA("C:\\x.gif"), INVALID_FILE_ATTRIBUTES);
}

// The file list checks and reads every picture of a folder on its worker
// while the person renames or deletes them.
TEST_F(ToolkitTest, APictureBeingReadCanBeRenamedAndDeletedButNotWritten) {
  const std::vector<BYTE> bytes(5000, 0x42);
  ASSERT_EQ(writeWhole("C:\\read.bmp", bytes), 0u);
  // Opens the file as the toolkit's readers do, and stays open through the calls below: the
  // sharing it grants is what they test.
  const HANDLE reading = openToRead("C:\\read.bmp");
  ASSERT_NE(reading, INVALID_HANDLE_VALUE);
  // This open shares everything itself and the file exists, so a refusal can come only from the
  // reading handle, which does not share writing.
  EXPECT_EQ(CreateFileA("C:\\read.bmp", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  // Has to follow the failed open directly, since a later call may replace the thread's last
  // error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Renaming an open file works only if the reader shared deletion, which covers renaming too.
  ASSERT_TRUE(MoveFileA("C:\\read.bmp", "C:\\renamed.bmp")) << GetLastError();
  // One byte more than the file holds, so a count of 5000 shows that reading stopped at the file's
  // end and not at the end of the buffer. It also shows that the handle still reads after the
  // rename.
  std::vector<BYTE> read(bytes.size() + 1);
  DWORD count = 0;
  ASSERT_TRUE(ReadFile(reading, read.data(), static_cast<DWORD>(read.size()), &count, nullptr));
  EXPECT_EQ(count, bytes.size());
  // Deleted while the reader still has it open; the handle is closed only afterwards.
  EXPECT_TRUE(DeleteFileA("C:\\renamed.bmp")) << GetLastError();
  CloseHandle(reading);
}

// Covers three ways to fail: bytes of no format, a right beginning with nothing behind it, and no
// file at all. Check, load and information must each refuse all three.
TEST_F(ToolkitTest, FilesThatAreNoImagesAreNotValidAndDoNotLoad) {
  ASSERT_EQ(writeWhole("C:\\junk.png", std::vector<BYTE>(300, 0x42)), 0u);
  const std::vector<BYTE> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  ASSERT_EQ(writeWhole("C:\\cut.png", png), 0u);
  for (const char* path : {"C:\\junk.png", "C:\\cut.png", "C:\\missing.png"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(toolkit->IsValidImageFile(path), 0);
    ImageHandle loaded;
    EXPECT_NE(toolkit->LoadImageFile(path, &loaded.dib), IPTK_SUCCESS);
    // A failed load must leave the caller's handle null, or the caller would later free a block it
    // never received.
    EXPECT_EQ(loaded.dib, nullptr);
    IPKIMAGEFILEINFO info{};
    EXPECT_NE(toolkit->GetImageFileInfo(path, &info), IPTK_SUCCESS);
  }
  EXPECT_EQ(toolkit->IsValidImageFile(nullptr), 0);
}

// The bytes of one file and whether the toolkit should take it; the name only labels a failure.
struct CheckCase {
  const char* name;
  std::vector<BYTE> file;
  bool valid;
};

// The check is not a fatal one because those cannot be used in a function that returns a value. If
// encoding fails, the failure is recorded and the caller goes on with whatever bytes there are.
std::vector<BYTE> encoded(platform::ImageFormat format, int bits) {
  std::vector<BYTE> bytes;
  EXPECT_EQ(platform::encodeImage(format, testImage(64, 48, bits, 150), &bytes), 0u);
  return bytes;
}

// Takes the bytes by value, so the caller's whole file stays intact for the other cases. It only
// shortens while keep is at most the size; a larger one would pad with zeros.
std::vector<BYTE> cut(std::vector<BYTE> bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// Also works on a copy. The file must hold at least one byte.
std::vector<BYTE> withFirstByte(std::vector<BYTE> bytes, BYTE value) {
  bytes[0] = value;
  return bytes;
}

// The check of a folder's files reads a file of another kind only as far as
// its first bytes, however large it is; a picture is read whole.
TEST_F(ToolkitTest, AFileOfAnotherKindIsReadOnlyAsFarAsItsFirstBytes) {
  // At 1 MiB the file is well under the 16 MiB limit passed below, so it is the predicate that
  // stops the read and not the size.
  ASSERT_EQ(writeWhole("C:\\large.doc", std::vector<BYTE>(1 << 20, 'd')), 0u);
  std::size_t seen = 0;
  // The comma expression records how many bytes were offered and then answers false, which tells
  // readWhole to stop.
  const auto refuse = [&seen](const BYTE*, std::size_t size) { return seen = size, false; };
  std::vector<BYTE> bytes;
  EXPECT_EQ(readWhole("C:\\large.doc", bytes, 1u << 24, refuse), static_cast<DWORD>(ERROR_INVALID_DATA));
  // The predicate is given exactly the first bytes, and the buffer holds no more than those after
  // the refusal.
  EXPECT_EQ(seen, kFirstBytes);
  EXPECT_EQ(bytes.size(), kFirstBytes);
  EXPECT_EQ(toolkit->IsValidImageFile("C:\\large.doc"), 0);

  const std::vector<BYTE> picture = encoded(platform::ImageFormat::Png, 24);
  ASSERT_EQ(writeWhole("C:\\picture.png", picture), 0u);
  const auto accept = [&seen](const BYTE*, std::size_t size) { return seen = size, true; };
  // The buffer still holds the start of the refused file. Comparing it with the whole picture
  // shows that readWhole replaces old contents and adds nothing to them.
  EXPECT_EQ(readWhole("C:\\picture.png", bytes, 1u << 24, accept), 0u);
  EXPECT_EQ(bytes, picture);
  EXPECT_EQ(toolkit->IsValidImageFile("C:\\picture.png"), 1);
  // A file shorter than the first bytes is no error: the predicate is offered the three there are,
  // and the read succeeds.
  ASSERT_EQ(writeWhole("C:\\short.png", std::vector<BYTE>(3, 0x89)), 0u);
  EXPECT_EQ(readWhole("C:\\short.png", bytes, 1u << 24, accept), 0u);
  EXPECT_EQ(seen, 3u);
  EXPECT_EQ(bytes.size(), 3u);
}

// The file check is what a folder's list keeps or leaves out: whole files
// of every format pass, damaged ones do not, whether or not the check
// decodes them.
TEST_F(ToolkitTest, TheFileCheckPassesWholeFilesAndRefusesDamagedOnes) {
  const std::vector<BYTE> jpeg = encoded(platform::ImageFormat::Jpeg, 24);
  const std::vector<BYTE> png = encoded(platform::ImageFormat::Png, 24);
  const std::vector<BYTE> bmp = encoded(platform::ImageFormat::Bmp, 8);
  const std::vector<BYTE> tiff = encoded(platform::ImageFormat::Tiff, 1);
  // Changes the frame marker and nothing else, so the data behind it no longer fits what the frame
  // announces.
  std::vector<BYTE> progressive = jpeg;  // a frame the check leaves to the decoder, which refuses these tables
  // Starts at 2, behind the two-byte start marker, and stops one short of the end because each
  // step looks at two bytes.
  for (std::size_t at = 2; at + 1 < progressive.size(); ++at)
    if (progressive[at] == 0xFF && progressive[at + 1] == 0xC0) {
      progressive[at + 1] = 0xC2;
      // Only the first match is the frame header wanted here; going on could change picture data
      // as well.
      break;
    }
  // The cuts are chosen to fall in different parts of a file. Dropping 2 bytes takes just the JPEG
  // end marker, and dropping 100 from the 8-bit BMP takes more than one of its 64-byte rows.
  const CheckCase cases[] = {
      {"JPEG", jpeg, true},
      {"grey JPEG", encoded(platform::ImageFormat::Jpeg, 8), true},
      {"PNG", png, true},
      {"BMP", bmp, true},
      {"TIFF", tiff, true},
      {"JPEG cut in its picture", cut(jpeg, jpeg.size() / 2), false},
      {"JPEG without its end marker", cut(jpeg, jpeg.size() - 2), false},
      {"JPEG cut in its headers", cut(jpeg, 40), false},
      {"progressive JPEG frame on baseline data", progressive, false},
      {"PNG cut short", cut(png, png.size() - 20), false},
      {"BMP cut short", cut(bmp, bmp.size() - 100), false},
      {"TIFF cut short", cut(tiff, tiff.size() / 2), false},
      {"JPEG with a wrong signature", withFirstByte(jpeg, 0x00), false},
      {"PNG with a wrong signature", withFirstByte(png, 0x88), false},
      {"empty file", {}, false},
  };
  // Every case is written over the same path, whose extension names no format, so the answer can
  // rest only on the contents. The file has to be replaced whole each time, or a short case would
  // keep the tail of a longer one.
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(writeWhole("C:\\checked.img", c.file), 0u);
    EXPECT_EQ(toolkit->IsValidImageFile("C:\\checked.img") != 0, c.valid);
    ImageHandle loaded;
    // The list would otherwise show a picture that cannot be opened, or hide one that can. Each
    // side is turned into a bool first, so any error code counts as a refusal.
    EXPECT_EQ(toolkit->LoadImageFile("C:\\checked.img", &loaded.dib) == IPTK_SUCCESS, c.valid)
        << "the check agrees with loading";
  }
}

// The pages differ in depth, so the count of three also shows that pages of 24, 8 and 1 bits can
// stand in one file.
TEST_F(ToolkitTest, AMultiPageTiffTellsItsPages) {
  std::vector<platform::DibImage> pages = {testImage(40, 30, 24, 300), testImage(40, 30, 8, 300),
                                           testImage(40, 30, 1, 300)};
  std::vector<BYTE> bytes;
  ASSERT_EQ(platform::encodeTiffPages(pages, &bytes), 0u);
  ASSERT_EQ(writeWhole("C:\\pages.tif", bytes), 0u);
  IPKIMAGEFILEINFO info{};
  ASSERT_EQ(toolkit->GetImageFileInfo("C:\\pages.tif", &info), IPTK_SUCCESS);
  EXPECT_EQ(info.lPageCount, 3);
  // The information gives the file's type as a number, and a TIFF is 4.
  EXPECT_EQ(info.lFileType, 4);
  EXPECT_EQ(info.lYResolution, 300);
}

TEST_F(ToolkitTest, AThumbnailFitsItsBoxWithItsProportions) {
  const platform::DibImage big = testImage(1600, 1200, 24, 300);
  std::vector<BYTE> bytes;
  ASSERT_EQ(platform::encodeImage(platform::ImageFormat::Jpeg, big, &bytes, 90), 0u);
  ASSERT_EQ(writeWhole("C:\\big.jpg", bytes), 0u);
  ImageHandle thumbnail;
  // The tighter side sets the scale: 160 / 1600 = 0.1 against 160 / 1200 = 0.13, so the result is
  // 160 by 120 and does not fill the box's height.
  ASSERT_EQ(toolkit->LoadThumbnail("C:\\big.jpg", &thumbnail.dib, 160, 160), IPTK_SUCCESS);
  const platform::DibImage small = thumbnail.image();
  EXPECT_EQ(small.width(), 160);
  EXPECT_EQ(small.height(), 120);
  // The black square of the top-left quarter is still there.
  EXPECT_LT(channel(pixelAt(small, 10, 10), 16), 40);
  // Stands for (1200, 900) in the large image, outside the black square, so an all-black thumbnail
  // would not pass.
  EXPECT_GT(channel(pixelAt(small, 120, 90), 16), 150);
}

TEST_F(ToolkitTest, AQuarterTurnIsExactAndAnyOtherAngleKeepsTheWholeImage) {
  ImageHandle page(testPage(80, 40, 24, 100));
  ASSERT_EQ(toolkit->Rotate(&page.dib, 90, 0), IPTK_SUCCESS);
  // An image read from the handle is as it was at that moment, so it is read again after each
  // turn.
  platform::DibImage turned = page.image();
  ASSERT_EQ(turned.width(), 40);
  ASSERT_EQ(turned.height(), 80);
  // Clockwise: the top-left square now lies at the top right.
  EXPECT_EQ(pixelAt(turned, 39, 0), 0u);
  EXPECT_NE(pixelAt(turned, 0, 0), 0u);
  // Turning back and comparing with a newly made page shows that neither quarter turn changed a
  // pixel.
  ASSERT_EQ(toolkit->Rotate(&page.dib, -90, 0), IPTK_SUCCESS);
  EXPECT_EQ(largestDifference(page.image(), testImage(80, 40, 24, 100)), 0);
  // At this angle the box grows to hold all four corners, and the limits below leave room for
  // rounding.
  ASSERT_EQ(toolkit->Rotate(&page.dib, 30, 0), IPTK_SUCCESS);
  turned = page.image();
  EXPECT_GE(turned.width(), 88);   // 80 cos 30 + 40 sin 30 = 89
  EXPECT_GE(turned.height(), 73);  // 80 sin 30 + 40 cos 30 = 75
  // A turn whose box would pass the image bound is refused before it is made.
  ImageHandle small(testPage(80, 40, 24, 100));
  void* before = small.dib;
  // The limit is a setting outside this test, so the old value is kept to be put back.
  const std::size_t saved = platform::ImageByteLimit();
  platform::setImageByteLimit(15000);  // the image's 9,600 bytes, not its turned 21,000
  // The 80 by 40 image takes 240 * 40 = 9,600 bytes. At 45 degrees its box is about 85 by 85,
  // which passes 15,000. The answer is only stored, so that the limit is restored before anything
  // is checked.
  const int answer = toolkit->Rotate(&small.dib, 45, 0);
  platform::setImageByteLimit(saved);
  EXPECT_EQ(answer, IPTK_ERROR_NO_MEMORY);
  // The same pointer as before: a refused turn neither frees nor replaces the block.
  EXPECT_EQ(small.dib, before);
}

TEST_F(ToolkitTest, ANewResolutionResamplesAndResizeScales) {
  ImageHandle page(testPage(200, 100, 24, 100));
  // The printed size stays and the pixels follow, each axis by itself: 200 * 300 / 100 = 600
  // across and 100 * 50 / 100 = 50 down.
  ASSERT_EQ(toolkit->SetResolution(&page.dib, 300, 50, 0), IPTK_SUCCESS);
  platform::DibImage image = page.image();
  EXPECT_EQ(image.width(), 600);
  EXPECT_EQ(image.height(), 50);
  EXPECT_EQ(dotsPerInch(image.header.biXPelsPerMeter), 300);
  EXPECT_EQ(dotsPerInch(image.header.biYPelsPerMeter), 50);
  // Zero is refused as an argument, and the Resize below goes on with the image the first call
  // left.
  EXPECT_EQ(toolkit->SetResolution(&page.dib, 0, 100, 0), IPTK_ERROR_ARGUMENT);
  ASSERT_EQ(toolkit->Resize(&page.dib, 64, 48, 0, 0), IPTK_SUCCESS);
  image = page.image();
  EXPECT_EQ(image.width(), 64);
  EXPECT_EQ(image.height(), 48);
  EXPECT_EQ(dotsPerInch(image.header.biXPelsPerMeter), 300);  // the pixels change, not the resolution
  EXPECT_EQ(toolkit->Resize(&page.dib, 0, 48, 0, 0), IPTK_ERROR_ARGUMENT);
  // Both sides are valid positive numbers, so this is refused for the memory it would need and not
  // as an argument. Their product does not fit in 32 bits, so the size has to be worked out in a
  // wider type.
  EXPECT_EQ(toolkit->Resize(&page.dib, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0), IPTK_ERROR_NO_MEMORY);
}

TEST_F(ToolkitTest, ACropIsCutToTheImageAndAnEmptyOneLeavesTheHandle) {
  ImageHandle page(testPage(100, 80, 24, 100));
  void* before = page.dib;
  // Left and right are both 50, so the rectangle has no width. The next one has a size but begins
  // at 200, beyond the image's 100 columns, and is empty once cut to the image.
  EXPECT_EQ(toolkit->Crop(&page.dib, 50, 50, 50, 70), IPTK_ERROR_ARGUMENT);
  EXPECT_EQ(toolkit->Crop(&page.dib, 200, 0, 300, 10), IPTK_ERROR_ARGUMENT);
  EXPECT_EQ(page.dib, before);
  // The negative corner is moved to 0, so the right and bottom edges alone give the size, 20 by
  // 15.
  ASSERT_EQ(toolkit->Crop(&page.dib, -10, -10, 20, 15), IPTK_SUCCESS);
  const platform::DibImage cut = page.image();
  EXPECT_EQ(cut.width(), 20);
  EXPECT_EQ(cut.height(), 15);
  EXPECT_EQ(pixelAt(cut, 5, 5), 0u);  // inside the black square
}

// A damaged block or a null handle: an error, the caller's handle kept.
TEST_F(ToolkitTest, ABlockThatIsNoImageIsRefusedByEveryOperation) {
  HGLOBAL damaged = GlobalAlloc(GMEM_MOVEABLE, 60);
  // Fills a block large enough for a 40-byte bitmap header, so the header can be read but every
  // field in it is nonsense. The block is movable and must be locked to get its address.
  std::memset(GlobalLock(damaged), 0xFF, 60);
  GlobalUnlock(damaged);
  // Takes over the block and frees it at the end, so the test does not free it itself.
  ImageHandle page(damaged);
  RECT rect{};
  // Starts at 4, the room in rects, so that the zero expected below shows FindPhotos wrote the
  // count although it failed.
  int count = 4;
  RECT rects[4] = {};
  float angle = 0;
  // All the calls share one handle, so a single operation that freed or replaced the block would
  // show in the comparison after the loop.
  const int answers[] = {toolkit->SetResolution(&page.dib, 100, 100, 0),
                         toolkit->Rotate(&page.dib, 90, 0),
                         toolkit->Resize(&page.dib, 10, 10, 0, 0),
                         toolkit->Crop(&page.dib, 0, 0, 5, 5),
                         toolkit->GetCropRect(page.dib, 20, &rect),
                         toolkit->FindPhotos(page.dib, &count, rects, 13, 245),
                         toolkit->Deskew(&page.dib, &angle),
                         toolkit->SetColorMode(&page.dib, 1, 128),
                         toolkit->Threshold(&page.dib, 128),
                         toolkit->AdjustBrightness(&page.dib, 10),
                         toolkit->AdjustContrast(&page.dib, 10),
                         toolkit->AdjustGamma(&page.dib, 1.5f),
                         toolkit->Sharpen(&page.dib, 10),
                         toolkit->Invert(&page.dib),
                         toolkit->SaveImageFile(page.dib, "C:\\d.png", 0, 125)};
  for (int answer : answers) EXPECT_EQ(answer, IPTK_ERROR_BAD_IMAGE);
  EXPECT_EQ(page.dib, damaged);
  EXPECT_EQ(count, 0);
  // A pointer to a null handle, a null pointer and a null block are all argument errors, kept
  // apart from the bad image answered above.
  void* none = nullptr;
  EXPECT_EQ(toolkit->Invert(&none), IPTK_ERROR_ARGUMENT);
  EXPECT_EQ(toolkit->Invert(nullptr), IPTK_ERROR_ARGUMENT);
  EXPECT_EQ(toolkit->GetCropRect(nullptr, 20, &rect), IPTK_ERROR_ARGUMENT);
}

TEST_F(ToolkitTest, ThresholdMakesBlackWhatIsDarkerThanTheLevel) {
  // Column x holds level x, so each of the 256 levels is tested once.
  ImageHandle ramp(greyBlock(256, 4, -1));
  ASSERT_EQ(toolkit->Threshold(&ramp.dib, 100), IPTK_SUCCESS);
  const platform::DibImage image = ramp.image();
  ASSERT_EQ(image.header.biBitCount, 1);
  for (int x = 0; x < 256; ++x) {
    SCOPED_TRACE(x);
    // The level itself counts as light: 99 turns black and 100 white.
    EXPECT_EQ(pixelAt(image, x, 2), x < 100 ? 0u : 0xFFFFFFu);
  }
}

TEST_F(ToolkitTest, ColourModesGiveTheirDepths) {
  // Pairs each mode with the depth it must give: 0 is black and white, 1 grey and 2 colour.
  const struct {
    int mode;
    int bits;
  } modes[] = {{0, 1}, {1, 8}, {2, 24}};
  for (const auto& item : modes) {
    SCOPED_TRACE(item.mode);
    ImageHandle page(testPage(40, 40, 24, 100));
    ASSERT_EQ(toolkit->SetColorMode(&page.dib, item.mode, 128), IPTK_SUCCESS);
    const platform::DibImage image = page.image();
    EXPECT_EQ(image.header.biBitCount, item.bits);
    EXPECT_EQ(pixelAt(image, 2, 2), 0u);  // the black square stays black
  }
  ImageHandle page(testPage(10, 10, 24, 100));
  // The first number past the known modes.
  EXPECT_EQ(toolkit->SetColorMode(&page.dib, 3, 128), IPTK_ERROR_ARGUMENT);
}

// Each adjustment of levels, on a grey of 100 and on a colour.
TEST_F(ToolkitTest, LevelAdjustmentsMoveTheLevelsTheirWay) {
  // The operations take different arguments, so each case wraps its call in a lambda. A lambda
  // without captures converts to this plain function pointer, which is why the toolkit is passed
  // in.
  struct Case {
    const char* what;
    int (*apply)(CIptk*, void**);
    int expected;  // the grey 100 afterwards, within 2
  };
  // Brightness adds and stops at the ends: 100 - 120 gives 0 and 100 + 255 gives 255. Contrast
  // moves a level away from or towards the middle: 100 lies 28 below 128, about 55 below at 50 and
  // 14 below at -50. Gamma 2 gives 255 * (100 / 255)^(1/2), about 160, and gamma 0.5 squares the
  // fraction, about 39.
  const Case cases[] = {
      {"brighter", [](CIptk* t, void** d) { return t->AdjustBrightness(d, 40); }, 140},
      {"darker", [](CIptk* t, void** d) { return t->AdjustBrightness(d, -120); }, 0},
      {"much brighter", [](CIptk* t, void** d) { return t->AdjustBrightness(d, 255); }, 255},
      {"more contrast", [](CIptk* t, void** d) { return t->AdjustContrast(d, 50); }, 73},
      {"less contrast", [](CIptk* t, void** d) { return t->AdjustContrast(d, -50); }, 114},
      {"gamma 2", [](CIptk* t, void** d) { return t->AdjustGamma(d, 2.0f); }, 160},
      {"gamma 0.5", [](CIptk* t, void** d) { return t->AdjustGamma(d, 0.5f); }, 39},
      {"inverted", [](CIptk* t, void** d) { return t->Invert(d); }, 155},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    ImageHandle grey(greyBlock(16, 16, 100));
    ASSERT_EQ(item.apply(toolkit.get(), &grey.dib), IPTK_SUCCESS);
    EXPECT_NEAR(channel(pixelAt(grey.image(), 8, 8), 0), item.expected, 2);
  }
  ImageHandle colour(testPage(40, 40, 24, 100));
  // Read before the call, because the adjustment changes the image behind the handle.
  const DWORD before = pixelAt(colour.image(), 30, 30);
  ASSERT_EQ(toolkit->AdjustBrightness(&colour.dib, 30), IPTK_SUCCESS);
  const DWORD after = pixelAt(colour.image(), 30, 30);
  // Each channel moves by the same 30 and stops at 255, so it cannot wrap round to dark.
  for (int shift : {0, 8, 16}) EXPECT_EQ(channel(after, shift), std::min(255, channel(before, shift) + 30));
  // Values just outside the range: 255 is accepted above and 256 is not. A gamma of 0 is refused,
  // as its reciprocal does not exist.
  EXPECT_EQ(toolkit->AdjustBrightness(&colour.dib, 256), IPTK_ERROR_ARGUMENT);
  EXPECT_EQ(toolkit->AdjustContrast(&colour.dib, -101), IPTK_ERROR_ARGUMENT);
  EXPECT_EQ(toolkit->AdjustGamma(&colour.dib, 0.0f), IPTK_ERROR_ARGUMENT);
}

// An edge between 60 and 180: sharpening overshoots on both sides, a blur
// softens it.
TEST_F(ToolkitTest, SharpeningSteepensAnEdgeAndANegativeAmountSoftensIt) {
  // Makes a new block at each call, since sharp and soft each own and change theirs.
  auto edge = [] {
    platform::DibImage image;
    makeImage(40, 10, 8, image);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 40; ++x) image.bits[static_cast<std::size_t>(y) * image.rowBytes() + x] = x < 20 ? 60 : 180;
    return makePackedDib(image);
  };
  ImageHandle sharp(edge());
  ASSERT_EQ(toolkit->Sharpen(&sharp.dib, 80), IPTK_SUCCESS);
  // Columns 19 and 20 are the last dark and the first light one. Sharpening drives them apart,
  // below 60 and above 180; the negative amount further down draws them together.
  EXPECT_LT(channel(pixelAt(sharp.image(), 19, 5), 0), 60);
  EXPECT_GT(channel(pixelAt(sharp.image(), 20, 5), 0), 180);
  ImageHandle soft(edge());
  ASSERT_EQ(toolkit->Sharpen(&soft.dib, -60), IPTK_SUCCESS);
  EXPECT_GT(channel(pixelAt(soft.image(), 19, 5), 0), 60);
  EXPECT_LT(channel(pixelAt(soft.image(), 20, 5), 0), 180);
}

}  // namespace
}  // namespace scan
