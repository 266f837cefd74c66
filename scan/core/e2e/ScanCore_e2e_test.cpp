// The scan core end to end: pnqtSCW loaded by name, as the task framework
// loads it, scans the simulator's glass through the client library, the
// server and the service library with its transport.
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <string>

namespace scan::testing {
namespace {

using Library = ScanCoreLibrary;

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

}  // namespace
}  // namespace scan::testing
