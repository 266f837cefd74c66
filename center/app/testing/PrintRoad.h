// The simulated all-in-one as a printer of the system's driver, for the
// center's end-to-end tests that print from a page: the rig's device on USB
// through the spooler, the print monitor, the client library and the server.
// Header only: a test that includes it links the driver's, the monitor's
// and the scan rig's testing libraries.
#pragma once

#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/UserLocale.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDoubles.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "monitor/testing/SpoolerRoad.h"
#include "platform/base/base.h"
#include "platform/spooler/spooler.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace center::app::testing {

// Starts the rig and installs its device as the printer `printer` of the
// system's driver on `port` behind a port monitor named `monitor`; the
// printer's record in the settings holder as start-up loads it, and the
// device as the scan device. The task dialogs' double answers. Call under
// ASSERT_NO_FATAL_FAILURE.
inline void installRigPrinter(scan::testing::ScanRig& rig, const char* monitor, const char* port, std::string& printer) {
  ASSERT_TRUE(monitor_testing::prepareUsbRoad());
  ASSERT_EQ(rig.start(), "");
  ASSERT_TRUE(monitor_testing::addPortMonitor(monitor));
  printer = rig.deviceName();
  ASSERT_TRUE(driver::testing::InstallDriverPrinter(printer, port));
  ASSERT_NE(center::testing::taskDialogsScript(), nullptr);
  const driver::NarrowDriverDevmode devmode =
      driver::testing::Narrowed(driver::testing::SmallPageDevmode(driver::testing::kDriverName));
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof devmode);
  std::memcpy(GlobalLock(block), &devmode, sizeof devmode);
  GlobalUnlock(block);
  GetDevModeHolder().SetPrinterDevMode(block);
  GetDevModeHolder().SetScanDeviceName(printer.c_str());
}

// Waits until every job of `printer` after `before` ended printed, and
// gives the one page the rig's device received, read whole. Call under
// ASSERT_NO_FATAL_FAILURE.
inline void expectOnePagePrinted(scan::testing::ScanRig& rig, const std::string& printer, DWORD before, DWORD bound,
                                 driver::testing::PageImage& image) {
  using namespace driver::testing;
  const DWORD newest = NewestJob(printer.c_str());
  ASSERT_GT(newest, before);
  for (DWORD each = before + 1; each <= newest; ++each) {
    DWORD status = 0;
    EXPECT_TRUE(platform::spooler::waitForJobEnd(each, bound, status));
    EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status;
  }
  const Stream stream = ParseStream(rig.usbDevice()->printData());
  EXPECT_TRUE(stream.complete);
  ASSERT_EQ(stream.pages.size(), 1u);
  const StreamPage& sent = stream.pages[0];
  image = StreamPageImage(sent, static_cast<int>(sent.width), static_cast<int>(sent.height), false);
}

// A page's test that prints on the rig's printer: message boxes answered
// OK, the controls' code page (their lists' texts are Chinese, PRC), the
// center's resources, the rig's printer (installRigPrinter) behind a port
// monitor named `monitor` on `port`, the user's units inches. A fixture
// that adds windows destroys them before calling this TearDown().
class RigPrinterTest : public ::testing::Test {
 protected:
  RigPrinterTest(const char* monitor, const char* port, DWORD bound) : monitor_(monitor), port_(port), bound_(bound) {}

  void SetUp() override {
    platform::setRootSetting("codepage", "936");
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(resources.module(), nullptr);
    ASSERT_NO_FATAL_FAILURE(installRigPrinter(rig, monitor_, port_, printer));
    ASSERT_NO_FATAL_FAILURE(setUserLocale("00000409"));
  }
  void TearDown() override {
    GetDevModeHolder().SetPrinterDevMode(nullptr);
    monitor_testing::endSpoolerRoad(bound_);
  }

  center::testing::CenterResources resources;
  scan::testing::ScanRig rig{scan::testing::Road::Usb};
  std::string printer;

 private:
  const char* monitor_;
  const char* port_;
  DWORD bound_;
};

// How many of the page's pixels, every fourth each way, hold some ink.
inline int inkedSamples(const driver::testing::PageImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) {
      const std::uint32_t pixel = image.at(x, y);
      if (((pixel >> 16) & 0xFF) < 200 || ((pixel >> 8) & 0xFF) < 200 || (pixel & 0xFF) < 200) ++inked;
    }
  return inked;
}

}  // namespace center::app::testing
