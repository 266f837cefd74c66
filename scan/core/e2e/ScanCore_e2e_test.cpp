// The scan core end to end: pnqtSCW loaded by name, as the task framework
// loads it, scans the simulator's glass through the client library, the
// server and the service library with its transport.
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <string>

namespace scan::testing {
namespace {

using Library = ScanCoreLibrary;

// One scan of the table: the window (inches), the resolution, the format,
// and the image's size.
struct WindowCase {
  float x, y, width, height;
  int dpi;
  int format;
  int pixelsWide, pixelsHigh;
};

const WindowCase kWindows[] = {
    {0, 0, 8.5f, 11.7f, 75, SC_COLOR_THRESHOLD, 638, 878},       {1, 1, 2, 2, 300, SC_COLOR_GRAYSCALE, 600, 600},
    {0.5f, 2.5f, 3.3f, 2.1f, 100, SC_COLOR_RGB, 330, 210},       {5, 8, 1.5f, 1, 600, SC_COLOR_RGB, 900, 600},
    {0.75f, 10, 7.5f, 0.6f, 200, SC_COLOR_GRAYSCALE, 1500, 120}, {2, 3, 1, 1, 1200, SC_COLOR_THRESHOLD, 1200, 1200},
};

// Each window of the table scanned through pnqtSCW: the DIB's size, depth
// and resolution, and its content the glass's within a tolerance.
void scanTheTable(ScanRig& rig, const WindowCase* cases, std::size_t count) {
  Library library;
  ASSERT_TRUE(library.loaded());
  Library::Core core(library);
  Library::ScanRecord scan(library);
  ASSERT_TRUE(core && scan);
  scan->SetDeviceName(rig.deviceName().c_str());
  for (std::size_t i = 0; i < count; ++i) {
    const WindowCase& c = cases[i];
    SCOPED_TRACE(std::string(roadName(rig.road())) + " case " + std::to_string(i));
    scan->SetScanWindow(c.x, c.y, c.width, c.height);
    scan->SetResolution(c.dpi, c.dpi);
    int format = c.format;
    scan->SetColorFormat(&format);
    HGLOBAL dib = nullptr;
    ASSERT_EQ(core->AcquireImage(&dib, scan.get(), nullptr, 0), SC_OK);
    Picture picture;
    const std::string read = readDib(dib, picture);
    GlobalFree(dib);
    ASSERT_EQ(read, "");
    EXPECT_EQ(picture.width, c.pixelsWide);
    EXPECT_EQ(picture.height, c.pixelsHigh);
    EXPECT_EQ(picture.bits, c.format == SC_COLOR_THRESHOLD ? 1 : c.format == SC_COLOR_GRAYSCALE ? 8 : 24);
    EXPECT_EQ(picture.xDpi, c.dpi);
    EXPECT_EQ(picture.yDpi, c.dpi);
    const Difference difference =
        compare(picture, glassView(*sim::Glass::defaultPage(), c.x, c.y, c.width, c.height, c.dpi, c.dpi, c.format));
    EXPECT_LT(difference.mean, c.format == SC_COLOR_THRESHOLD ? 12.0 : 4.0);
    EXPECT_LT(difference.farShare, 0.03);
  }
}

TEST(ScanCoreRoad, AColourScanOfTheGlassComesBackAsADibOfTheWindowOnUsb) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  Library library;
  ASSERT_TRUE(library.loaded());
  Library::Core core(library);
  Library::ScanRecord scan(library);
  ASSERT_TRUE(core && scan);
  scan->SetDeviceName(rig.deviceName().c_str());
  scan->SetScanWindow(1.0f, 2.5f, 4.0f, 3.0f);
  scan->SetResolution(150, 150);
  HGLOBAL dib = nullptr;
  ASSERT_EQ(core->AcquireImage(&dib, scan.get(), nullptr, 0), SC_OK);
  Picture picture;
  const std::string read = readDib(dib, picture);
  GlobalFree(dib);
  ASSERT_EQ(read, "");
  EXPECT_EQ(picture.width, 600);
  EXPECT_EQ(picture.height, 450);
  EXPECT_EQ(picture.bits, 24);
  EXPECT_EQ(picture.xDpi, 150);
  const Difference difference =
      compare(picture, glassView(*sim::Glass::defaultPage(), 1.0f, 2.5f, 4.0f, 3.0f, 150, 150, SC_COLOR_RGB));
  EXPECT_LT(difference.mean, 4.0);
  EXPECT_LT(difference.farShare, 0.02);
  // The device was held for the scan and given back.
  EXPECT_EQ(rig.device().count("scanLocks"), 1u);
  EXPECT_EQ(rig.device().count("scanUnlocks"), 1u);
  const auto scans = rig.device().flatbedScans();
  ASSERT_EQ(scans.size(), 1u);
  const sim::ScanSettings& taken = scans[0];
  EXPECT_EQ(taken.xMils, 1000);
  EXPECT_EQ(taken.yMils, 2500);
  EXPECT_EQ(taken.widthMils, 4000);
  EXPECT_EQ(taken.lengthMils, 3000);
}

TEST(ScanCoreRoad, WindowResolutionAndColourGiveTheImageOnUsb) {
  ScanRig rig(Road::Usb);
  ASSERT_EQ(rig.start(), "");
  scanTheTable(rig, kWindows, std::size(kWindows));
  EXPECT_EQ(rig.device().flatbedScans().size(), std::size(kWindows));
}

TEST(ScanCoreRoad, WindowResolutionAndColourGiveTheImageOnDov3) {
  ScanRig rig(Road::Dov3);
  const std::string started = rig.start();
  if (rig.skipped()) GTEST_SKIP() << started;
  ASSERT_EQ(started, "");
  scanTheTable(rig, kWindows, std::size(kWindows));
  EXPECT_EQ(rig.device().flatbedScans().size(), std::size(kWindows));
}

// A Bpd scanner takes the same settings as job parameters (on USB: the
// network transport drives Cpd devices only).
TEST(ScanCoreRoad, ABpdScannerScansTheWindowAtTheResolutionAndColourAsked) {
  ScanRig rig(Road::Usb, sim::Generation::Bpd);
  ASSERT_EQ(rig.start(), "");
  scanTheTable(rig, kWindows + 1, 3);
  EXPECT_EQ(rig.device().flatbedScans().size(), 3u);
}

}  // namespace
}  // namespace scan::testing
