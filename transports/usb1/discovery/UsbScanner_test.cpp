/*
 * Tests what the scanner classes learn from a simulated still image device. Each test plugs in a
 * scanner-only device through the fixture and hands the returned path to the functions under test,
 * which open the device themselves; one test also opens its own handle for the raw string
 * descriptor call. The expected values are the pipes, ids and strings the device was configured
 * with, or empty and zero results once it is unplugged.
 */
#include "transports/usb1/core/UsbScanner.h"

#include "platform/base/scoped.h"
#include "platform/files/files.h"
#include "sim/SimDevice.h"
#include "transports/usb1/discovery/UsbBpdScanner.h"
#include "transports/usb1/discovery/UsbCpdScanner.h"
#include "transports/usb1/testing/DiscoveryTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace usb1_testing;

// Keeps the simulated device as a member, so that it stays plugged in after plug() has returned
// its path.
class UsbScannerTest : public DiscoveryFixture {
 protected:
  std::string plug(sim::Generation generation, std::vector<sim::usb::Pipe> pipes = {},
                   const std::string& serial = "SCAN", const std::string& configuration = "SCANIN=1 BI=81 BO=2;") {
    sim::Config config;
    // With printer and HID switched off, the scanner is the only interface that can answer.
    config.printer = sim::Generation::None;
    config.hid = false;
    config.scanner = generation;
    config.scannerPipes = std::move(pipes);
    config.identity.serialNumber = serial;
    config.identity.vendorId = 0x1A2B;
    config.identity.productId = 0x3C4D;
    config.scannerConfiguration = configuration;
    device = std::make_unique<sim::SimDevice>(config);
    // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ(device->plugIn(), 0u);
    return device->path(sim::InterfaceKind::Scanner);
  }
  std::unique_ptr<sim::SimDevice> device;
};

TEST_F(UsbScannerTest, PipesBecomeEndpointsWithTheirTypesAndSuffixes) {
  // Each pipe is packet size, address and type. Bulk and isochronous pipes get their direction
  // from the address's top bit, so 0x81 is in and 0x02 is out. The last pipe has a type outside
  // the known ones: it still becomes an endpoint, with type 0, so that the suffixes keep matching
  // the pipe positions.
  const std::string path = plug(sim::Generation::Cpd, {{512, 0x81, USBSCAN_PIPE_BULK},
                                                       {64, 0x02, USBSCAN_PIPE_BULK},
                                                       {8, 0x83, USBSCAN_PIPE_INTERRUPT},
                                                       {1023, 0x84, USBSCAN_PIPE_ISOCHRONOUS},
                                                       {1023, 0x05, USBSCAN_PIPE_ISOCHRONOUS},
                                                       {8, 0x00, USBSCAN_PIPE_CONTROL},
                                                       {8, 0x86, 9}});
  UsbScanner scanner;
  scanner.readPipes(path);
  const struct {
    int type;
    int size;
    const char* suffix;
    int address;
  } expected[] = {{UsbEndpoint::BULK_IN, 512, "\\0", 0x81},       {UsbEndpoint::BULK_OUT, 64, "\\1", 0x02},
                  {UsbEndpoint::INTERRUPT, 8, "\\2", 0x83},        {UsbEndpoint::ISOCHRONOUS_IN, 1023, "\\3", 0x84},
                  {UsbEndpoint::ISOCHRONOUS_OUT, 1023, "\\4", 0x05}, {UsbEndpoint::CONTROL, 8, "\\5", 0x00},
                  {0, 8, "\\6", 0x86}};
  // Has to stop the test on a mismatch, since the loop below indexes the endpoints by the expected
  // count.
  ASSERT_EQ(scanner.getEndpoints().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const UsbEndpoint& endpoint = scanner.getEndpoints()[i];
    EXPECT_EQ(endpoint.getType(), expected[i].type) << i;
    EXPECT_EQ(endpoint.getMaxPacketSize(), expected[i].size) << i;
    EXPECT_EQ(endpoint.getDevicePathSuffix(), expected[i].suffix) << i;
    EXPECT_EQ(endpoint.getEndpointAddress(), expected[i].address) << i;
  }
}

TEST_F(UsbScannerTest, PacketSizesOfTheTwoGenerations) {
  // One out pipe, then two in pipes of different sizes, so that a mix-up of the two read sizes
  // would show.
  const std::string path = plug(sim::Generation::Bpd, {{64, 0x01, 2}, {512, 0x82, 2}, {256, 0x83, 2}});
  UsbBpdScanner bpd;
  bpd.setPacketSizesFromPipes(path);
  EXPECT_EQ(bpd.getWritePacketSize(), 64);
  EXPECT_EQ(bpd.getReadPacketSize(), 512);
  EXPECT_EQ(bpd.getReadPacketSize2(), 256);
  EXPECT_EQ(bpd.getDevice(), "BpdScanner");
  UsbCpdScanner cpd;
  // Remembered before the pipes are read: the Cpd scanner must leave its second read size alone,
  // although the device has a second in pipe of 256 bytes.
  const int read2 = cpd.getReadPacketSize2();
  cpd.setPacketSizesFromPipes(path);
  EXPECT_EQ(cpd.getWritePacketSize(), 64);
  EXPECT_EQ(cpd.getReadPacketSize(), 512);
  EXPECT_EQ(cpd.getReadPacketSize2(), read2);
  EXPECT_EQ(cpd.getDevice(), "CpdScanner");
}

TEST_F(UsbScannerTest, DescriptorsOfTheStillImageDevice) {
  // Four characters take 2 header bytes and 4 times 2 bytes of UTF-16, which makes the length of
  // 10 used below.
  const std::string path = plug(sim::Generation::Cpd, {}, "AB12");
  EXPECT_EQ(UsbScanner::readSerialNumber(path), "AB12");
  EXPECT_EQ(UsbScanner::readConfigurationString(path), "SCANIN=1 BI=81 BO=2;");
  EXPECT_EQ(readDescriptorVendorId(path), 0x1A2B);
  EXPECT_EQ(readDescriptorProductId(path), 0x3C4D);
  // A descriptor of bLength 10 holds four characters.
  platform::ScopedHandle handle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(handle.isValid());
  std::string text = "x";
  EXPECT_TRUE(UsbScanner::readStringDescriptor(handle.get(), 3, text));
  EXPECT_EQ(text, "AB12");
  // A string the device does not have: it stalls the request.
  EXPECT_FALSE(UsbScanner::readStringDescriptor(handle.get(), 9, text));
  EXPECT_EQ(text, "");
}

TEST_F(UsbScannerTest, ProbesOfAnAbsentDeviceAnswerNothing) {
  // The path is a real one that has gone stale, not an invented one.
  const std::string path = plug(sim::Generation::Cpd);
  device->unplug();
  UsbScanner scanner;
  scanner.readPipes(path);
  EXPECT_TRUE(scanner.getEndpoints().empty());
  EXPECT_EQ(UsbScanner::readSerialNumber(path), "");
  EXPECT_EQ(UsbScanner::readConfigurationString(path), "");
  EXPECT_EQ(readDescriptorVendorId(path), 0);
  EXPECT_EQ(readDescriptorProductId(""), 0);
  // Starts filled, so that the empty result below can only come from the call, even with an
  // invalid handle.
  std::string text = "x";
  EXPECT_FALSE(UsbScanner::readStringDescriptor(INVALID_HANDLE_VALUE, 1, text));
  EXPECT_EQ(text, "");
}

}  // namespace
