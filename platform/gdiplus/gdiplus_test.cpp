// GDI+: the four file formats read with their sizes, resolutions and
// colours; bitmaps from device bitmaps and DIBs; exact thumbnails; device
// bitmaps over a background; scaled, rotated and keyed drawing checked at a
// few pixels; pens, lines, rectangles, fills and clips; damaged files and
// misused pointers answered with a status.
#include "platform/gdiplus/gdiplus.h"

#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/testing/Canvas.h"
#include "platform/gdiplus/objects.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace Gdiplus;
using platform::DibImage;
using platform::ImageFormat;
using platform::gdi::testing::TestCanvas;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);
// The canvas colour in the drawing tests, different from all four quadrant colours, so a pixel a
// draw left alone can be told from one it painted. It is also the average the striped thumbnail is
// compared with.
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A 24-bit picture: red top left, green top right, blue bottom left, white
// bottom right.
DibImage quadrants(int width, int height, LONG pixelsPerMeter = 0) {
  // The height is stored positive, which makes the rows bottom-up. Callers also borrow the header
  // alone and change biBitCount, and then have to build rows of their own, since the ones made
  // here are laid out for 24 bits.
  DibImage image;
  image.header.biSize = sizeof(BITMAPINFOHEADER);
  image.header.biWidth = width;
  image.header.biHeight = height;
  image.header.biPlanes = 1;
  image.header.biBitCount = 24;
  image.header.biXPelsPerMeter = image.header.biYPelsPerMeter = pixelsPerMeter;
  // DIB rows are padded to a multiple of 4 bytes: 2 pixels at 24 bits take 6 bytes and 2 of
  // padding. Offsets therefore go through rowBytes(), never 3 * width, and the zero fill gives the
  // padding a fixed value.
  image.bits.assign(static_cast<std::size_t>(image.rowBytes()) * height, 0);
  for (int y = 0; y < height; ++y) {
    // y counts from the top of the picture, so row 0 is stored last: at height 48 it lands at
    // index 47.
    BYTE* row = image.bits.data() + static_cast<std::size_t>(image.rowBytes()) * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      // The halves are whole-number divisions, so an odd size gives its extra column or row to the
      // right and bottom: at width 3, x = 0 is left and x = 1 and 2 are right. At height 1 every
      // pixel counts as bottom.
      const bool right = x >= width / 2, bottom = y >= height / 2;
      const COLORREF c = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
      // A 24-bit DIB pixel is stored blue, green, red, the reverse of the order RGB() takes its
      // arguments in.
      row[3 * x] = GetBValue(c), row[3 * x + 1] = GetGValue(c), row[3 * x + 2] = GetRValue(c);
    }
  }
  return image;
}

std::string hostPathOf(const std::string& windowsPath) {
  std::string host;
  // An expectation rather than an assertion, because a fatal googletest assertion cannot be used
  // in a function that returns a value. After a failure the function goes on with whatever host
  // holds.
  EXPECT_EQ(platform::toHostPath(windowsPath, host), ERROR_SUCCESS);
  // The output stream in writeBytes creates a file but not its folder, so the folders have to
  // exist first. Folders already there are no error.
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  return host;
}

void writeBytes(const std::string& windowsPath, const std::vector<BYTE>& bytes) {
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the file
  // is complete when the caller opens it. Opening also empties an existing file, so a name can be
  // used again without the tail of longer earlier contents.
  std::ofstream(hostPathOf(windowsPath), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<BYTE> encoded(ImageFormat format, const DibImage& image) {
  std::vector<BYTE> bytes;
  EXPECT_EQ(platform::encodeImage(format, image, &bytes), ERROR_SUCCESS);
  return bytes;
}

// Widens char by char without a code page, so it is for ASCII text. Where char is signed, the byte
// 0xE9 would become 0xFFE9 and not U+00E9.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

bool near(COLORREF a, COLORREF b, int tolerance) {
  // GetRValue and its companions give bytes, which are promoted to int before the subtraction. The
  // difference can go below zero and abs() sees its true size. Each channel has to be within the
  // tolerance on its own.
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A bitmap's pixels read back through a device bitmap over `background`.
class Pixels {
 public:
  // The background matters to what is read back: over the default opaque white the alpha comes out
  // as 255 whatever the bitmap holds. A test that wants the bitmap's own alpha passes 0.
  Pixels(GpBitmap* bitmap, ARGB background = 0xFFFFFFFF) {
    EXPECT_EQ(GdipCreateHBITMAPFromBitmap(bitmap, &handle_, background), Ok);
    BITMAP facts{};
    GetObjectA(handle_, sizeof facts, &facts);
    width_ = facts.bmWidth;
    height_ = facts.bmHeight;
    // GetObject gives a pixel pointer because the device bitmap is a DIB section. The memory
    // belongs to handle_, so bits_ is good until the destructor deletes the bitmap.
    bits_ = static_cast<const std::uint32_t*>(facts.bmBits);
  }
  ~Pixels() { DeleteObject(handle_); }
  COLORREF at(int x, int y) const {
    // At 32 bits a row needs no padding, so the width is also the stride. The index takes the
    // first row in memory as the top row of the picture.
    const std::uint32_t p = bits_[y * width_ + x];
    // A pixel read as a number is 0xAARRGGBB, while a COLORREF is 0x00BBGGRR, so the channels are
    // taken apart and put together again. Opaque red, 0xFFFF0000, becomes 0x000000FF.
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
  }
  BYTE alphaAt(int x, int y) const { return static_cast<BYTE>(bits_[y * width_ + x] >> 24); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  HBITMAP handle_ = nullptr;
  int width_ = 0, height_ = 0;
  const std::uint32_t* bits_ = nullptr;
};

// Runs each test inside a start-up of its own and compares the number of live objects before and
// after, so a test fails if it leaves an image, pen, brush, attributes or graphics undeleted.
class GdiplusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiplusStartupInput input;
    // If this fails, googletest skips the test body but still calls TearDown. token_ is then 0,
    // and a shut-down ignores a token that is not in force.
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    // A starting count rather than zero is kept, so objects left by one failed test are not
    // charged to the tests after it.
    objectsBefore_ = internal::liveObjectCount();
  }
  void TearDown() override {
    // Derived fixtures have to delete their own objects before they call this, or they are counted
    // as left behind.
    EXPECT_EQ(internal::liveObjectCount(), objectsBefore_) << "objects left behind";
    GdiplusShutdown(token_);
  }

  // Gives back the new bitmap, which the caller disposes of, or null when the load failed. The
  // path goes through wide(), so it must be ASCII.
  GpBitmap* load(const std::string& windowsPath, Status expected = Ok) {
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromFile(wide(windowsPath).c_str(), &bitmap), expected) << windowsPath;
    return bitmap;
  }

  // Takes the picture through an encoded BMP file, which is lossless, so tests may compare exact
  // colours. All calls write the same file: a bitmap made earlier keeps its own pixels when the
  // next call overwrites it.
  GpBitmap* bitmapOf(const DibImage& image) {
    writeBytes("C:\\pics\\made.bmp", encoded(ImageFormat::Bmp, image));
    return load("C:\\pics\\made.bmp");
  }

  ULONG_PTR token_ = 0;
  std::size_t objectsBefore_ = 0;
};

// ------------------------------------------------------------ files

TEST_F(GdiplusTest, EachFormatLoadsWithItsSizeResolutionAndColours) {
  struct Case {
    ImageFormat format;
    const char* path;
    // The largest difference allowed in each channel: 0 for the formats that give back the exact
    // pixels, 12 for JPEG, whose compression is lossy.
    int tolerance;
  };
  const Case cases[] = {{ImageFormat::Bmp, "C:\\pics\\a.bmp", 0},
                        {ImageFormat::Png, "C:\\pics\\b.png", 0},
                        {ImageFormat::Jpeg, "C:\\pics\\c.jpg", 12},
                        {ImageFormat::Tiff, "C:\\pics\\d.tif", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    writeBytes(c.path, encoded(c.format, quadrants(64, 48, 11811)));  // 300 dots per inch
    // quadrants() puts no colour profile in the picture, so the form with colour management has
    // nothing to convert and must pass the same checks as the plain one.
    for (bool icm : {false, true}) {
      GpBitmap* bitmap = nullptr;
      const std::u16string path = wide(c.path);
      ASSERT_EQ(
          icm ? GdipCreateBitmapFromFileICM(path.c_str(), &bitmap) : GdipCreateBitmapFromFile(path.c_str(), &bitmap),
          Ok);
      UINT width = 0, height = 0;
      REAL xdpi = 0, ydpi = 0;
      EXPECT_EQ(GdipGetImageWidth(bitmap, &width), Ok);
      EXPECT_EQ(GdipGetImageHeight(bitmap, &height), Ok);
      EXPECT_EQ(GdipGetImageHorizontalResolution(bitmap, &xdpi), Ok);
      EXPECT_EQ(GdipGetImageVerticalResolution(bitmap, &ydpi), Ok);
      EXPECT_EQ(width, 64u);
      EXPECT_EQ(height, 48u);
      // An exact comparison. 11811 dots per metre times 0.0254 is 299.9994, so the resolution has
      // to arrive as a whole 300 for this to hold.
      EXPECT_EQ(xdpi, 300.0f);
      EXPECT_EQ(ydpi, 300.0f);
      {
        // The block ends the life of the device bitmap before the image is disposed of. The four
        // points lie well away from the colour borders at x = 32 and y = 24, where lossy
        // compression mixes neighbours.
        Pixels pixels(bitmap);
        EXPECT_TRUE(near(pixels.at(8, 8), kRed, c.tolerance));
        EXPECT_TRUE(near(pixels.at(56, 8), kGreen, c.tolerance));
        EXPECT_TRUE(near(pixels.at(8, 40), kBlue, c.tolerance));
        EXPECT_TRUE(near(pixels.at(56, 40), kWhite, c.tolerance));
      }
      EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
    }
  }
}

TEST_F(GdiplusTest, AWidePathIsTheAnsiPathTheSystemWouldOpen) {
  // A name with an e acute in the ANSI code page, and a folder name in
  // another case.
  writeBytes("C:\\Pics\\Caf\xE9.png", encoded(ImageFormat::Png, quadrants(4, 2)));
  GpBitmap* bitmap = nullptr;
  // The path is a UTF-16 literal and not wide() of the bytes above, because the accented letter
  // needs a true conversion between the code page and UTF-16.
  ASSERT_EQ(GdipCreateBitmapFromFile(u"c:\\PICS\\Caf\u00e9.png", &bitmap), Ok);
  UINT width = 0;
  EXPECT_EQ(GdipGetImageWidth(bitmap, &width), Ok);
  EXPECT_EQ(width, 4u);
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
}

TEST_F(GdiplusTest, AFileWithoutAResolutionHasTheScreensAndTheResolutionCanBeSet) {
  // quadrants() leaves the dots per metre at 0 unless told otherwise, which is how a BMP says it
  // has no resolution.
  GpBitmap* bitmap = bitmapOf(quadrants(4, 4));
  REAL dpi = 0;
  EXPECT_EQ(GdipGetImageHorizontalResolution(bitmap, &dpi), Ok);
  EXPECT_EQ(dpi, 96.0f);
  // The two values differ so that mixed-up axes would show: the vertical reading below would then
  // be 200 and not 150.
  EXPECT_EQ(GdipBitmapSetResolution(bitmap, 200, 150), Ok);
  EXPECT_EQ(GdipGetImageVerticalResolution(bitmap, &dpi), Ok);
  EXPECT_EQ(dpi, 150.0f);
  EXPECT_EQ(GdipBitmapSetResolution(bitmap, 0, 150), InvalidParameter);
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
}

TEST_F(GdiplusTest, APaletteFileKeepsItsColoursAndAnAlphaFileBlendsOverTheBackground) {
  // 8 bits with a table: index 0 a dark teal, 1 orange.
  DibImage paletted;
  // Borrows size and planes from a 24-bit picture. The depth has to be changed before rowBytes()
  // is asked, because the row length follows from it: 8 bytes for 8 pixels at 8 bits, 24 at 24
  // bits.
  paletted.header = quadrants(8, 2).header;
  paletted.header.biBitCount = 8;
  // RGBQUAD lists blue first, so {80, 60, 10} is RGB(10, 60, 80), as the check below expects.
  paletted.colors = {RGBQUAD{80, 60, 10, 0}, RGBQUAD{0, 128, 255, 0}};
  // An 8-bit DIB that states no colour count has a table of 256 entries. The added ones are black,
  // and no pixel uses them.
  paletted.colors.resize(256);
  paletted.bits.assign(static_cast<std::size_t>(paletted.rowBytes()) * 2, 0);
  paletted.bits[3] = 1;  // bottom row, fourth pixel
  GpBitmap* bitmap = bitmapOf(paletted);
  {
    Pixels pixels(bitmap);
    EXPECT_EQ(pixels.at(0, 0), RGB(10, 60, 80));
    EXPECT_EQ(pixels.at(3, 1), RGB(255, 128, 0));
  }
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);

  // 32 bits with alpha: opaque red, half green, nothing.
  DibImage alpha;
  alpha.header = quadrants(3, 1).header;
  alpha.header.biBitCount = 32;
  // Three pixels of blue, green, red, alpha, with the colour not multiplied by the alpha: the
  // second keeps green 255 at alpha 128. The third has a colour but alpha 0, so none of its 50,
  // 100, 200 may show.
  alpha.bits = {0, 0, 255, 255, 0, 255, 0, 128, 200, 100, 50, 0};
  writeBytes("C:\\pics\\alpha.png", encoded(ImageFormat::Png, alpha));
  bitmap = load("C:\\pics\\alpha.png");
  {
    Pixels overWhite(bitmap, 0xFFFFFFFF);
    EXPECT_EQ(overWhite.at(0, 0), kRed);
    // Green at alpha 128 over white: red and blue are 255 * (255 - 128) / 255 = 127, and green
    // stays 255. The tolerance of 1 leaves room for rounding.
    EXPECT_TRUE(near(overWhite.at(1, 0), RGB(127, 255, 127), 1));
    EXPECT_EQ(overWhite.at(2, 0), kWhite);
    EXPECT_EQ(overWhite.alphaAt(2, 0), 255);
    // The same bitmap over another background: the clear pixel must take the new colour, which
    // shows that the blending happens at this call and was not fixed when the file was read.
    Pixels overBlue(bitmap, MakeARGB(255, 0, 0, 255));
    EXPECT_EQ(overBlue.at(2, 0), kBlue);
  }
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
}

// A colour profile with the screen's primaries and white but a straight
// tone curve: its middle grey 128 is the screen's 188.
std::vector<BYTE> straightToneProfile() {
  cmsCIExyY white;
  // 6504 K is very nearly the white point of sRGB, so white and primaries agree with the screen
  // and the tone curve alone makes the difference: 128 / 255 = 0.502 of full light, which sRGB
  // encodes as 0.737, or 188 of 255.
  cmsWhitePointFromTemp(&white, 6504);
  const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
  cmsToneCurve* straight = cmsBuildGamma(nullptr, 1.0);
  // The three channels share one curve object, so it is freed once below, not three times.
  cmsToneCurve* curves[3] = {straight, straight, straight};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsUInt32Number length = 0;
  // With a null buffer Little CMS writes nothing and only stores the size needed. The second call
  // then fills a buffer of that size.
  cmsSaveProfileToMem(profile, nullptr, &length);
  std::vector<BYTE> bytes(length);
  cmsSaveProfileToMem(profile, bytes.data(), &length);
  cmsCloseProfile(profile);
  cmsFreeToneCurve(straight);
  return bytes;
}

TEST_F(GdiplusTest, ColourManagementTakesAProfiledFileToTheScreensColours) {
  DibImage grey = quadrants(8, 8);
  // Fills the row padding as well, which does no harm. Every pixel becomes the same grey, so the
  // point sampled later does not matter.
  std::fill(grey.bits.begin(), grey.bits.end(), BYTE{128});
  grey.colorProfile = straightToneProfile();
  // A colour table (not a grey ramp, so PNG keeps it as a palette).
  DibImage paletted = grey;
  // The copy above brought 24-bit rows and the profile along. The depth is changed first, so that
  // the new rows get the 8-bit length. All indices are 0, the one grey entry, so a picture read
  // through the wrong entry would come out red.
  paletted.header.biBitCount = 8;
  paletted.colors.assign(256, RGBQUAD{0, 0, 255, 0});
  paletted.colors[0] = RGBQUAD{128, 128, 128, 0};
  paletted.bits.assign(static_cast<std::size_t>(paletted.rowBytes()) * 8, 0);
  // A profile that is no profile: the pixels stay as stored.
  DibImage damaged = grey;
  damaged.colorProfile.assign(300, 7);
  struct Case {
    const char* path;
    ImageFormat format;
    const DibImage* image;
    // The grey level expected from the plain form and from the form with colour management. They
    // are equal for the damaged profile, which must not make the load fail.
    BYTE plain, managed;
  };
  const Case cases[] = {{"C:\\pics\\grey.png", ImageFormat::Png, &grey, 128, 188},
                        {"C:\\pics\\grey.jpg", ImageFormat::Jpeg, &grey, 128, 188},
                        {"C:\\pics\\grey.tif", ImageFormat::Tiff, &grey, 128, 188},
                        {"C:\\pics\\table.png", ImageFormat::Png, &paletted, 128, 188},
                        {"C:\\pics\\damaged.jpg", ImageFormat::Jpeg, &damaged, 128, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    writeBytes(c.path, encoded(c.format, *c.image));
    const std::u16string path = wide(c.path);
    GpBitmap* plain = nullptr;
    GpBitmap* managed = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromFile(path.c_str(), &plain), Ok);
    ASSERT_EQ(GdipCreateBitmapFromFileICM(path.c_str(), &managed), Ok);
    {
      Pixels asStored(plain), onScreen(managed);
      EXPECT_TRUE(near(asStored.at(3, 3), RGB(c.plain, c.plain, c.plain), 2));
      // The margin of 3 takes in JPEG loss and the rounding of the conversion, and is still far
      // below the 60 levels between 128 and 188. On failure the colour is printed as a COLORREF,
      // blue in the highest byte.
      EXPECT_TRUE(near(onScreen.at(3, 3), RGB(c.managed, c.managed, c.managed), 3)) << std::hex << onScreen.at(3, 3);
    }
    EXPECT_EQ(GdipDisposeImage(plain), Ok);
    EXPECT_EQ(GdipDisposeImage(managed), Ok);
  }
}

TEST_F(GdiplusTest, DamagedAndForeignFilesAnswerAStatus) {
  const std::vector<BYTE> png = encoded(ImageFormat::Png, quadrants(64, 48));
  const std::vector<BYTE> jpeg = encoded(ImageFormat::Jpeg, quadrants(64, 48));
  const std::vector<BYTE> tiff = encoded(ImageFormat::Tiff, quadrants(64, 48));
  const std::vector<BYTE> bmp = encoded(ImageFormat::Bmp, quadrants(64, 48));
  // n must not be larger than the number of bytes given, as the end of the range is begin() + n.
  auto cut = [](const std::vector<BYTE>& bytes, std::size_t n) {
    return std::vector<BYTE>(bytes.begin(), bytes.begin() + n);
  };
  // A BMP whose header claims 30000 x 30000 pixels (2.7 GB) and holds none.
  std::vector<BYTE> huge = cut(bmp, 54);
  // Below the limit of 32767 pixels a side, so the limit on bytes has to refuse it. At 4 bytes a
  // pixel the picture would take 3.6 GB.
  const LONG side = 30000;
  std::memcpy(huge.data() + 18, &side, 4);
  std::memcpy(huge.data() + 22, &side, 4);
  // A PNG whose chunks are scrambled after the signature.
  std::vector<BYTE> scrambled = png;
  // Starts at 8 to leave the PNG signature whole. The file is still recognised as a PNG, and the
  // answer must be GenericError, not UnknownImageFormat.
  for (std::size_t i = 8; i < scrambled.size(); i += 3) scrambled[i] ^= 0x5A;
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    Status expected;
  };
  // The start of the file decides which error is due: bytes that no format recognises are
  // UnknownImageFormat, while a recognised file that ends early is GenericError. 20 bytes of a PNG
  // hold the 8-byte signature and part of the first chunk. The BMP without rows must be
  // OutOfMemory, which shows that its size is checked before its rows are missed.
  const Case cases[] = {
      {"empty", {}, UnknownImageFormat},
      {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, UnknownImageFormat},
      {"png cut in its header", cut(png, 20), GenericError},
      {"png cut in its data", cut(png, png.size() / 2), GenericError},
      {"png scrambled", scrambled, GenericError},
      {"jpeg cut in its header", cut(jpeg, 30), GenericError},
      {"tiff cut in its header", cut(tiff, 10), GenericError},
      {"bmp cut in its rows", cut(bmp, bmp.size() / 2), GenericError},
      {"bmp claiming 30000 x 30000", huge, OutOfMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes("C:\\pics\\bad.img", c.bytes);
    // A value that is not null, so the check below proves that a failed call clears the output
    // rather than leaving it as it was.
    GpBitmap* bitmap = reinterpret_cast<GpBitmap*>(0x1);
    EXPECT_EQ(GdipCreateBitmapFromFile(u"C:\\pics\\bad.img", &bitmap), c.expected);
    EXPECT_EQ(bitmap, nullptr);
    // The same bytes without a file.
    EXPECT_EQ(internal::bitmapFromFileBytes(c.bytes.data(), c.bytes.size(), true, &bitmap), c.expected);
  }
  GpBitmap* bitmap = nullptr;
  // Different from the empty file above: that one exists and is refused for its contents, this one
  // cannot be opened at all.
  EXPECT_EQ(GdipCreateBitmapFromFile(u"C:\\pics\\missing.png", &bitmap), FileNotFound);
  EXPECT_EQ(GdipCreateBitmapFromFile(nullptr, &bitmap), InvalidParameter);
}

// ------------------------------------------------ bitmaps from GDI

TEST_F(GdiplusTest, ABitmapFromAnHBITMAPIsAnOpaqueCopy) {
  TestCanvas canvas(6, 4, kGreen);
  // A mark in the bottom right corner, so that a copy turned upside down or mirrored would fail,
  // which a canvas of one colour could not show.
  SetPixel(canvas.dc(), 5, 3, kBlue);
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromHBITMAP(canvas.bitmap(), nullptr, &bitmap), Ok);
  canvas.fill(kRed);  // later changes do not reach the copy
  {
    // The background is fully transparent, so an alpha of 255 read back can only come from the
    // bitmap itself.
    Pixels pixels(bitmap, 0);
    EXPECT_EQ(pixels.width(), 6);
    EXPECT_EQ(pixels.height(), 4);
    EXPECT_EQ(pixels.at(0, 0), kGreen);
    EXPECT_EQ(pixels.at(5, 3), kBlue);
    EXPECT_EQ(pixels.alphaAt(0, 0), 255);  // the section's zero alpha byte is not read
  }
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
  // A live handle of the wrong kind, not a random number: the call has to check what the handle
  // stands for.
  EXPECT_EQ(GdipCreateBitmapFromHBITMAP(reinterpret_cast<HBITMAP>(canvas.dc()), nullptr, &bitmap), InvalidParameter);
}

TEST_F(GdiplusTest, BitmapsFromDibsOfEachLayout) {
  struct Case {
    const char* name;
    int bits;
    LONG height;  // negative: top-down
  };
  const Case cases[] = {{"1 bit bottom-up", 1, 2},
                        {"8 bits top-down", 8, -2},
                        {"24 bits bottom-up", 24, 2},
                        {"24 bits top-down", 24, -2},
                        {"32 bits bottom-up", 32, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = platform::gdi::testing::dibInfo(2, c.height, c.bits);
    // The table matters to the 1-bit and 8-bit cases, where index 0 is red and 1 is blue. Rows
    // filled with 0 are therefore red already, and those cases set just the blue pixel.
    info.colors[0] = RGBQUAD{0, 0, 255, 0};  // red
    info.colors[1] = RGBQUAD{255, 0, 0, 0};  // blue
    // Rows are padded to 4 bytes: 2 pixels take 4 bytes at 1 and 8 bits, and 8 bytes at 24 and 32
    // bits.
    std::vector<BYTE> rows(dibRowBytes(2, static_cast<WORD>(c.bits)) * 2, 0);
    // The first row in memory is the top row for top-down DIBs, else the
    // bottom one: its first pixel is blue, everything else red.
    const std::size_t rowBytes = dibRowBytes(2, static_cast<WORD>(c.bits));
    for (std::size_t row = 0; row < 2; ++row) {
      for (int x = 0; x < 2; ++x) {
        const bool blue = row == 0 && x == 0;
        BYTE* p = rows.data() + row * rowBytes;
        if (c.bits == 1) {
          // In a 1-bit DIB the leftmost pixel is the highest bit of the first byte.
          if (blue) p[0] |= 0x80;
        } else if (c.bits == 8) p[x] = blue ? 1 : 0;
        else {
          // 3 or 4 bytes a pixel, with blue at offset 0 and red at offset 2. At 32 bits the fourth
          // byte stays 0, and the bitmap must still read back as opaque.
          const int step = c.bits / 8;
          p[x * step] = blue ? 255 : 0;
          p[x * step + 2] = blue ? 0 : 255;
        }
      }
    }
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromGdiDib(reinterpret_cast<BITMAPINFO*>(&info), rows.data(), &bitmap), Ok);
    {
      Pixels pixels(bitmap, 0);
      // The first row in memory is the top row when the height is negative and the bottom row
      // otherwise, so the blue pixel is expected in row 0 or row 1.
      const int blueRow = c.height < 0 ? 0 : 1;
      EXPECT_EQ(pixels.at(0, blueRow), kBlue);
      EXPECT_EQ(pixels.at(1, blueRow), kRed);
      EXPECT_EQ(pixels.at(0, 1 - blueRow), kRed);
      EXPECT_EQ(pixels.alphaAt(0, 0), 255);
    }
    EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
  }
}

TEST_F(GdiplusTest, DibHeadersThatAreNotDibsOrTooLargeAreRefusedUnread) {
  // Every call is given the address of this byte as its rows, so a case may be added here only if
  // its header has to be refused.
  BYTE oneByte = 0;  // all the "rows" there are: a refused header must not read them
  struct Case {
    const char* name;
    LONG width, height;
    WORD bits;
    DWORD compression;
    Status expected;
  };
  // The two OutOfMemory cases meet different limits. 100000 is over 32767 pixels a side, though a
  // single row is small. 30000 x 20000 keeps both sides under that, but needs 2.4 GB at 4 bytes a
  // pixel.
  const Case cases[] = {
      {"zero width", 0, 2, 24, BI_RGB, InvalidParameter},   {"zero height", 2, 0, 24, BI_RGB, InvalidParameter},
      {"12 bits", 2, 2, 12, BI_RGB, InvalidParameter},      {"run-length", 2, 2, 8, BI_RLE8, InvalidParameter},
      {"jpeg inside", 2, 2, 24, BI_JPEG, InvalidParameter}, {"100000 wide", 100000, 1, 24, BI_RGB, OutOfMemory},
      {"2 GB", 30000, 20000, 32, BI_RGB, OutOfMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = platform::gdi::testing::dibInfo(c.width, c.height, c.bits);
    info.header.biCompression = c.compression;
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromGdiDib(reinterpret_cast<BITMAPINFO*>(&info), &oneByte, &bitmap), c.expected);
    EXPECT_EQ(bitmap, nullptr);
  }
}

// ------------------------------------------------------ thumbnails

TEST_F(GdiplusTest, ThumbnailsHaveExactlyTheSizeAskedAndAverageWhatEachPixelCovers) {
  struct Case {
    int width, height, thumbWidth, thumbHeight;
  };
  // Shrunk, enlarged, and squeezed out of proportion.
  const Case cases[] = {{1600, 1200, 100, 75}, {50, 40, 100, 80}, {64, 48, 96, 10}, {3000, 2000, 96, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " to " << c.thumbWidth << "x" << c.thumbHeight);
    GpBitmap* bitmap = bitmapOf(quadrants(c.width, c.height));
    GpImage* thumbnail = nullptr;
    ASSERT_EQ(GdipGetImageThumbnail(bitmap, c.thumbWidth, c.thumbHeight, &thumbnail, nullptr, nullptr), Ok);
    UINT width = 0, height = 0;
    GdipGetImageWidth(thumbnail, &width);
    GdipGetImageHeight(thumbnail, &height);
    EXPECT_EQ(width, static_cast<UINT>(c.thumbWidth));
    EXPECT_EQ(height, static_cast<UINT>(c.thumbHeight));
    {
      Pixels pixels(static_cast<GpBitmap*>(thumbnail));
      // A quarter of the way in from each edge is the middle of a quadrant. For 100 x 75 that
      // gives columns 25 and 74 and rows 18 and 56, far enough from the borders at 50 and 37.5 for
      // the colours to be exact.
      const int qx = c.thumbWidth / 4, qy = c.thumbHeight / 4;
      EXPECT_EQ(pixels.at(qx, qy), kRed);
      EXPECT_EQ(pixels.at(c.thumbWidth - 1 - qx, qy), kGreen);
      EXPECT_EQ(pixels.at(qx, c.thumbHeight - 1 - qy), kBlue);
      EXPECT_EQ(pixels.at(c.thumbWidth - 1 - qx, c.thumbHeight - 1 - qy), kWhite);
    }
    EXPECT_EQ(GdipDisposeImage(thumbnail), Ok);
    EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
  }

  // Black and white columns one pixel wide shrunk by 4: each pixel is the
  // grey between them, not one of the columns.
  DibImage stripes = quadrants(64, 8);
  // Overwrites the quadrants, keeping their header. All rows are alike, so the bottom-up order
  // does not matter here.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x)
      for (int k = 0; k < 3; ++k)
        stripes.bits[static_cast<std::size_t>(y) * stripes.rowBytes() + 3 * x + k] = x % 2 ? 255 : 0;
  GpBitmap* bitmap = bitmapOf(stripes);
  GpImage* thumbnail = nullptr;
  ASSERT_EQ(GdipGetImageThumbnail(bitmap, 16, 2, &thumbnail, nullptr, nullptr), Ok);
  {
    Pixels pixels(static_cast<GpBitmap*>(thumbnail));
    // Each thumbnail pixel covers two black and two white columns: (0 + 255 + 0 + 255) / 4 =
    // 127.5, so 127 and 128 both pass. Picking a single source pixel would give 0 or 255.
    for (int x = 0; x < 16; ++x) EXPECT_TRUE(near(pixels.at(x, 1), kGrey, 1)) << x;
  }
  EXPECT_EQ(GdipDisposeImage(thumbnail), Ok);
  EXPECT_EQ(GdipGetImageThumbnail(bitmap, 0, 10, &thumbnail, nullptr, nullptr), InvalidParameter);
  // A side over the 32767 limit is a matter of size and answers OutOfMemory, while a side of 0 is
  // a wrong argument.
  EXPECT_EQ(GdipGetImageThumbnail(bitmap, 40000, 1, &thumbnail, nullptr, nullptr), OutOfMemory);
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
}

TEST_F(GdiplusTest, AJpegIsReadShrunkForThumbnailsAndWholeWhenItsPixelsAreNeeded) {
  writeBytes("C:\\pics\\photo.jpg", encoded(ImageFormat::Jpeg, quadrants(800, 600, 11811)));
  GpBitmap* bitmap = load("C:\\pics\\photo.jpg");
  ASSERT_NE(bitmap, nullptr);
  // Looks behind the caller's pointer at the object itself, so the test can see how large the
  // decoded picture is. The pointer is used until the bitmap is disposed of, across the later full
  // read, which changes this same object.
  const internal::Image* held = internal::find<internal::Image>(bitmap, internal::Kind::Image);
  UINT width = 0, height = 0;
  EXPECT_EQ(GdipGetImageWidth(bitmap, &width), Ok);
  EXPECT_EQ(GdipGetImageHeight(bitmap, &height), Ok);
  // The size reported is that of the file, although the pixels held at this moment are 100 wide.
  EXPECT_EQ(width, 800u);
  EXPECT_EQ(height, 600u);
  EXPECT_EQ(held->pixelWidth, 100);  // an eighth, as the decoder shrank it

  // Thumbnails up to that size come from it; a larger one reads the whole.
  for (UINT side : {96u, 160u}) {
    SCOPED_TRACE(side);
    GpImage* thumbnail = nullptr;
    ASSERT_EQ(GdipGetImageThumbnail(bitmap, side, side * 3 / 4, &thumbnail, nullptr, nullptr), Ok);
    // The order of the sizes matters. 96 x 72 fits in the 100 x 75 picture and must leave it as it
    // is; 160 x 120 does not fit and brings in all 800 columns. With 160 first, the check for 96
    // would no longer find the shrunk picture.
    EXPECT_EQ(held->pixelWidth, side <= 100 ? 100 : 800);
    {
      Pixels pixels(static_cast<GpBitmap*>(thumbnail));
      EXPECT_EQ(pixels.width(), static_cast<int>(side));
      // The middle of the top left quarter: (24, 18) in the 96 x 72 thumbnail and (40, 30) in the
      // 160 x 120 one.
      const int q = static_cast<int>(side) / 4, r = static_cast<int>(side * 3 / 4) / 4;
      EXPECT_TRUE(near(pixels.at(q, r), kRed, 12));
      EXPECT_TRUE(near(pixels.at(static_cast<int>(side) - 1 - q, r), kGreen, 12));
      EXPECT_TRUE(near(pixels.at(q, static_cast<int>(side * 3 / 4) - 1 - r), kBlue, 12));
    }
    EXPECT_EQ(GdipDisposeImage(thumbnail), Ok);
  }
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);

  // A device bitmap of the picture itself is the whole picture.
  bitmap = load("C:\\pics\\photo.jpg");
  {
    // The bitmap is loaded afresh, because the larger thumbnail had already made the earlier one
    // read the whole file.
    Pixels pixels(bitmap);
    EXPECT_EQ(pixels.width(), 800);
    EXPECT_EQ(pixels.height(), 600);
    EXPECT_TRUE(near(pixels.at(380, 280), kRed, 12));
    EXPECT_TRUE(near(pixels.at(420, 320), kWhite, 12));
  }
  REAL dpi = 0;
  EXPECT_EQ(GdipGetImageHorizontalResolution(bitmap, &dpi), Ok);
  // The file's 300 dots per inch stay as they are, though the picture was first held at an eighth
  // of its size.
  EXPECT_EQ(dpi, 300.0f);
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
}

// -------------------------------------------------------- graphics

class GraphicsTest : public GdiplusTest {
 protected:
  void SetUp() override {
    // The base class goes first: bitmapOf() needs a start-up in force, and the object count has to
    // be taken before the picture and the graphics are made.
    GdiplusTest::SetUp();
    // 2 x 2 quadrants.
    picture_ = bitmapOf(quadrants(2, 2));
    ASSERT_EQ(GdipCreateFromHDC(canvas_.dc(), &graphics_), Ok);
  }
  void TearDown() override {
    // The base class goes last here, as its object count has to find the graphics and the picture
    // gone.
    EXPECT_EQ(GdipDeleteGraphics(graphics_), Ok);
    EXPECT_EQ(GdipDisposeImage(picture_), Ok);
    GdiplusTest::TearDown();
  }
  // With pixel centres half-way between coordinates, a whole-number rectangle covers whole pixels,
  // which the exact edge checks depend on. A failed assertion in here ends this helper, not the
  // test that called it.
  void quality(InterpolationMode interpolation = InterpolationModeHighQualityBicubic) {
    ASSERT_EQ(GdipSetInterpolationMode(graphics_, interpolation), Ok);
    ASSERT_EQ(GdipSetPixelOffsetMode(graphics_, PixelOffsetModeHalf), Ok);
  }

  // Being a member, the canvas is made before SetUp and destroyed after TearDown, so its device
  // context is alive for as long as graphics_ draws on it.
  TestCanvas canvas_{100, 100, kGrey};
  GpBitmap* picture_ = nullptr;
  GpGraphics* graphics_ = nullptr;
};

TEST_F(GraphicsTest, AScaledDrawFillsExactlyItsDestination) {
  for (InterpolationMode mode :
       {InterpolationModeHighQualityBicubic, InterpolationModeNearestNeighbor, InterpolationModeBilinear}) {
    SCOPED_TRACE(mode);
    // The canvas is cleared for each mode; otherwise a draw that painted nothing would pass on the
    // pixels of the mode before.
    canvas_.fill(kGrey);
    quality(mode);
    ASSERT_EQ(
        GdipDrawImageRectRectI(graphics_, picture_, 10, 20, 40, 60, 0, 0, 2, 2, UnitPixel, nullptr, nullptr, nullptr),
        Ok);
    // The corners of the destination and the middle of each quarter.
    EXPECT_EQ(canvas_.at(10, 20), kRed);
    // The destination starts at (10, 20) and is 40 x 60, so its last column is 49 and its last row
    // 79. Column 50 and row 80 are the first outside.
    EXPECT_EQ(canvas_.at(49, 20), kGreen);
    EXPECT_EQ(canvas_.at(10, 79), kBlue);
    EXPECT_EQ(canvas_.at(49, 79), kWhite);
    // One source pixel covers 20 x 30 here. The centre of (14, 24) lies at (0.225, 0.15) in the
    // source, nearer to the edge than the first pixel's centre at 0.5, so smoothing has to leave
    // it pure red.
    EXPECT_EQ(canvas_.at(14, 24), kRed);
    EXPECT_EQ(canvas_.at(46, 76), kWhite);
    // Nothing outside it.
    EXPECT_EQ(canvas_.at(9, 20), kGrey);
    EXPECT_EQ(canvas_.at(50, 20), kGrey);
    EXPECT_EQ(canvas_.at(10, 19), kGrey);
    EXPECT_EQ(canvas_.at(10, 80), kGrey);
  }
}

TEST_F(GraphicsTest, APartOfTheSourceAndAMirroredDestination) {
  quality(InterpolationModeNearestNeighbor);
  // The right column only, into 10 x 10.
  ASSERT_EQ(GdipDrawImageRectRectI(graphics_, picture_, 0, 0, 10, 10, 1, 0, 1, 2, UnitPixel, nullptr, nullptr, nullptr),
            Ok);
  EXPECT_EQ(canvas_.at(0, 0), kGreen);
  EXPECT_EQ(canvas_.at(9, 9), kWhite);
  // Mirrored left to right: green on the left of (50, 0, 20, 20).
  ASSERT_EQ(
      GdipDrawImageRectRectI(graphics_, picture_, 70, 0, -20, 20, 0, 0, 2, 2, UnitPixel, nullptr, nullptr, nullptr),
      Ok);
  // A width of -20 from x = 70 covers columns 50 to 69, with the source's left side at the right
  // end. Columns 49 and 70 have to stay untouched.
  EXPECT_EQ(canvas_.at(52, 2), kGreen);
  EXPECT_EQ(canvas_.at(68, 2), kRed);
  EXPECT_EQ(canvas_.at(49, 2), kGrey);
  EXPECT_EQ(canvas_.at(70, 2), kGrey);
  // A source outside the picture draws nothing; an empty one is refused.
  EXPECT_EQ(
      GdipDrawImageRectRectI(graphics_, picture_, 0, 50, 10, 10, 5, 5, 2, 2, UnitPixel, nullptr, nullptr, nullptr), Ok);
  // The source begins at (5, 5), wholly outside the 2 x 2 picture. That is not an error: the call
  // answers Ok and paints nothing.
  EXPECT_EQ(canvas_.at(5, 55), kGrey);
  EXPECT_EQ(
      GdipDrawImageRectRectI(graphics_, picture_, 0, 50, 10, 10, 0, 0, 0, 2, UnitPixel, nullptr, nullptr, nullptr),
      InvalidParameter);
  EXPECT_EQ(GdipDrawImageRectRectI(graphics_, picture_, 0, 50, 10, 10, 0, 0, 2, 2, UnitInch, nullptr, nullptr, nullptr),
            NotImplemented);
}

TEST_F(GraphicsTest, APartDrawnOneToOneKeepsEveryPixel) {
  // A cut-out of a picture with a different colour in every pixel, copied
  // 1:1 at (7, 9), in each interpolation: no pixel is blended with another.
  TestCanvas source(8, 6);
  // Every pixel gets a colour of its own, and no channel overflows: the largest values are 210,
  // 200 and 112.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(source.dc(), x, y, RGB(x * 30, y * 40, 100 + x + y));
  GpBitmap* picture = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromHBITMAP(source.bitmap(), nullptr, &picture), Ok);
  for (InterpolationMode mode :
       {InterpolationModeHighQualityBicubic, InterpolationModeBilinear, InterpolationModeNearestNeighbor}) {
    SCOPED_TRACE(mode);
    canvas_.fill(kGrey);
    quality(mode);
    // The destination point comes first, then the source corner (2, 1) and its size, 5 x 4. Pixel
    // (7 + x, 9 + y) of the canvas must therefore equal pixel (2 + x, 1 + y) of the source.
    ASSERT_EQ(GdipDrawImagePointRectI(graphics_, picture, 7, 9, 2, 1, 5, 4, UnitPixel), Ok);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas_.at(7 + x, 9 + y), source.at(2 + x, 1 + y)) << x << "," << y;
    EXPECT_EQ(canvas_.at(6, 9), kGrey);
    // Column 12 and row 13 are the first beyond a 5 x 4 copy at (7, 9), and column 6 is the last
    // before it.
    EXPECT_EQ(canvas_.at(12, 9), kGrey);
    EXPECT_EQ(canvas_.at(7, 13), kGrey);
  }
  EXPECT_EQ(GdipDrawImagePointRect(graphics_, picture, 0, 0, 0, 0, 1, 1, UnitInch), NotImplemented);
  EXPECT_EQ(GdipDisposeImage(picture), Ok);
}

TEST_F(GraphicsTest, ARotatedDrawTurnsThePictureAboutTheMovedOrigin) {
  struct Case {
    // Degrees. 450 is a full turn and a quarter, so it must give the same picture as 90.
    REAL angle;
    COLORREF topLeft, topRight, bottomLeft, bottomRight;
  };
  // Clockwise on the screen for positive angles.
  const Case cases[] = {{0, kRed, kGreen, kBlue, kWhite},
                        {90, kBlue, kRed, kWhite, kGreen},
                        {-90, kGreen, kWhite, kRed, kBlue},
                        {180, kWhite, kBlue, kGreen, kRed},
                        {450, kBlue, kRed, kWhite, kGreen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    canvas_.fill(kGrey);
    quality();
    // Moves and turns add up on the graphics object, so without this each case would start from
    // the transform of the one before.
    ASSERT_EQ(GdipResetWorldTransform(graphics_), Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(graphics_, 50, 50, MatrixOrderPrepend), Ok);
    // The turn is prepended, so it acts before the move, and the picture turns about (50, 50). At
    // 90 degrees (x, y) becomes (-y, x): the picture's corner (-20, -20) goes to (20, -20) and
    // then to (70, 30), the top right, which is why red is expected there.
    ASSERT_EQ(GdipRotateWorldTransform(graphics_, c.angle, MatrixOrderPrepend), Ok);
    ASSERT_EQ(
        GdipDrawImageRectRectI(graphics_, picture_, -20, -20, 40, 40, 0, 0, 2, 2, UnitPixel, nullptr, nullptr, nullptr),
        Ok);
    EXPECT_EQ(canvas_.at(35, 35), c.topLeft);
    EXPECT_EQ(canvas_.at(64, 35), c.topRight);
    EXPECT_EQ(canvas_.at(35, 64), c.bottomLeft);
    EXPECT_EQ(canvas_.at(64, 64), c.bottomRight);
    // A quarter turn keeps the square on whole pixels: its edges exact.
    EXPECT_EQ(canvas_.at(30, 30), c.topLeft);
    EXPECT_EQ(canvas_.at(69, 69), c.bottomRight);
    // The 40 x 40 square centred on (50, 50) covers 30 to 69, so 29 and 70 are the first pixels
    // outside it.
    EXPECT_EQ(canvas_.at(29, 50), kGrey);
    EXPECT_EQ(canvas_.at(70, 50), kGrey);
  }

  // 45 degrees: the square stands on a corner; its centre keeps the
  // picture's middle and the old corners fall outside.
  canvas_.fill(kGrey);
  ASSERT_EQ(GdipResetWorldTransform(graphics_), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(graphics_, 50, 50, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipRotateWorldTransform(graphics_, 45, MatrixOrderPrepend), Ok);
  ASSERT_EQ(
      GdipDrawImageRectRectI(graphics_, picture_, -20, -20, 40, 40, 0, 0, 2, 2, UnitPixel, nullptr, nullptr, nullptr),
      Ok);
  // Half the diagonal is 20 * 1.414 = 28.3, so a pixel is inside while its distances across and
  // down from the centre add up to less than that. (31, 31) has 18.5 + 18.5 = 37 and is outside;
  // (50, 25) has 0.5 + 24.5 = 25 and is inside.
  EXPECT_EQ(canvas_.at(31, 31), kGrey);
  EXPECT_EQ(canvas_.at(50, 25), kRed);    // the top corner was the top left
  EXPECT_EQ(canvas_.at(75, 50), kGreen);  // the right corner the top right
  EXPECT_EQ(canvas_.at(50, 75), kWhite);
  EXPECT_EQ(canvas_.at(25, 50), kBlue);
}

TEST_F(GraphicsTest, AppendedStepsComeAfterThoseInForce) {
  // Turn, then move (appended), is the same as move, then turn (prepended).
  quality(InterpolationModeNearestNeighbor);
  ASSERT_EQ(GdipRotateWorldTransform(graphics_, 90, MatrixOrderPrepend), Ok);
  // Appended, the move comes after the turn, so (-20, -20) goes to (20, -20) and then to (70, 30).
  // Prepended, it would go to (30, 30) first and be turned to (-30, 30), off the canvas.
  ASSERT_EQ(GdipTranslateWorldTransform(graphics_, 50, 50, MatrixOrderAppend), Ok);
  ASSERT_EQ(
      GdipDrawImageRectRectI(graphics_, picture_, -20, -20, 40, 40, 0, 0, 2, 2, UnitPixel, nullptr, nullptr, nullptr),
      Ok);
  EXPECT_EQ(canvas_.at(35, 35), kBlue);
  EXPECT_EQ(canvas_.at(64, 35), kRed);
  EXPECT_EQ(GdipTranslateWorldTransform(graphics_, 1, 1, static_cast<MatrixOrder>(2)), InvalidParameter);
}

TEST_F(GraphicsTest, AColourKeyLeavesWhatIsUnderItsColour) {
  // The frame background of transparent frames: RGB(1, 2, 3) around a blue dot.
  TestCanvas source(3, 3, RGB(1, 2, 3));
  SetPixel(source.dc(), 1, 1, kBlue);
  GpBitmap* keyed = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromHBITMAP(source.bitmap(), nullptr, &keyed), Ok);
  GpImageAttributes* attributes = nullptr;
  ASSERT_EQ(GdipCreateImageAttributes(&attributes), Ok);
  const ARGB key = MakeARGB(255, 1, 2, 3);
  // Low and high are the same colour, so the range holds exactly RGB(1, 2, 3) and the blue dot is
  // not keyed.
  ASSERT_EQ(GdipSetImageAttributesColorKeys(attributes, ColorAdjustTypeDefault, TRUE, key, key), Ok);
  // Nearest sampling gives each destination pixel the colour of one source pixel, so no blend of
  // background and dot turns up at the points checked.
  quality(InterpolationModeNearestNeighbor);
  ASSERT_EQ(GdipDrawImageRectRectI(graphics_, keyed, 0, 0, 30, 30, 0, 0, 3, 3, UnitPixel, attributes, nullptr, nullptr),
            Ok);
  EXPECT_EQ(canvas_.at(2, 2), kGrey);
  // Each source pixel covers 10 x 10 here: (15, 15) shows the dot at (1, 1), and (2, 2) above
  // falls on the keyed corner.
  EXPECT_EQ(canvas_.at(15, 15), kBlue);
  // Without the key the background is drawn.
  ASSERT_EQ(GdipDrawImageRectRectI(graphics_, keyed, 50, 0, 30, 30, 0, 0, 3, 3, UnitPixel, nullptr, nullptr, nullptr),
            Ok);
  EXPECT_EQ(canvas_.at(52, 2), RGB(1, 2, 3));
  // A key turned off keys nothing.
  ASSERT_EQ(GdipSetImageAttributesColorKeys(attributes, ColorAdjustTypeBitmap, FALSE, key, key), Ok);
  // The key was set under the default type and turned off under the bitmap type, and the
  // background must be drawn again: for drawing an image the two types have to act on the same
  // key.
  ASSERT_EQ(
      GdipDrawImageRectRectI(graphics_, keyed, 0, 50, 30, 30, 0, 0, 3, 3, UnitPixel, attributes, nullptr, nullptr), Ok);
  EXPECT_EQ(canvas_.at(2, 52), RGB(1, 2, 3));
  EXPECT_EQ(GdipSetImageAttributesColorKeys(attributes, ColorAdjustTypePen, TRUE, key, key), NotImplemented);
  EXPECT_EQ(GdipDisposeImageAttributes(attributes), Ok);
  EXPECT_EQ(GdipDisposeImage(keyed), Ok);
}

TEST_F(GraphicsTest, PensDrawLinesAndRectangleOutlinesOnTheirCoordinates) {
  GpPen* thin = nullptr;
  // This local name hides the helper function wide() for the rest of the test.
  GpPen* wide = nullptr;
  ASSERT_EQ(GdipCreatePen1(MakeARGB(255, 255, 0, 0), 1, UnitWorld, &thin), Ok);
  ASSERT_EQ(GdipCreatePen1(MakeARGB(255, 0, 0, 255), 3, UnitPixel, &wide), Ok);
  // The pixel offset is left at its default, with pixel centres on whole coordinates. A line one
  // wide at y = 5 then reaches from 4.5 to 5.5, which is row 5 and no other.
  ASSERT_EQ(GdipDrawLineI(graphics_, thin, 10, 5, 90, 5), Ok);
  EXPECT_EQ(canvas_.at(50, 5), kRed);
  EXPECT_EQ(canvas_.at(50, 4), kGrey);
  EXPECT_EQ(canvas_.at(50, 6), kGrey);
  ASSERT_EQ(GdipDrawLine(graphics_, wide, 50, 10, 50, 40), Ok);
  EXPECT_EQ(canvas_.at(49, 25), kBlue);
  EXPECT_EQ(canvas_.at(50, 25), kBlue);
  EXPECT_EQ(canvas_.at(51, 25), kBlue);
  // Three wide about x = 50 reaches from 48.5 to 51.5, which is columns 49, 50 and 51. The grey
  // checks stand one column away from the line's edge.
  EXPECT_EQ(canvas_.at(47, 25), kGrey);
  EXPECT_EQ(canvas_.at(53, 25), kGrey);

  // The sides are centred on x = 10 and x = 40, y = 60 and y = 80. An outline of width 30 thus
  // touches 31 columns, unlike a fill of the same rectangle.
  ASSERT_EQ(GdipDrawRectangleI(graphics_, thin, 10, 60, 30, 20), Ok);
  EXPECT_EQ(canvas_.at(10, 70), kRed);  // left side
  EXPECT_EQ(canvas_.at(40, 70), kRed);  // right side, at x + width
  EXPECT_EQ(canvas_.at(25, 60), kRed);
  EXPECT_EQ(canvas_.at(25, 80), kRed);
  EXPECT_EQ(canvas_.at(25, 70), kGrey);  // inside
  EXPECT_EQ(canvas_.at(41, 70), kGrey);

  // A turned border: the rectangle's sides go where the transform puts them.
  canvas_.fill(kGrey);
  ASSERT_EQ(GdipTranslateWorldTransform(graphics_, 50, 50, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipRotateWorldTransform(graphics_, 90, MatrixOrderPrepend), Ok);
  // Under this transform (x, y) goes to (50 - y, 50 + x). The long sides at y = 0 and y = 10
  // become columns 50 and 40, running down from row 50 to row 80, so (45, 65) is inside and (65,
  // 50) is clear of it.
  ASSERT_EQ(GdipDrawRectangle(graphics_, thin, 0, 0, 30, 10), Ok);
  EXPECT_EQ(canvas_.at(50, 65), kRed);  // the long side now runs down from the origin
  EXPECT_EQ(canvas_.at(40, 65), kRed);
  EXPECT_EQ(canvas_.at(45, 65), kGrey);
  EXPECT_EQ(canvas_.at(65, 50), kGrey);
  EXPECT_EQ(GdipDeletePen(thin), Ok);
  EXPECT_EQ(GdipDeletePen(wide), Ok);
  EXPECT_EQ(GdipCreatePen1(0, -1, UnitWorld, &thin), InvalidParameter);
}

TEST_F(GraphicsTest, FillsCoverTheirRectangleAndBlendByAlphaInsideTheClip) {
  GpSolidFill* opaque = nullptr;
  GpSolidFill* half = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(MakeARGB(255, 0, 255, 0), &opaque), Ok);
  ASSERT_EQ(GdipCreateSolidFill(MakeARGB(128, 255, 255, 255), &half), Ok);
  ASSERT_EQ(GdipFillRectangleI(graphics_, opaque, 10, 10, 5, 5), Ok);
  EXPECT_EQ(canvas_.count(RECT{10, 10, 15, 15}, kGreen), 25);
  // The same count over a frame one pixel wider on every side shows that the fill does not spill
  // over its edges.
  EXPECT_EQ(canvas_.count(RECT{9, 9, 16, 16}, kGreen), 25);
  ASSERT_EQ(GdipFillRectangle(graphics_, half, 20, 20, 10, 10), Ok);
  // White at alpha 128 over grey 128 gives 128 + 127 * 128 / 255, which is about 192.
  EXPECT_TRUE(near(canvas_.at(25, 25), RGB(192, 192, 192), 2));

  // A clip set under a transform stays where it was set.
  ASSERT_EQ(GdipTranslateWorldTransform(graphics_, 50, 50, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipSetClipRectI(graphics_, 0, 0, 20, 20, CombineModeReplace), Ok);
  // The clip was turned into device pixels 50 to 69 when it was set. Taking the move away now must
  // not bring it back to the origin.
  ASSERT_EQ(GdipResetWorldTransform(graphics_), Ok);
  ASSERT_EQ(GdipFillRectangleI(graphics_, opaque, 0, 0, 100, 100), Ok);
  // 20 x 20 = 400 pixels let through by the clip, and the 25 of the first fill. The
  // half-transparent square is not pure green and does not count.
  EXPECT_EQ(canvas_.count(RECT{0, 0, 100, 100}, kGreen), 400 + 25);
  EXPECT_EQ(canvas_.at(50, 50), kGreen);
  EXPECT_EQ(canvas_.at(69, 69), kGreen);
  EXPECT_EQ(canvas_.at(70, 70), kGrey);
  // Intersected, then removed.
  ASSERT_EQ(GdipSetClipRect(graphics_, 0, 0, 5, 5, CombineModeIntersect), Ok);
  // The transform is identity again, so the new rectangle is 0 to 5 and has nothing in common with
  // the clip at 50 to 70. Filling through an empty clip still has to answer Ok.
  ASSERT_EQ(GdipFillRectangleI(graphics_, half, 0, 0, 100, 100), Ok);
  ASSERT_EQ(GdipResetClip(graphics_), Ok);
  EXPECT_EQ(GdipSetClipRect(graphics_, 0, 0, 5, 5, CombineModeXor), NotImplemented);
  EXPECT_EQ(GdipDeleteBrush(opaque), Ok);
  EXPECT_EQ(GdipDeleteBrush(half), Ok);
}

TEST_F(GraphicsTest, ModesAreCheckedAndKept) {
  InterpolationMode interpolation;
  PixelOffsetMode offset;
  EXPECT_EQ(GdipGetInterpolationMode(graphics_, &interpolation), Ok);
  // The starting mode of a new graphics object. It can be seen here because the fixture's SetUp
  // sets no mode and this test does not call quality().
  EXPECT_EQ(interpolation, InterpolationModeBilinear);
  EXPECT_EQ(GdipSetInterpolationMode(graphics_, InterpolationModeInvalid), InvalidParameter);
  // 7 is the last mode, so 8 is the first value past the range.
  EXPECT_EQ(GdipSetInterpolationMode(graphics_, static_cast<InterpolationMode>(8)), InvalidParameter);
  EXPECT_EQ(GdipSetInterpolationMode(graphics_, InterpolationModeHighQualityBicubic), Ok);
  EXPECT_EQ(GdipGetInterpolationMode(graphics_, &interpolation), Ok);
  EXPECT_EQ(interpolation, InterpolationModeHighQualityBicubic);
  EXPECT_EQ(GdipSetPixelOffsetMode(graphics_, PixelOffsetModeInvalid), InvalidParameter);
  EXPECT_EQ(GdipSetPixelOffsetMode(graphics_, PixelOffsetModeHalf), Ok);
  EXPECT_EQ(GdipGetPixelOffsetMode(graphics_, &offset), Ok);
  EXPECT_EQ(offset, PixelOffsetModeHalf);
}

TEST_F(GraphicsTest, WholeCoordinateCentresMoveDrawingHalfAPixel) {
  // Offset none: pixel centres on whole coordinates, so a 1-wide line at
  // y = 5 covers row 5; with half-way centres it lies between rows 4 and 5.
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(MakeARGB(255, 255, 0, 0), 2, UnitWorld, &pen), Ok);
  ASSERT_EQ(GdipSetPixelOffsetMode(graphics_, PixelOffsetModeNone), Ok);
  // Rows 4 and 6 are half covered by this line, so neither is checked; row 5 is covered whole.
  ASSERT_EQ(GdipDrawLineI(graphics_, pen, 0, 5, 100, 5), Ok);
  // Two wide, centred on the middle of row 5: rows 4.5 to 6.5.
  EXPECT_EQ(canvas_.at(50, 5), kRed);
  ASSERT_EQ(GdipSetPixelOffsetMode(graphics_, PixelOffsetModeHalf), Ok);
  // Two wide about y = 20 reaches from 19 to 21. With centres at 19.5 and 20.5 that is two whole
  // rows, so the rows on both sides can be checked to be untouched.
  ASSERT_EQ(GdipDrawLineI(graphics_, pen, 0, 20, 100, 20), Ok);
  // Rows 19 and 20 exactly.
  EXPECT_EQ(canvas_.at(50, 19), kRed);
  EXPECT_EQ(canvas_.at(50, 20), kRed);
  EXPECT_EQ(canvas_.at(50, 18), kGrey);
  EXPECT_EQ(canvas_.at(50, 21), kGrey);
  EXPECT_EQ(GdipDeletePen(pen), Ok);
}

TEST_F(GraphicsTest, DrawingOnAPrinterContextPrintsIt) {
  // The graphics draw through the context, as GDI's own drawing does: the
  // printed page holds what was drawn.
  COLORREF printed = CLR_INVALID;
  // The sink holds a reference to the local variable printed, so it is taken out again below,
  // before the test returns.
  platform::gdi::setPrintPageSink([&](const std::string&, int, int, HBITMAP page) {
    DibImage image;
    // A failed assertion leaves the lambda, not the test. printed then keeps CLR_INVALID, and the
    // comparison at the end fails as well.
    ASSERT_EQ(platform::bitmapToDib(page, &image), ERROR_SUCCESS);
    ASSERT_EQ(image.header.biBitCount, 32);
    // Finds the third row from the top in either layout: a positive height means bottom-up rows,
    // where it is the third from the end.
    const std::size_t row = image.header.biHeight > 0 ? image.height() - 1 - 2 : 2;
    // Two pixels of 4 bytes into the row, which the check for 32 bits above makes certain. The
    // point (2, 2) lies in the red quarter of the 20 x 20 picture.
    const BYTE* p = image.bits.data() + row * image.rowBytes() + 2 * 4;
    printed = RGB(p[2], p[1], p[0]);
  });
  HDC printer = CreateDCA(nullptr, "Page Printer", nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  DOCINFOA document{sizeof(DOCINFOA), "picture", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(printer, &document), 0);
  ASSERT_GT(StartPage(printer), 0);
  GpGraphics* graphics = nullptr;
  // The graphics object is made and used between StartPage and EndPage, so that its drawing
  // belongs to the page, and it is deleted while the printer context still exists.
  ASSERT_EQ(GdipCreateFromHDC(printer, &graphics), Ok);
  EXPECT_EQ(GdipDrawImageRectRectI(graphics, picture_, 0, 0, 20, 20, 0, 0, 2, 2, UnitPixel, nullptr, nullptr, nullptr),
            Ok);
  EXPECT_EQ(GdipDeleteGraphics(graphics), Ok);
  EXPECT_GT(EndPage(printer), 0);
  EXPECT_GT(EndDoc(printer), 0);
  DeleteDC(printer);
  platform::gdi::setPrintPageSink(nullptr);
  EXPECT_EQ(printed, kRed);
  EXPECT_EQ(GdipCreateFromHDC(nullptr, &graphics), InvalidParameter);
  EXPECT_EQ(GdipCreateFromHDC(reinterpret_cast<HDC>(canvas_.bitmap()), &graphics), InvalidParameter);
}

// ------------------------------------------------- start-up and misuse

TEST(GdiplusStartupTest, StartUpsNestAndCallsOutsideThemAreRefused) {
  GpPen* pen = nullptr;
  // A plain test without the fixture, so no start-up is in force at this point, provided the tests
  // run before it shut theirs down.
  EXPECT_EQ(GdipCreatePen1(0, 1, UnitWorld, &pen), GdiplusNotInitialized);
  GdiplusStartupInput input;
  ULONG_PTR first = 0, second = 0;
  input.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&first, &input, nullptr), UnsupportedGdiplusVersion);
  input.GdiplusVersion = 1;
  input.SuppressBackgroundThread = TRUE;
  // The output is where the caller gets its hooks, so suppressing the thread without giving one is
  // refused. The same input with an output succeeds below.
  EXPECT_EQ(GdiplusStartup(&first, &input, nullptr), InvalidParameter);
  GdiplusStartupOutput output{};
  ASSERT_EQ(GdiplusStartup(&first, &input, &output), Ok);
  ASSERT_NE(output.NotificationHook, nullptr);
  ULONG_PTR hookToken = 1;
  EXPECT_EQ(output.NotificationHook(&hookToken), Ok);
  output.NotificationUnhook(hookToken);
  input.SuppressBackgroundThread = FALSE;
  ASSERT_EQ(GdiplusStartup(&second, &input, nullptr), Ok);
  EXPECT_NE(first, second);

  GdiplusShutdown(first);
  GdiplusShutdown(first);  // once only: the second start-up still holds
  // Shutting the first token down twice must count once. If it counted twice, the second start-up
  // would be gone and this call would answer GdiplusNotInitialized.
  ASSERT_EQ(GdipCreatePen1(0, 1, UnitWorld, &pen), Ok);
  GdiplusShutdown(second);
  REAL width = 0;
  // The graphics pointer is null as well, so the answer shows which check comes first: the missing
  // start-up is reported before the wrong pointer.
  EXPECT_EQ(GdipSetInterpolationMode(nullptr, InterpolationModeDefault), GdiplusNotInitialized);
  (void)width;
  // Objects may still be deleted after the last shut-down.
  EXPECT_EQ(GdipDeletePen(pen), Ok);
}

TEST(GdiplusStartupTest, ThreadsStartUpAndMakeThumbnailsSideBySide) {
  // The file list's worker and the page renderer each start GDI+ around
  // their own work, at the same time, on objects of their own.
  writeBytes("C:\\pics\\shared.png", encoded(ImageFormat::Png, quadrants(120, 80)));
  const std::size_t before = internal::liveObjectCount();
  // Shared by the four threads, hence atomic. It is read after all of them have been joined.
  std::atomic<int> failures{0};
  auto work = [&failures] {
    for (int round = 0; round < 20; ++round) {
      GdiplusStartupInput input;
      ULONG_PTR token = 0;
      if (GdiplusStartup(&token, &input, nullptr) != Ok) {
        ++failures;
        // No token was given out, so this round has nothing to shut down.
        continue;
      }
      GpBitmap* bitmap = nullptr;
      GpImage* thumbnail = nullptr;
      // The chain stops at the first call that fails, so a round adds at most one failure. The
      // thumbnail is an object of its own and is disposed of separately from its bitmap.
      if (GdipCreateBitmapFromFile(u"C:\\pics\\shared.png", &bitmap) != Ok ||
          GdipGetImageThumbnail(bitmap, 12, 8, &thumbnail, nullptr, nullptr) != Ok ||
          GdipDisposeImage(thumbnail) != Ok || GdipDisposeImage(bitmap) != Ok)
        ++failures;
      // Ends this thread's start-up alone. The other threads may be in the middle of a call, and
      // their own tokens must keep the library started for them.
      GdiplusShutdown(token);
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(internal::liveObjectCount(), before);
}

TEST_F(GdiplusTest, PointersThatAreNotLiveObjectsOfTheirKindAreRefused) {
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0, 1, UnitWorld, &pen), Ok);
  GpBitmap* bitmap = bitmapOf(quadrants(2, 2));
  UINT width = 0;
  // A pen is not an image, an image not a pen.
  EXPECT_EQ(GdipGetImageWidth(reinterpret_cast<GpImage*>(pen), &width), InvalidParameter);
  // A refused delete has to leave the object alive: the bitmap is disposed of with Ok just below,
  // which would fail if this call had removed it.
  EXPECT_EQ(GdipDeletePen(reinterpret_cast<GpPen*>(bitmap)), InvalidParameter);
  EXPECT_EQ(GdipDeletePen(pen), Ok);
  EXPECT_EQ(GdipDisposeImage(bitmap), Ok);
  // Deleted: a second delete, or any use, is refused.
  EXPECT_EQ(GdipDeletePen(pen), InvalidParameter);
  EXPECT_EQ(GdipDisposeImage(bitmap), InvalidParameter);
  EXPECT_EQ(GdipGetImageWidth(bitmap, &width), InvalidParameter);
  EXPECT_EQ(GdipGetImageWidth(nullptr, &width), InvalidParameter);
  // The address of a local variable: readable memory that was never an object of the module. It
  // has to be refused for not being a known object, whatever its contents.
  int stack = 0;
  EXPECT_EQ(GdipDeleteGraphics(reinterpret_cast<GpGraphics*>(&stack)), InvalidParameter);
}

}  // namespace
