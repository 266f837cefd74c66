// Image files: every format round-tripped at the depths it keeps,
// multi-page TIFF, hostile files (cut short, huge, bad headers) refused with
// a clear error, and LoadImageA on BMP files.
#include "platform/gdi/codecs.h"
#include "platform/gdi/gdi.h"

#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdio>
#include <cstring>
#include <fstream>

using platform::DibImage;
using platform::ImageFormat;
namespace codecs = platform::gdi::codecs;

namespace {

// An image of the depth with a pattern that uses its whole table.
DibImage pattern(int width, int height, int bits, bool grey = false) {
  DibImage image;
  // The 1-bit and 4-bit cases below OR their pixels into the row, so they rely on the rows
  // starting out as zeros.
  EXPECT_EQ(codecs::allocateImage(width, height, bits, &image, nullptr), ERROR_SUCCESS);
  if (bits <= 8) {
    // The table gets 2, 16 or 256 entries. In the coloured one the blue byte i * 37 wraps at 256
    // but never repeats within the table, since 37 is odd, so two different indices always show as
    // different colours. Entry 7, for example, is blue 3, green 178, red 35.
    image.colors = grey ? codecs::greyColors(bits) : std::vector<RGBQUAD>(1u << bits);
    if (!grey)
      for (std::size_t i = 0; i < image.colors.size(); ++i)
        image.colors[i] = RGBQUAD{static_cast<BYTE>(i * 37), static_cast<BYTE>(255 - i * 11), static_cast<BYTE>(i * 5), 0};
  }
  for (int y = 0; y < height; ++y) {
    BYTE* row = codecs::rowFromTop(image, y);
    for (int x = 0; x < width; ++x) {
      // At x = 3, y = 2 this is 21 + 26 = 47. At 8 bits that is index 47, at 4 bits index 15 in
      // the low half of byte 1, and at 1 bit an odd value that sets mask 0x10 of byte 0.
      const unsigned v = static_cast<unsigned>(x * 7 + y * 13);
      switch (bits) {
        case 1: if (v & 1) row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7)); break;
        // Two pixels share a byte, the even column in the high half.
        case 4: row[x >> 1] |= static_cast<BYTE>((v & 0xF) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = static_cast<BYTE>(v); break;
        case 24: row[3 * x] = static_cast<BYTE>(v); row[3 * x + 1] = static_cast<BYTE>(x * 20); row[3 * x + 2] = static_cast<BYTE>(y * 30); break;
        // Alpha starts at 128 and grows with x, so it differs from both 0 and 255 in the narrow
        // images used here and a decoder that fills in a constant is noticed.
        case 32: row[4 * x] = static_cast<BYTE>(v); row[4 * x + 1] = static_cast<BYTE>(x * 20); row[4 * x + 2] = static_cast<BYTE>(y * 30); row[4 * x + 3] = static_cast<BYTE>(128 + x); break;
      }
    }
  }
  return image;
}

// A smooth picture for the lossy format.
DibImage gradient(int width, int height) {
  DibImage image;
  codecs::allocateImage(width, height, 24, &image, nullptr);
  for (int y = 0; y < height; ++y) {
    BYTE* row = codecs::rowFromTop(image, y);
    for (int x = 0; x < width; ++x) {
      // Blue stays free of wrapping up to 64 columns and green up to 64 rows. A wrap from 252 to 0
      // would put a hard edge in the picture, which JPEG blurs.
      row[3 * x] = static_cast<BYTE>(x * 4);
      row[3 * x + 1] = static_cast<BYTE>(y * 4);
      row[3 * x + 2] = static_cast<BYTE>(128);
    }
  }
  return image;
}

// Largest difference of any channel after both are made 24-bit.
int difference(const DibImage& a, const DibImage& b) {
  EXPECT_EQ(a.width(), b.width());
  EXPECT_EQ(a.height(), b.height());
  // 999 is more than two bytes can differ by, so every caller's limit fails. Returning here also
  // keeps the loop from reading past the smaller image.
  if (a.width() != b.width() || a.height() != b.height()) return 999;
  // Converting both sides lets a palette image be compared with one that came back at another
  // depth. Alpha takes no part in the result, so callers that care about it must check it
  // themselves.
  const DibImage x = codecs::toRgb24(a), y = codecs::toRgb24(b);
  int worst = 0;
  for (int row = 0; row < a.height(); ++row) {
    const BYTE* p = codecs::rowFromTop(x, row);
    const BYTE* q = codecs::rowFromTop(y, row);
    // Stopping at three bytes per pixel leaves out the padding at the end of each row.
    for (int i = 0; i < 3 * a.width(); ++i) worst = std::max(worst, std::abs(p[i] - q[i]));
  }
  return worst;
}

std::vector<BYTE> encoded(ImageFormat format, const DibImage& image) {
  std::vector<BYTE> bytes;
  // This is EXPECT rather than ASSERT because ASSERT can only be used in functions that return
  // void. After a failure the test goes on with whatever bytes there are.
  EXPECT_EQ(platform::encodeImage(format, image, &bytes), ERROR_SUCCESS);
  return bytes;
}

TEST(ImageFiles, RoundTripKeepsPixelsAndDepth) {
  struct Case {
    const char* name;
    ImageFormat format;
    int bits;
    bool grey;
    // The depth expected back, which is not always the depth written: 1-bit and 4-bit PNG files
    // come back as 8-bit images, and a palette TIFF comes back as 24-bit colour.
    int decodedBits;
  };
  const Case cases[] = {
      {"BMP 1", ImageFormat::Bmp, 1, false, 1},     {"BMP 4", ImageFormat::Bmp, 4, false, 4},
      {"BMP 8", ImageFormat::Bmp, 8, false, 8},     {"BMP 24", ImageFormat::Bmp, 24, false, 24},
      {"BMP 32", ImageFormat::Bmp, 32, false, 32},  {"PNG 1", ImageFormat::Png, 1, false, 8},
      {"PNG 4", ImageFormat::Png, 4, false, 8},     {"PNG 8 palette", ImageFormat::Png, 8, false, 8},
      {"PNG 8 grey", ImageFormat::Png, 8, true, 8}, {"PNG 24", ImageFormat::Png, 24, false, 24},
      {"PNG 32 alpha", ImageFormat::Png, 32, false, 32}, {"TIFF 1", ImageFormat::Tiff, 1, true, 1},
      {"TIFF 8 grey", ImageFormat::Tiff, 8, true, 8}, {"TIFF 8 palette", ImageFormat::Tiff, 8, false, 24},
      {"TIFF 24", ImageFormat::Tiff, 24, false, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The odd width exercises partly filled bytes and row padding: 37 pixels take 5 bytes at 1
    // bit, padded to 8, and 111 bytes at 24 bits, padded to 112.
    const DibImage original = pattern(37, 11, c.bits, c.grey);
    const std::vector<BYTE> bytes = encoded(c.format, original);
    DibImage decoded;
    std::string message;
    ASSERT_EQ(platform::decodeImage(bytes.data(), bytes.size(), &decoded, &message), ERROR_SUCCESS) << message;
    EXPECT_EQ(decoded.header.biBitCount, c.decodedBits);
    // The pixels must match exactly even where the depth changed, since the colours are compared
    // and not the indices.
    EXPECT_EQ(difference(original, decoded), 0);
    // The difference above ignores alpha, so it is checked here on the first pixel, where the
    // pattern puts 128.
    if (c.bits == 32 && c.format != ImageFormat::Tiff) {
      EXPECT_EQ(codecs::rowFromTop(decoded, 0)[3], codecs::rowFromTop(original, 0)[3]);  // alpha kept
    }
  }
  // JPEG is lossy: a smooth picture comes back close.
  for (bool grey : {false, true}) {
    // The grey pattern wraps, for example from 252 at x = 36 to 3 at x = 37 in the top row. Such
    // edges suffer more in JPEG than the gradient does, hence the looser limit of 40 against 12.
    const DibImage original = grey ? pattern(40, 30, 8, true) : gradient(40, 30);
    std::vector<BYTE> bytes;
    ASSERT_EQ(platform::encodeImage(ImageFormat::Jpeg, original, &bytes, 95), ERROR_SUCCESS);
    DibImage decoded;
    ASSERT_EQ(platform::decodeImage(bytes.data(), bytes.size(), &decoded), ERROR_SUCCESS);
    EXPECT_EQ(decoded.header.biBitCount, grey ? 8 : 24);
    EXPECT_LT(difference(original, decoded), grey ? 40 : 12);
  }
}

TEST(ImageFiles, ColourProfilesAreKeptByTheFormatsThatCarryThem) {
  // A real profile (libpng checks what it reads and writes): RGB primaries
  // of the usual kind with a straight tone curve.
  cmsCIExyY white;
  cmsWhitePointFromTemp(&white, 6504);
  const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
  cmsToneCurve* straight = cmsBuildGamma(nullptr, 1.0);
  // One curve serves all three channels, so it is freed once below and not three times.
  cmsToneCurve* curves[3] = {straight, straight, straight};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsUInt32Number length = 0;
  // With a null buffer the call only reports the size needed; the second call fills a buffer of
  // that size.
  ASSERT_TRUE(cmsSaveProfileToMem(profile, nullptr, &length));
  std::vector<BYTE> bytes(length);
  ASSERT_TRUE(cmsSaveProfileToMem(profile, bytes.data(), &length));
  cmsCloseProfile(profile);
  cmsFreeToneCurve(straight);

  DibImage image = pattern(20, 10, 24);
  image.colorProfile = bytes;
  for (ImageFormat format : {ImageFormat::Png, ImageFormat::Jpeg, ImageFormat::Tiff}) {
    SCOPED_TRACE(static_cast<int>(format));
    DibImage back;
    const std::vector<BYTE> file = encoded(format, image);
    ASSERT_EQ(platform::decodeImage(file.data(), file.size(), &back), ERROR_SUCCESS);
    // The profile must return byte for byte, not merely as an equivalent one.
    EXPECT_EQ(back.colorProfile, bytes);
    // Without one, none comes back.
    const std::vector<BYTE> plain = encoded(format, pattern(20, 10, 24));
    // The same image object is decoded into again, still holding the profile from the step before,
    // so this also shows that decoding clears what was there.
    ASSERT_EQ(platform::decodeImage(plain.data(), plain.size(), &back), ERROR_SUCCESS);
    EXPECT_TRUE(back.colorProfile.empty());
  }
  // A profile libpng refuses is left out of the file, which is still made.
  image.colorProfile.assign(200, 7);
  DibImage back;
  const std::vector<BYTE> file = encoded(ImageFormat::Png, image);
  ASSERT_EQ(platform::decodeImage(file.data(), file.size(), &back), ERROR_SUCCESS);
  EXPECT_TRUE(back.colorProfile.empty());
}

TEST(ImageFiles, AJpegDecodesShrunkByTheDecoderWithItsFullSizeTold) {
  // Four flat quarters: dark red, green, blue, white.
  DibImage image;
  // Both sides are multiples of 8, so every reduction below gives whole numbers, down to 8 x 6,
  // and no rounding rule enters the expected sizes.
  ASSERT_EQ(codecs::allocateImage(64, 48, 24, &image, nullptr), ERROR_SUCCESS);
  const BYTE quarters[4][3] = {{0, 0, 200}, {0, 200, 0}, {200, 0, 0}, {255, 255, 255}};  // blue, green, red
  // The index picks the quarter: the pixel at (40, 30) is in the lower and the right half, so 2 +
  // 1 = 3, white.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      std::memcpy(codecs::rowFromTop(image, y) + 3 * x, quarters[(y >= 24) * 2 + (x >= 32)], 3);
  const std::vector<BYTE> file = encoded(ImageFormat::Jpeg, image);
  for (int shrink : {1, 2, 4, 8}) {
    SCOPED_TRACE(shrink);
    DibImage small;
    LONG width = 0, height = 0;
    ASSERT_EQ(platform::decodeJpegReduced(file.data(), file.size(), shrink, &small, &width, &height), ERROR_SUCCESS);
    // The size told is that of the file and stays the same for every reduction; only the decoded
    // image shrinks.
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(small.width(), 64 / shrink);
    EXPECT_EQ(small.height(), 48 / shrink);
    // The middle of each quarter keeps its colour.
    for (int q = 0; q < 4; ++q) {
      // At shrink 8 the picture is 8 x 6, so quarter 3 is sampled at x = 3 * 8 / 4 = 6, y = 3 * 6
      // / 4 = 4. Sampling away from the borders keeps out the colours that JPEG mixes where
      // quarters meet.
      const int x = (q % 2 ? 3 : 1) * small.width() / 4, y = (q / 2 ? 3 : 1) * small.height() / 4;
      const BYTE* p = codecs::rowFromTop(small, y) + 3 * x;
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], quarters[q][c], 12) << q;
    }
  }
  DibImage small;
  // Each kind of refusal has its own code: a reduction outside 1, 2, 4 and 8, a file that is not
  // JPEG, and a JPEG that is damaged.
  EXPECT_EQ(platform::decodeJpegReduced(file.data(), file.size(), 3, &small), ERROR_INVALID_PARAMETER);
  const std::vector<BYTE> png = encoded(ImageFormat::Png, image);
  EXPECT_EQ(platform::decodeJpegReduced(png.data(), png.size(), 8, &small), ERROR_NOT_SUPPORTED);
  EXPECT_EQ(platform::decodeJpegReduced(file.data(), file.size() / 2, 8, &small), ERROR_INVALID_DATA);
  // After the failure the output image must be empty rather than hold the rows decoded before the
  // data ran out.
  EXPECT_TRUE(small.bits.empty());
}

TEST(ImageFiles, MultiPageTiffReadsPageByPage) {
  // The pages differ in size and depth, so reading the wrong one, or carrying settings over from
  // the page before, cannot go unnoticed.
  const std::vector<DibImage> pages = {pattern(20, 10, 1, true), pattern(7, 3, 8, true), pattern(5, 5, 24)};
  std::vector<BYTE> bytes;
  ASSERT_EQ(platform::encodeTiffPages(pages, &bytes), ERROR_SUCCESS);
  int count = 0;
  ASSERT_EQ(platform::countImagePages(bytes.data(), bytes.size(), &count), ERROR_SUCCESS);
  EXPECT_EQ(count, 3);
  for (int page = 0; page < 3; ++page) {
    DibImage decoded;
    ASSERT_EQ(platform::decodeImage(bytes.data(), bytes.size(), &decoded, nullptr, page), ERROR_SUCCESS) << page;
    EXPECT_EQ(difference(pages[static_cast<std::size_t>(page)], decoded), 0) << page;
  }
  DibImage past;
  // Pages are numbered from 0, so 3 is the first one past the end. It has its own error code,
  // which lets a caller loop until it appears.
  EXPECT_EQ(platform::decodeImage(bytes.data(), bytes.size(), &past, nullptr, 3), ERROR_NO_MORE_ITEMS);
  const std::string path = platform::rootPath() + "/pages.tif";
  ASSERT_EQ(platform::writeTiffFile(path, pages), ERROR_SUCCESS);
  ASSERT_EQ(platform::readImageFile(path, &past, nullptr, 2), ERROR_SUCCESS);
  // Only the last page is 5 wide (the others are 20 and 7), so the width alone tells that page 2
  // was read.
  EXPECT_EQ(past.width(), 5);
}

TEST(ImageFiles, FilesCutShortAreRefused) {
  const DibImage image = pattern(64, 48, 24);
  for (ImageFormat format : {ImageFormat::Bmp, ImageFormat::Png, ImageFormat::Jpeg, ImageFormat::Tiff}) {
    const std::vector<BYTE> whole = encoded(format, image);
    // The first two lengths break off in the opening bytes; 30, for instance, lies inside the 54
    // bytes of BMP headers. The other two depend on the encoded size, so they leave much more of
    // each file in place.
    for (std::size_t keep : {std::size_t{3}, std::size_t{30}, whole.size() / 2, whole.size() * 9 / 10}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(format)) + " cut to " + std::to_string(keep));
      DibImage decoded;
      std::string message;
      EXPECT_EQ(platform::decodeImage(whole.data(), keep, &decoded, &message), ERROR_INVALID_DATA);
      // A refusal has to come with a text for the user and without a partly decoded picture.
      EXPECT_FALSE(message.empty());
      EXPECT_TRUE(decoded.bits.empty());
    }
  }
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. The term 0u - (crc & 1)
// is all ones when the low bit is set and zero otherwise, so the polynomial is applied only for a
// set bit.
std::uint32_t crc32(const BYTE* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// PNG stores its integers with the highest byte first, whatever the byte order of the machine.
void putBigEndian(BYTE* p, std::uint32_t v) {
  p[0] = static_cast<BYTE>(v >> 24);
  p[1] = static_cast<BYTE>(v >> 16);
  p[2] = static_cast<BYTE>(v >> 8);
  p[3] = static_cast<BYTE>(v);
}

TEST(ImageFiles, HugeImagesAreRefusedBeforeTheyAreAllocated) {
  struct Case {
    const char* name;
    ImageFormat format;
    // Changes the size in the headers of a small valid file and leaves its pixel data alone. The
    // lambdas below capture nothing, so they convert to this plain function pointer.
    void (*enlarge)(std::vector<BYTE>&);
  };
  const Case cases[] = {
      {"BMP", ImageFormat::Bmp,
       [](std::vector<BYTE>& b) {
         // Width and height lie at 18 and 22: 14 bytes of file header, then the 4-byte size of the
         // info header. At 24 bits, 200000 x 200000 pixels would take 120 GB.
         const std::int32_t huge = 200000;
         std::memcpy(b.data() + 18, &huge, 4);
         std::memcpy(b.data() + 22, &huge, 4);
       }},
      {"PNG", ImageFormat::Png,
       [](std::vector<BYTE>& b) {
         // After the 8-byte signature come the chunk's length and type, 4 bytes each, so the width
         // is at 16 and the height at 20.
         putBigEndian(b.data() + 16, 100000);
         putBigEndian(b.data() + 20, 100000);
         // The checksum covers the 4 type bytes and 13 data bytes from offset 12. Without a new
         // one the file would be refused as damaged, and the size check would not be what is
         // tested.
         putBigEndian(b.data() + 29, crc32(b.data() + 12, 17));
       }},
      {"JPEG", ImageFormat::Jpeg,
       [](std::vector<BYTE>& b) {
         // Looks for the baseline frame header, FF C0, after the two-byte start marker. The
         // marker, a 2-byte length and the precision byte come before the height, which is why it
         // begins at i + 5. The loop bound keeps the writes up to i + 8 inside the buffer.
         for (std::size_t i = 2; i + 9 < b.size(); ++i)
           if (b[i] == 0xFF && b[i + 1] == 0xC0) {
             b[i + 5] = 0xEA;  // 60000 rows
             b[i + 6] = 0x60;
             b[i + 7] = 0xEA;  // 60000 columns
             b[i + 8] = 0x60;
             break;
           }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> bytes = encoded(c.format, pattern(16, 16, 24));
    c.enlarge(bytes);
    DibImage decoded;
    std::string message;
    // The code must be the one for memory and not ERROR_INVALID_DATA, although the file also has
    // far too little data for the size it claims.
    EXPECT_EQ(platform::decodeImage(bytes.data(), bytes.size(), &decoded, &message), ERROR_NOT_ENOUGH_MEMORY) << message;
  }
  // The limit applies to every format, TIFF included.
  const std::vector<BYTE> tiff = encoded(ImageFormat::Tiff, pattern(100, 100, 24));
  // The limit is shared by the whole process, so it is saved here and put back below; otherwise
  // later tests would run with 10000 bytes. The check between the two is an EXPECT, so a failure
  // there does not skip the restoring.
  const std::size_t limit = platform::ImageByteLimit();
  platform::setImageByteLimit(10000);
  DibImage decoded;
  // The picture needs 100 * 100 * 3 = 30000 bytes, three times the limit. The same bytes decode
  // once the old limit is back, which shows that only the limit was in the way.
  EXPECT_EQ(platform::decodeImage(tiff.data(), tiff.size(), &decoded), ERROR_NOT_ENOUGH_MEMORY);
  platform::setImageByteLimit(limit);
  EXPECT_EQ(platform::decodeImage(tiff.data(), tiff.size(), &decoded), ERROR_SUCCESS);
}

TEST(ImageFiles, BadHeadersAreRefused) {
  const std::vector<BYTE> bmp = encoded(ImageFormat::Bmp, pattern(8, 8, 8));
  struct Case {
    const char* name;
    // Counted from the start of the file, so a field of the info header is at its own offset plus
    // 14.
    std::size_t offset;
    std::vector<BYTE> bytes;
    DWORD error;
  };
  // Each case overwrites one little-endian field of a good 8-bit file: {0, 2, 0, 0} at 46 is 512
  // colours where 8 bits allow 256, and {0xFF, 0xFF, 0, 0} at 10 puts the pixels at 65535, far
  // beyond the end of an 8 x 8 image.
  const Case cases[] = {
      {"unknown header size", 14, {99, 0, 0, 0}, ERROR_INVALID_DATA},
      {"depth 7", 28, {7, 0}, ERROR_INVALID_DATA},
      {"more colours than the depth allows", 46, {0, 2, 0, 0}, ERROR_INVALID_DATA},
      {"pixels past the end", 10, {0xFF, 0xFF, 0, 0}, ERROR_INVALID_DATA},
      {"zero width", 18, {0, 0, 0, 0}, ERROR_INVALID_DATA},
      {"embedded JPEG", 30, {BI_JPEG, 0, 0, 0}, ERROR_NOT_SUPPORTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh copy, so the damage of one does not carry into the next.
    std::vector<BYTE> bytes = bmp;
    std::memcpy(bytes.data() + c.offset, c.bytes.data(), c.bytes.size());
    DibImage decoded;
    std::string message;
    EXPECT_EQ(platform::decodeImage(bytes.data(), bytes.size(), &decoded, &message), c.error);
    EXPECT_FALSE(message.empty());
  }
  // A damaged PNG header checksum, and bytes of no known format.
  std::vector<BYTE> png = encoded(ImageFormat::Png, pattern(8, 8, 24));
  // Byte 29 is the first byte of the header chunk's checksum; the header fields themselves stay
  // correct.
  png[29] ^= 0xFF;
  DibImage decoded;
  EXPECT_EQ(platform::decodeImage(png.data(), png.size(), &decoded), ERROR_INVALID_DATA);
  const BYTE junk[] = "GIF89a this is not one of ours";
  EXPECT_EQ(platform::decodeImage(junk, sizeof(junk), &decoded), ERROR_INVALID_DATA);
  // No data at all is reported like any other unreadable file.
  EXPECT_EQ(platform::decodeImage(nullptr, 0, &decoded), ERROR_INVALID_DATA);
}

TEST(ImageFiles, RunLengthBmpDecodes) {
  // 4 x 2 at 8 bits: bottom row "run of 4 x index 1", top row "absolute
  // 2, 3, 1 (padded to even), then run of 1 x 1", then end of bitmap.
  const BYTE rle[] = {4, 1, 0, 0, 0, 3, 2, 3, 1, 0, 1, 1, 0, 0, 0, 1};
  // The run-length data begins at 70, after 14 + 40 bytes of headers and four 4-byte colours. The
  // offset in the file header below must say the same.
  std::vector<BYTE> file(14 + 40 + 4 * 4 + sizeof(rle), 0);
  BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(file.size()), 0, 0, 14 + 40 + 16};
  std::memcpy(file.data(), &fh, 14);
  // The height is positive, so the rows are stored from the bottom up and the first run, {4, 1},
  // fills the lower row.
  BITMAPINFOHEADER h{40, 4, 2, 1, 8, BI_RLE8, sizeof(rle), 0, 0, 4, 0};
  std::memcpy(file.data() + 14, &h, 40);
  const RGBQUAD colors[4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
  std::memcpy(file.data() + 54, colors, 16);
  std::memcpy(file.data() + 70, rle, sizeof(rle));
  DibImage image;
  ASSERT_EQ(platform::decodeImage(file.data(), file.size(), &image), ERROR_SUCCESS);
  const BYTE* top = codecs::rowFromTop(image, 0);
  const BYTE* bottom = codecs::rowFromTop(image, 1);
  EXPECT_EQ(bottom[3], 1);
  EXPECT_EQ(top[0], 2);
  EXPECT_EQ(top[1], 3);
  EXPECT_EQ(top[2], 1);
  EXPECT_EQ(top[3], 1);
  // Without its end mark the data is refused.
  EXPECT_EQ(platform::decodeImage(file.data(), file.size() - 2, &image), ERROR_INVALID_DATA);
}

TEST(ImageFiles, RunLengthOffsetsPastTheRowAreDropped) {
  // 2 x 1 at 8 bits: a delta of one column and a pixel there, then deltas
  // that together move far more than 2^31 columns right, a pixel, the end.
  const std::size_t deltas = 8421505;  // 255 each: past INT_MAX
  // Six bytes of opening codes, four for each delta and four for the closing pixel and end mark,
  // about 33.7 MB in all. The deltas add up to 8421505 * 255 = 2147483775 columns, 128 more than
  // an int can hold.
  std::vector<BYTE> rle(6 + 4 * deltas + 4);
  // A delta is {0, 2, right, up}. The head moves one column right and then writes one pixel of
  // index 1; the tail writes another such pixel and ends the bitmap.
  const BYTE head[] = {0, 2, 1, 0, 1, 1}, delta[] = {0, 2, 255, 0}, tail[] = {1, 1, 0, 1};
  std::memcpy(rle.data(), head, sizeof head);
  for (std::size_t k = 0; k < deltas; ++k) std::memcpy(rle.data() + 6 + 4 * k, delta, sizeof delta);
  std::memcpy(rle.data() + 6 + 4 * deltas, tail, sizeof tail);
  std::vector<BYTE> file(14 + 40 + 2 * 4, 0);
  BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(file.size() + rle.size()), 0, 0, 14 + 40 + 8};
  std::memcpy(file.data(), &fh, 14);
  BITMAPINFOHEADER h{40, 2, 1, 1, 8, BI_RLE8, static_cast<DWORD>(rle.size()), 0, 0, 2, 0};
  std::memcpy(file.data() + 14, &h, 40);
  const RGBQUAD colors[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  std::memcpy(file.data() + 54, colors, 8);
  file.insert(file.end(), rle.begin(), rle.end());
  DibImage image;
  ASSERT_EQ(platform::decodeImage(file.data(), file.size(), &image), ERROR_SUCCESS);
  const BYTE* row = codecs::rowFromTop(image, 0);
  // Column 0 was jumped over and stays 0, and column 1 holds the pixel from the head. The pixel
  // after the long move must vanish without an error and without landing in this row.
  EXPECT_EQ(row[0], 0);
  EXPECT_EQ(row[1], 1);
}

TEST(ImageFiles, LoadImageReadsBmpFilesAsDibSections) {
  std::string host;
  ASSERT_EQ(platform::toHostPath("C:\\picture.bmp", host), ERROR_SUCCESS);
  ASSERT_EQ(platform::writeImageFile(host, ImageFormat::Bmp, pattern(9, 4, 8)), ERROR_SUCCESS);
  // The name is given in capitals although the file was written in small letters, since Windows
  // paths ignore case.
  HBITMAP dib = static_cast<HBITMAP>(
      LoadImageA(nullptr, "C:\\PICTURE.BMP", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(dib, nullptr);
  DIBSECTION ds{};
  // GetObjectA fills a whole DIBSECTION only for a DIB section, so the returned size tells which
  // kind of bitmap was made.
  ASSERT_EQ(GetObjectA(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
  EXPECT_EQ(ds.dsBmih.biWidth, 9);
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  DeleteObject(dib);

  // Without LR_CREATEDIBSECTION the result is a device bitmap: 32 bits deep whatever the file
  // holds, and with no pointer to its pixels. The size asked for is twice the file's 9 x 4.
  HBITMAP ddb = static_cast<HBITMAP>(LoadImageA(nullptr, "C:\\picture.bmp", IMAGE_BITMAP, 18, 8, LR_LOADFROMFILE));
  ASSERT_NE(ddb, nullptr);
  BITMAP bm{};
  GetObjectA(ddb, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidth, 18);
  EXPECT_EQ(bm.bmBits, nullptr);
  DeleteObject(ddb);

  struct Case {
    const char* name;
    UINT type;
    UINT flags;
    DWORD error;
  };
  std::string png;
  platform::toHostPath("C:\\picture.png", png);
  // A real PNG file has to exist, so that the second case fails for its format and not because the
  // file is missing.
  platform::writeImageFile(png, ImageFormat::Png, pattern(4, 4, 24));
  // Without LR_LOADFROMFILE the name is looked up as a resource, so the third case fails although
  // a file of that name exists.
  const Case cases[] = {
      {"C:\\missing.bmp", IMAGE_BITMAP, LR_LOADFROMFILE, ERROR_FILE_NOT_FOUND},
      {"C:\\picture.png", IMAGE_BITMAP, LR_LOADFROMFILE, ERROR_INVALID_DATA},
      {"C:\\picture.bmp", IMAGE_BITMAP, 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"C:\\picture.bmp", IMAGE_ICON, LR_LOADFROMFILE, ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared first, so that an error code left by an earlier call cannot pass for the expected
    // one.
    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, c.name, c.type, 0, 0, c.flags), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST(ImageFiles, LoadImageMapsTheThreeGreysToButtonColoursWhenAsked) {
  DibImage image;
  ASSERT_EQ(codecs::allocateImage(4, 1, 8, &image, nullptr), ERROR_SUCCESS);
  image.colors = {RGBQUAD{128, 128, 128, 0}, RGBQUAD{192, 192, 192, 0}, RGBQUAD{223, 223, 223, 0},
                  RGBQUAD{192, 192, 191, 0}};
  BYTE* row = codecs::rowFromTop(image, 0);
  // Pixel x uses table entry x, so each entry can be read back as one pixel. The fourth has blue
  // 192, green 192 and red 191, one step away from a grey that is mapped.
  for (int x = 0; x < 4; ++x) row[x] = static_cast<BYTE>(x);
  std::string host;
  ASSERT_EQ(platform::toHostPath("C:\\greys.bmp", host), ERROR_SUCCESS);
  ASSERT_EQ(platform::writeImageFile(host, ImageFormat::Bmp, image), ERROR_SUCCESS);

  // The run without the flag shows that the colours stay as they are unless the mapping is asked
  // for.
  for (const UINT flags : {0u, LR_LOADMAP3DCOLORS}) {
    SCOPED_TRACE(flags);
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, "C:\\greys.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION | flags));
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const bool mapped = flags != 0;
    EXPECT_EQ(GetPixel(dc, 0, 0), mapped ? GetSysColor(COLOR_BTNSHADOW) : RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(dc, 1, 0), mapped ? GetSysColor(COLOR_BTNFACE) : RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(dc, 2, 0), mapped ? GetSysColor(COLOR_3DLIGHT) : RGB(223, 223, 223));
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(191, 192, 192));  // not quite grey: kept
    // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap that
    // is still selected.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

// The picture LoadImageA stretches, as it came before it stretched at load:
// made at its own size and stretched into a bitmap of its kind.
HBITMAP stretchedAfterLoading(const DibImage& image, int width, int height, bool dibSection) {
  HBITMAP source = nullptr, target = nullptr;
  if (dibSection) {
    source = platform::dibToBitmap(image);
    DibImage blank;
    EXPECT_EQ(codecs::allocateImage(width, height, image.header.biBitCount, &blank, nullptr), ERROR_SUCCESS);
    // The target gets the same table as the source, so the stretched pixels can keep their indices
    // and storedBits can compare them.
    blank.colors = image.colors;
    target = platform::dibToBitmap(blank);
  } else {
    source = CreateBitmap(image.width(), image.height(), 1, 32, nullptr);
    const std::vector<BYTE> info = platform::bitmapInfoOf(image);
    HDC screen = CreateCompatibleDC(nullptr);
    // SetDIBits turns the file's pixels, through their table where there is one, into the 32-bit
    // pixels of the device bitmap.
    SetDIBits(screen, source, 0, static_cast<UINT>(image.height()), image.bits.data(),
              reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    DeleteDC(screen);
    target = CreateBitmap(width, height, 1, 32, nullptr);
  }
  HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
  HGDIOBJ a = SelectObject(from, source), b = SelectObject(to, target);
  // COLORONCOLOR drops or repeats whole rows and columns and never blends them, so every target
  // pixel is an exact source pixel and the results can be compared for equality.
  SetStretchBltMode(to, COLORONCOLOR);
  StretchBlt(to, 0, 0, width, height, from, 0, 0, image.width(), image.height(), SRCCOPY);
  SelectObject(from, a);
  SelectObject(to, b);
  DeleteDC(from);
  DeleteDC(to);
  // Only the source is released here; the caller owns the returned bitmap and must delete it.
  DeleteObject(source);
  return target;
}

// A bitmap's stored bits: a DIB section's as they are (indices, not
// colours), a device bitmap's as GetDIBits gives them.
std::vector<BYTE> storedBits(HBITMAP bitmap) {
  DIBSECTION ds{};
  if (GetObjectA(bitmap, sizeof(ds), &ds) == static_cast<int>(sizeof(ds)) && ds.dsBm.bmBits) {
    const BYTE* bits = static_cast<const BYTE*>(ds.dsBm.bmBits);
    // Whole rows are copied, padding included, so two bitmaps compare equal only if their padding
    // matches as well.
    return std::vector<BYTE>(bits, bits + static_cast<std::size_t>(ds.dsBm.bmWidthBytes) * ds.dsBm.bmHeight);
  }
  BITMAP bm{};
  GetObjectA(bitmap, sizeof(bm), &bm);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), bm.bmWidth, bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // At 32 bits a row is a multiple of four bytes by itself, so no padding needs to be counted.
  std::vector<BYTE> bits(static_cast<std::size_t>(bm.bmWidth) * 4 * bm.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), bits.data(), &info, DIB_RGB_COLORS),
            bm.bmHeight);
  DeleteDC(dc);
  return bits;
}

TEST(ImageFiles, APictureLoadedAtAnotherSizeIsTheOneStretchedAfterLoadingAtItsOwn) {
  DibImage repeated = pattern(7, 5, 8);
  // Both entries are really used: the pattern gives 7 at (1, 0) and 20 at (1, 1). As indices are
  // compared, it shows which of the two equal colours a pixel was given.
  repeated.colors[20] = repeated.colors[7];  // a table that repeats a colour its pixels use
  DibImage shortTable = pattern(7, 5, 8);
  // The pattern's indices go up to 6 * 7 + 4 * 13 = 94, so those from 40 on have no entry. The
  // count in the header is set to match the shortened table.
  shortTable.colors.resize(40);  // pixels past the table
  shortTable.header.biClrUsed = 40;
  struct Case {
    const char* what;
    DibImage image;
    int width, height;
  };
  const Case cases[] = {
      {"8-bit, larger", pattern(7, 5, 8), 19, 11},   {"8-bit, smaller", pattern(23, 17, 8), 9, 4},
      {"24-bit, wider", pattern(7, 5, 24), 30, 5},    {"24-bit, smaller", pattern(31, 9, 24), 10, 8},
      {"32-bit, larger", pattern(6, 6, 32), 13, 14},  {"4-bit, larger", pattern(7, 5, 4), 15, 9},
      {"8-bit, a colour repeated", repeated, 15, 9}, {"8-bit, past its table", shortTable, 15, 9},
      {"height only", pattern(8, 3, 24), 0, 7},
      // Near its own size: long runs of neighbouring columns, a few taken twice or left out.
      {"24-bit, a little larger", pattern(40, 30, 24), 43, 33}, {"8-bit, a little smaller", pattern(40, 30, 8), 37, 28},
  };
  std::string host;
  ASSERT_EQ(platform::toHostPath("C:\\stretch.bmp", host), ERROR_SUCCESS);
  for (const Case& c : cases) {
    for (const bool dibSection : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (dibSection ? ", DIB section" : ", device bitmap"));
      ASSERT_EQ(platform::writeImageFile(host, ImageFormat::Bmp, c.image), ERROR_SUCCESS);
      DibImage written;
      // The expected picture is built from the file as read back, not from the pattern, so
      // anything that writing and reading change affects both sides alike.
      ASSERT_EQ(platform::readImageFile(host, &written), ERROR_SUCCESS);
      // A width of 0 asks for the file's own width, so the "height only" case must come out 8
      // wide.
      const int width = c.width ? c.width : written.width();
      HBITMAP loaded = static_cast<HBITMAP>(LoadImageA(nullptr, "C:\\stretch.bmp", IMAGE_BITMAP, c.width, c.height,
                                                       LR_LOADFROMFILE | (dibSection ? LR_CREATEDIBSECTION : 0)));
      ASSERT_NE(loaded, nullptr);
      HBITMAP expected = stretchedAfterLoading(written, width, c.height, dibSection);
      BITMAP a{}, b{};
      GetObjectA(loaded, sizeof(a), &a);
      GetObjectA(expected, sizeof(b), &b);
      EXPECT_EQ(a.bmWidth, width);
      EXPECT_EQ(a.bmHeight, c.height);
      EXPECT_EQ(a.bmBitsPixel, b.bmBitsPixel);
      // Every stored byte must agree, which for a DIB section of 8 bits or less means the same
      // indices and not merely the same colours.
      EXPECT_EQ(storedBits(loaded), storedBits(expected));
      DeleteObject(loaded);
      DeleteObject(expected);
    }
  }
}

TEST(ImageFiles, AFileIsWrittenWholeOrNotAtAll) {
  const std::string missing = platform::rootPath() + "/no/such/folder/x.png";
  EXPECT_NE(platform::writeImageFile(missing, ImageFormat::Png, pattern(4, 4, 24)), ERROR_SUCCESS);
  DibImage bad = pattern(4, 4, 24);
  // A 4 x 4 image at 24 bits needs 48 bytes of pixels. With only 3 the encoder has to refuse
  // before anything is written.
  bad.bits.resize(3);
  const std::string path = platform::rootPath() + "/bad.png";
  EXPECT_EQ(platform::writeImageFile(path, ImageFormat::Png, bad), ERROR_INVALID_PARAMETER);
  // No file may be left behind, not even an empty one; the read below confirms it through its
  // error code.
  EXPECT_FALSE(std::ifstream(path).good());
  EXPECT_EQ(platform::readImageFile(path, &bad), ERROR_FILE_NOT_FOUND);
}

}  // namespace
