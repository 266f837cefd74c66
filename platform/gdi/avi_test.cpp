// The animation clips' reader: frames and frame time of good clips, and a
// clear refusal of damaged ones.
#include "platform/gdi/clips.h"
#include "platform/gdi/testing/AviFile.h"

#include <gtest/gtest.h>

namespace {

using platform::AviClip;
using platform::decodeAviClip;
using platform::gdi::testing::aviFile;
using platform::gdi::testing::AviShape;
using platform::gdi::testing::chunkAt;
using platform::gdi::testing::putDword;

// Frames are stored bottom row first, so the row is counted from the end: in a frame of height 3,
// yFromTop 0 reads stored row 2. One byte is taken as one pixel, so this suits 8-bit frames only,
// and x and yFromTop must lie inside the frame.
BYTE pixelAt(const platform::DibImage& frame, int x, int yFromTop) {
  return frame
      .bits[static_cast<std::size_t>(frame.height() - 1 - yFromTop) * frame.rowBytes() + static_cast<std::size_t>(x)];
}

TEST(AviClipTest, UncompressedFramesKeepTheirPixelsColoursAndFrameTime) {
  AviShape shape;
  shape.width = 5;
  shape.height = 3;
  // The rows differ, so a flipped picture shows: the top row of frame 0 starts with 0 and its
  // bottom row with 2. A width of 5 also makes the decoder step over row padding.
  shape.pixel = [](int frame, int x, int y) { return static_cast<BYTE>((frame + x + y) % 4); };
  const auto file = aviFile(shape);
  AviClip clip;
  std::string message;
  ASSERT_EQ(decodeAviClip(file.data(), file.size(), &clip, &message), ERROR_SUCCESS) << message;
  // Neither the frame time nor the frame count is set above, so both expectations rest on the
  // defaults of AviShape.
  EXPECT_EQ(clip.frameMicroseconds, 100000u);
  ASSERT_EQ(clip.frames.size(), 3u);
  for (int frame = 0; frame < 3; ++frame) {
    const auto& image = clip.frames[static_cast<std::size_t>(frame)];
    EXPECT_EQ(image.width(), 5);
    EXPECT_EQ(image.height(), 3);
    EXPECT_EQ(image.header.biBitCount, 8);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelAt(image, x, y), (frame + x + y) % 4) << frame << " " << x << "," << y;
  }
  EXPECT_EQ(clip.frames[0].colors[2].rgbBlue, 255);
  // Without the main header's frame time the stream's rate gives it.
  shape.microseconds = 0;
  // The stream's rate divided by its scale is frames per second: 8 / 1 gives 1000000 / 8 = 125000
  // microseconds.
  shape.scale = 1;
  shape.rate = 8;
  const auto bytes = aviFile(shape);
  ASSERT_EQ(decodeAviClip(bytes.data(), bytes.size(), &clip), ERROR_SUCCESS);
  EXPECT_EQ(clip.frameMicroseconds, 125000u);
}

TEST(AviClipTest, RunLengthFramesDrawOverTheFrameBeforeAndAnEmptyChunkRepeatsIt) {
  AviShape shape;
  shape.width = 4;
  shape.height = 1;
  shape.compression = BI_RLE8;
  shape.rawFrames = {
      {4, 1, 0, 1},              // four pixels of colour 1, end
      {0, 2, 2, 0, 1, 3, 0, 1},  // skip two, one pixel of colour 3, end
      {},                        // the same again
  };
  const auto bytes = aviFile(shape);
  AviClip clip;
  std::string message;
  ASSERT_EQ(decodeAviClip(bytes.data(), bytes.size(), &clip, &message), ERROR_SUCCESS) << message;
  ASSERT_EQ(clip.frames.size(), 3u);
  // Frame 1 writes only x = 2, so its other three pixels must come from frame 0. Frame 2 has no
  // data at all and must still hold a whole picture.
  const std::vector<std::vector<BYTE>> expected = {{1, 1, 1, 1}, {1, 1, 3, 1}, {1, 1, 3, 1}};
  for (std::size_t frame = 0; frame < 3; ++frame)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(pixelAt(clip.frames[frame], x, 0), expected[frame][static_cast<std::size_t>(x)]);
}

TEST(AviClipTest, DamagedOrUnplayableClipsAreRefusedWithTheirReason) {
  // `shape` changes what the file is built from, `damage` changes the finished bytes. Either may
  // be null, and a case that needs both gets them in that order.
  const struct {
    const char* what;
    std::function<void(AviShape&)> shape;
    std::function<void(std::vector<BYTE>&)> damage;
    DWORD error;
  } cases[] = {
      {"no RIFF", nullptr, [](std::vector<BYTE>& f) { f[0] = 'X'; }, ERROR_INVALID_DATA},
      {"empty", nullptr, [](std::vector<BYTE>& f) { f.clear(); }, ERROR_INVALID_DATA},
      {"cut short", nullptr, [](std::vector<BYTE>& f) { f.resize(f.size() - 7); }, ERROR_INVALID_DATA},
      {"cut inside the headers", nullptr, [](std::vector<BYTE>& f) { f.resize(60); }, ERROR_INVALID_DATA},
      {"a frame past the file", nullptr, [](std::vector<BYTE>& f) { putDword(f, chunkAt(f, "00db") + 4, 0x7FFFFFF0); },
       ERROR_INVALID_DATA},
      {"a header past its list", nullptr, [](std::vector<BYTE>& f) { putDword(f, chunkAt(f, "avih") + 4, 0xFFFFFFFF); },
       ERROR_INVALID_DATA},
      {"main header claims more frames", nullptr,
       [](std::vector<BYTE>& f) { putDword(f, chunkAt(f, "avih") + 8 + 16, 4); }, ERROR_INVALID_DATA},
      {"stream claims more frames", nullptr,
       [](std::vector<BYTE>& f) { putDword(f, chunkAt(f, "strh") + 8 + 32, 1000); }, ERROR_INVALID_DATA},
      {"no frame rate",
       [](AviShape& s) {
         // Both sources of the frame time have to go, since a zero here alone falls back to the
         // stream's rate.
         s.microseconds = 0;
         s.rate = 0;
       },
       nullptr, ERROR_INVALID_DATA},
      {"no frames", [](AviShape& s) { s.frames = 0; }, nullptr, ERROR_INVALID_DATA},
      {"a frame shorter than its size",
       [](AviShape& s) {
         s.rawFrames = {{1, 2}, {1, 2}, {1, 2}};
       },
       nullptr, ERROR_INVALID_DATA},
      {"a run-length frame without its end",
       [](AviShape& s) {
         // The run {4, 1} is complete, but the {0, 1} that ends a run-length picture does not
         // follow it.
         s.compression = BI_RLE8;
         s.rawFrames = {{4, 1}, {4, 1}, {4, 1}};
       },
       nullptr, ERROR_INVALID_DATA},
      {"format header cut", nullptr, [](std::vector<BYTE>& f) { putDword(f, chunkAt(f, "strf") + 8, 400); },
       ERROR_INVALID_DATA},
      {"frames larger than allowed",
       [](AviShape& s) {
         s.rawFrames = {{}, {}, {}};
       },
       [](std::vector<BYTE>& f) {
         // The 8 skips the chunk's id and size; 4 and 8 are then the places of biWidth and
         // biHeight in the format header. At 8 bits a frame of 60000 x 60000 would need 3.6
         // billion bytes.
         putDword(f, chunkAt(f, "strf") + 8 + 4, 60000);
         putDword(f, chunkAt(f, "strf") + 8 + 8, 60000);
       },
       ERROR_NOT_ENOUGH_MEMORY},
      {"sound", [](AviShape& s) { s.sound = true; }, nullptr, ERROR_NOT_SUPPORTED},
      {"another compression", [](AviShape& s) { s.compression = 0x47504A4D; }, nullptr, ERROR_NOT_SUPPORTED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AviShape shape;
    // The tests for null are needed because calling an empty std::function throws.
    if (c.shape) c.shape(shape);
    auto bytes = aviFile(shape);
    if (c.damage) c.damage(bytes);
    // A new clip for each case, so that the check for no frames below speaks of this decode and
    // not of an earlier one.
    AviClip clip;
    std::string message;
    EXPECT_EQ(decodeAviClip(bytes.data(), bytes.size(), &clip, &message), c.error) << message;
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(clip.frames.empty());
  }
}

}  // namespace
