// The JPEG check that answers for the decoder: what it calls sound the
// decoder reads, what it calls broken the decoder refuses.
#include "scan/toolkit/JpegStructure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scan::toolkit {
namespace {

// JPEG files are encoded in memory from a generated pattern, then altered byte by byte or segment
// by segment and handed to jpegStructure. Most tests put the same bytes through
// platform::decodeImage, so the decoder is the reference for the verdict. The segment helpers rely
// on one another: withoutSegments finds what it erases through segmentAt, which gives the file's
// size when a marker is absent. Callers must test for that before they index.
std::vector<BYTE> jpegOf(int width, int height, int bits) {
  platform::DibImage image;
  image.header.biSize = sizeof image.header;
  image.header.biWidth = width;
  image.header.biHeight = height;
  image.header.biPlanes = 1;
  image.header.biBitCount = static_cast<WORD>(bits);
  image.header.biCompression = BI_RGB;
  if (bits == 8)
    for (int i = 0; i < 256; ++i) image.colors.push_back(RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0});
  image.bits.resize(static_cast<std::size_t>(image.rowBytes()) * height);
  for (std::size_t i = 0; i < image.bits.size(); ++i) image.bits[i] = static_cast<BYTE>((i * 37) ^ (i >> 5));
  std::vector<BYTE> bytes;
  // ASSERT_EQ cannot be used in a function that returns a value, so a failed encoding is recorded
  // here and the test goes on with whatever bytes there are.
  EXPECT_EQ(platform::encodeImage(platform::ImageFormat::Jpeg, image, &bytes, 80), 0u);
  return bytes;
}

bool decodes(const std::vector<BYTE>& bytes) {
  platform::DibImage image;
  return platform::decodeImage(bytes.data(), bytes.size(), &image) == 0;
}

// Where the segment of the first `code` marker starts (its 0xFF), or the size.
std::size_t segmentAt(const std::vector<BYTE>& bytes, BYTE code) {
  std::size_t at = 2;
  // The walk stops at 0xDA because coded data, which carries no length, follows that segment. A
  // length counts its own two bytes but not the marker, hence the extra 2 in each step: a segment
  // at 2 with length 16 is followed by one at 20.
  while (at + 4 <= bytes.size() && bytes[at] == 0xFF && bytes[at + 1] != code && bytes[at + 1] != 0xDA)
    at += 2 + (bytes[at + 2] << 8 | bytes[at + 3]);
  return at + 4 <= bytes.size() && bytes[at + 1] == code ? at : bytes.size();
}

std::vector<BYTE> withSegment(std::vector<BYTE> bytes, BYTE code, const std::string& text) {
  std::vector<BYTE> segment = {0xFF, code, BYTE((text.size() + 2) >> 8), BYTE(text.size() + 2)};
  segment.insert(segment.end(), text.begin(), text.end());
  // Goes in right after the start-of-image marker, so with nested calls the outer segment comes
  // first in the file.
  bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
  return bytes;
}

std::vector<BYTE> withoutSegments(std::vector<BYTE> bytes, BYTE code) {
  // After an erase the following segment has moved down, so the search starts afresh and the size
  // is read again.
  for (std::size_t at = segmentAt(bytes, code); at < bytes.size(); at = segmentAt(bytes, code))
    bytes.erase(bytes.begin() + at, bytes.begin() + at + 2 + (bytes[at + 2] << 8 | bytes[at + 3]));
  return bytes;
}

struct SoundCase {
  const char* name;
  std::vector<BYTE> file;
};

// What cameras, scanners and the layer write are answered from the markers.
TEST(JpegStructure, OrdinaryFilesAreSound) {
  const std::vector<BYTE> colour = jpegOf(160, 120, 24);
  const SoundCase cases[] = {
      {"colour", colour},
      {"grey", jpegOf(33, 17, 8)},
      {"one pixel", jpegOf(1, 1, 24)},
      {"comment and application data", withSegment(withSegment(colour, 0xFE, "made here"), 0xE1, "Exif")},
      {"standard code tables left out", withoutSegments(colour, 0xC4)},
      {"data after the end",
       [&] {
         std::vector<BYTE> longer = colour;
         longer.insert(longer.end(), 100, 0x42);
         return longer;
       }()},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jpegStructure(c.file.data(), c.file.size()), JpegStructure::Sound);
    EXPECT_TRUE(decodes(c.file));
  }
}

TEST(JpegStructure, AFileCutAnywhereIsBroken) {
  const std::vector<BYTE> whole = jpegOf(48, 32, 24);
  // Starts at 2 because anything shorter lacks the start-of-image marker and is answered Unsure.
  for (std::size_t length = 2; length < whole.size(); ++length) {
    const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(jpegStructure(cut.data(), cut.size()), JpegStructure::Broken) << length;
    EXPECT_FALSE(decodes(cut)) << length;
  }
}

TEST(JpegStructure, AFrameLargerThanTheImageBoundIsBroken) {
  std::vector<BYTE> file = jpegOf(16, 16, 24);
  const std::size_t frame = segmentAt(file, 0xC0);
  ASSERT_LT(frame, file.size());
  // Height lies 5 bytes past the marker's 0xFF and width 7. 65000 stays under the 65500 side
  // limit, beyond which the answer would be Unsure; at 195000 bytes a row the picture needs
  // 12,675,000,000 bytes, more than 32 bits hold.
  for (const std::size_t at : {frame + 5, frame + 7}) file[at] = 0xFD, file[at + 1] = 0xE8;  // 65000 x 65000
  EXPECT_EQ(jpegStructure(file.data(), file.size()), JpegStructure::Broken);
  EXPECT_FALSE(decodes(file));
}

// Coding the check does not follow is left to the decoder.
TEST(JpegStructure, ProgressiveOrArithmeticCodingIsForTheDecoder) {
  for (const BYTE code : {BYTE{0xC2}, BYTE{0xC9}}) {
    std::vector<BYTE> file = jpegOf(16, 16, 24);
    const std::size_t frame = segmentAt(file, 0xC0);
    ASSERT_LT(frame, file.size());
    file[frame + 1] = code;
    EXPECT_EQ(jpegStructure(file.data(), file.size()), JpegStructure::Unsure) << int{code};
  }
}

// Every byte of a file changed in turn: whenever the check answers, the
// decoder gives the same answer.
TEST(JpegStructure, DamageAnywhereIsJudgedAsTheDecoderJudgesIt) {
  for (const int bits : {24, 8}) {
    const std::vector<BYTE> whole = withSegment(jpegOf(40, 24, bits), 0xFE, "note");
    int answered = 0;
    for (std::size_t at = 0; at < whole.size(); ++at) {
      for (const int change : {0x00, 0xFF, whole[at] ^ 0x01, whole[at] ^ 0x80, whole[at] ^ 0x10}) {
        std::vector<BYTE> damaged = whole;
        damaged[at] = static_cast<BYTE>(change);
        const JpegStructure structure = jpegStructure(damaged.data(), damaged.size());
        if (structure == JpegStructure::Unsure) continue;
        ++answered;
        EXPECT_EQ(decodes(damaged), structure == JpegStructure::Sound)
            << bits << " bits, byte " << at << " set to " << change;
      }
    }
    // Five changes are tried per byte, so over three fifths must get an answer; otherwise a check
    // that always said Unsure would pass.
    EXPECT_GT(answered, static_cast<int>(whole.size()) * 3) << "most changes are answered without decoding";
  }
}

}  // namespace
}  // namespace scan::toolkit
