// The banding surface and the band walk: layouts for an amount of memory,
// work buffers sized from their formats, band origins in every orientation,
// the failure of scarce memory and the progress messages of a page.
#include "driver/render/Banding.h"

#include "driver/render/JobStatus.h"
#include "driver/render/PageOutput.h"
#include "platform/base/base.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace driver {
namespace {

// Exercises the band layouts, the surface set-up, the walk over the bands and the progress
// messages, plus one bounded string copy. Each device test starts from shape, which resets the
// geometry, makes the paper 100 larger than the printable area both ways, and picks resolution 300
// and SPOOL_RAW, so that enabling takes the band path. Tests then override single fields by hand.
// Those that enable a surface disable it again, which gives back the bitmap and the buffers.
void shape(DEVICE& device, LONG width, LONG height, bool landscape, DWORD halftoning = 2, DWORD printMode = 2) {
  device.geometry = PageGeometry{};
  device.geometry.cxPrintable = width;
  device.geometry.cyPrintable = height;
  device.geometry.cxPaper = width + 100;
  device.geometry.cyPaper = height + 100;
  device.wOrientTag = landscape ? kLandscapeTag : kPortraitTag;
  device.ulHalftoning = halftoning;
  device.iPrintMode = printMode;
  device.wResolution = 300;
  device.bSpoolMode = SPOOL_RAW;
}

// The expected sizes are the evened-out ones, not the largest that fit. In the one-bit landscape
// case 20 bytes a row allow 160 - 32 = 128 columns; 1000 columns then need 8 bands, and sharing
// them evenly gives 125.
TEST(BandingTest, LayoutsFollowTheMemoryAndTheFormat) {
  const struct {
    LONG width, height;
    bool landscape;
    DWORD halftoning;
    unsigned long long memory;
    LONG bandWidth, bandHeight;
    WORD cyBand, cBands;
  } cases[] = {
      // 24-bit rows of 1000 pixels take 3000 bytes: 300 rows, 4 bands of 250.
      {1000, 1000, false, 2, 900000, 1000, 250, 250, 4},
      {1000, 1000, false, 2, 3000000, 1000, 1000, 1000, 1},
      // One bit a pixel: 128 bytes a row.
      {1000, 1000, false, 4, 128 * 100, 1000, 100, 100, 10},
      // Landscape, one bit: (M / cy) * 8 - 32 columns per band.
      {1000, 800, true, 4, 800 * 20, 125, 800, 125, 8},
      // Landscape, 24 bits: (M / cy - 12) / 3 columns.
      {1000, 800, true, 2, 800 * 312, 100, 800, 100, 10},
  };
  for (const auto& each : cases) {
    DEVICE device;
    shape(device, each.width, each.height, each.landscape, each.halftoning);
    const BandLayout layout = LayoutForMemory(device, each.memory);
    ASSERT_TRUE(layout.valid);
    EXPECT_EQ(layout.width, each.bandWidth) << each.memory;
    EXPECT_EQ(layout.height, each.bandHeight) << each.memory;
    EXPECT_EQ(layout.cyBand, each.cyBand) << each.memory;
    EXPECT_EQ(layout.cBands, each.cBands) << each.memory;
  }
  DEVICE device;
  shape(device, 1000, 1000, false);
  EXPECT_FALSE(LayoutForMemory(device, 2999).valid) << "less than one line";
}

// Collects the origins up to and including the closing (-1, -1), so the expected lists check the
// end of the walk as well. EXPECT is used because the ASSERT macros need a function that returns
// void.
std::vector<std::pair<LONG, LONG>> origins(DEVICE& device) {
  std::vector<std::pair<LONG, LONG>> seen;
  POINTL origin{};
  EXPECT_TRUE(DirectStartBanding(device, nullptr, &origin));
  seen.push_back({origin.x, origin.y});
  // The limit of 20 turns a walk that never ends into a failed comparison instead of a hang.
  for (int i = 0; i < 20 && !(origin.x == -1 && origin.y == -1); ++i) {
    EXPECT_TRUE(DirectNextBand(device, nullptr, &origin));
    seen.push_back({origin.x, origin.y});
  }
  return seen;
}

TEST(BandingTest, BandOriginsWalkThePageInEveryOrientation) {
  using Origins = std::vector<std::pair<LONG, LONG>>;
  DEVICE portrait;
  shape(portrait, 500, 1000, false);
  // Band size and count are set directly; the walk is tested without a surface. Four bands of 300
  // cover 1200 on a page of 1000, so the last one sticks out past the edge.
  portrait.cyBand = 300;
  portrait.cBands = 4;
  EXPECT_EQ(origins(portrait), (Origins{{0, 0}, {0, 300}, {0, 600}, {0, 900}, {-1, -1}}));
  DEVICE landscape;
  shape(landscape, 1000, 500, true);
  landscape.cyBand = 300;
  landscape.cBands = 4;
  EXPECT_EQ(origins(landscape), (Origins{{0, 0}, {300, 0}, {600, 0}, {900, 0}, {-1, -1}}));
  landscape.devmode.tz.dmMirror = 1;
  // Mirrored, the walk starts at the far edge, 1000 - 300 = 700, and steps back by 300. The last
  // origin is held at 0 where plain subtraction would give -200.
  EXPECT_EQ(origins(landscape), (Origins{{700, 0}, {400, 0}, {100, 0}, {0, 0}, {-1, -1}}));
  landscape.wPaperSize = 274;  // banner paper is never mirrored
  EXPECT_EQ(origins(landscape), (Origins{{0, 0}, {300, 0}, {600, 0}, {900, 0}, {-1, -1}}));
}

// The 24-bit line of a one-bit band needs three bytes a pixel in every
// print mode; the buffers of the other formats keep their own sizes.
TEST(BandingTest, WorkBuffersAreSizedFromTheirFormats) {
  const struct {
    const char* what;
    bool landscape;
    DWORD halftoning, printMode;
    std::size_t result, landscapeBuffer, errorDiffusion, highRes;
  } cases[] = {
      {"24-bit portrait, normal", false, 2, 2, 12 * 250, 0, 0, 0},
      {"24-bit portrait, error diffusion", false, 1, 2, 12 * 250, 0, 300 * 96, 0},
      {"24-bit portrait, high quality", false, 1, 4, 12 * 250, 0, 300 * 192, 300 * 48},
      {"one bit, draft", false, 4, 1, 12 * 250, 0, 0, 3000},
      {"one bit, normal", false, 4, 2, 12 * 250, 0, 0, 3000},
      {"24-bit landscape", true, 2, 2, 12 * 250, 12 * 200, 0, 0},
      {"one bit landscape", true, 4, 2, 12 * 250, 12 * 200, 0, 3 * 800},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    DEVICE device;
    shape(device, 1000, 800, each.landscape, each.halftoning, each.printMode);
    // The landscape buffer is sized from the larger of paper and printable height. The 900 that
    // shape sets would make it 2700 bytes; 800 gives the 12 * 200 of the table.
    device.geometry.cyPaper = 800;
    HSURF surface = DrvEnableSurfaceImpl(device);
    ASSERT_NE(surface, nullptr) << LastSurfaceFailure();
    // Result and high-resolution buffers are checked as lower bounds, the other two exactly, so a
    // size of 0 there proves that the mode makes no such buffer.
    EXPECT_GE(device.resultBuffer.size(), each.result);
    EXPECT_EQ(device.landscapeBuffer.size(), each.landscapeBuffer);
    EXPECT_EQ(device.errorDiffusionBuffer.size(), each.errorDiffusion);
    EXPECT_GE(device.highResBuffer.size(), each.highRes);
    if (each.halftoning == 4) {
      const std::size_t pageLine = each.landscape ? 800 : 1000;
      EXPECT_GE(device.highResBuffer.size(), 3 * pageLine) << "a 24-bit line of the one-bit band fits";
      EXPECT_EQ(device.psoBand->iBitmapFormat, BMF_1BPP);
    }
    DrvDisableSurfaceImpl(device);
    EXPECT_TRUE(device.highResBuffer.empty());
    EXPECT_EQ(device.psoBand, nullptr);
  }
}

TEST(BandingTest, ScarceMemoryLeavesNoSurfaceAndSaysWhy) {
  // Exactly the amount the search holds back, which leaves a budget of 0 and fails before any
  // buffer or bitmap is made.
  platform::setRootSetting("availablememory", std::to_string(0x50000));
  DEVICE device;
  shape(device, 1000, 800, false);
  EXPECT_EQ(DrvEnableSurfaceImpl(device), nullptr);
  EXPECT_NE(LastSurfaceFailure().find("Not enough Available Physical memory for Bitmap Band"), std::string::npos)
      << LastSurfaceFailure();
  EXPECT_TRUE(device.resultBuffer.empty());
  EXPECT_EQ(device.psoBand, nullptr);
  // Just enough for a few lines: many bands, each made for real.
  platform::setRootSetting("availablememory", std::to_string(0x50000 + 3000 * 10));
  ASSERT_NE(DrvEnableSurfaceImpl(device), nullptr) << LastSurfaceFailure();
  // With 30000 bytes to spend the search stops at 28968 if every probe succeeds. That is nine
  // lines of 3000 bytes, so 800 rows need 89 bands.
  EXPECT_GT(device.cBands, 50);
  DrvDisableSurfaceImpl(device);
}

TEST(BandingTest, APageSendsTwentyProgressMessagesTheLastAtTheLastRow) {
  // A real window is needed, as the messages are read back from its queue.
  HWND window = CreateWindowExA(0, "STATIC", "Job status", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  DEVICE device;
  shape(device, 100, 1000, false);
  device.hwndJobStatus = window;
  device.wDataRecordType = 1;
  ASSERT_NE(DrvEnableSurfaceImpl(device), nullptr);
  // Enabling posts the start message but does not set the row counters, so they are set here: one
  // message every 50 rows, the first due at row 50, numbered 1.
  device.cProgressStep = 1000 / 20;
  device.iProgressNext = device.cProgressStep;
  device.iProgress = 1;
  device.iRow = 0;
  std::memset(device.psoBand->pvBits, 0xFF, device.psoBand->cjBits);
  // White bands: nothing is sent, but every row counts.
  for (WORD band = 1; band <= device.cBands; ++band) {
    device.iBand = band;
    ASSERT_TRUE(dump(device, nullptr));
  }
  EXPECT_EQ(device.iRow, 1000);
  std::vector<LPARAM> progress;
  bool started = false;
  MSG message{};
  // PeekMessageA does not wait, so the loop ends when the window's queue is empty.
  while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
    if (message.message == kJobStatusStart) started = message.lParam == 20;
    if (message.message == kJobStatusProgress) progress.push_back(message.lParam);
  }
  EXPECT_TRUE(started);
  // Must stop the test on a mismatch, since the loop below ties each message to its number.
  ASSERT_EQ(progress.size(), 20u);
  for (std::size_t i = 0; i < progress.size(); ++i) EXPECT_EQ(progress[i], static_cast<LPARAM>(i + 1));
  DrvDisableSurfaceImpl(device);
  DestroyWindow(window);
}

TEST(BandingTest, CopyWideBoundedKeepsTheCountAndZeroFills) {
  char16_t name[32];
  std::u16string longName(40, u'x');
  // The count includes the terminator: of 40 characters 31 arrive, followed by a zero.
  CopyWideBounded(name, longName.c_str(), 32);
  EXPECT_EQ(std::u16string(name), std::u16string(31, u'x'));
  // The array still holds the 31 letters of the first copy, so zeros after "abc" can only come
  // from this call.
  CopyWideBounded(name, u"abc", 32);
  EXPECT_EQ(std::u16string(name), u"abc");
  for (int i = 3; i < 32; ++i) EXPECT_EQ(name[i], 0);
}

}  // namespace
}  // namespace driver
