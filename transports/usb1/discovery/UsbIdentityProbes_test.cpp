/*
 * Checks how a USB device's kind, ids and handles are worked out, in two groups. The first needs
 * no device: tables of texts and port numbers go straight into the parsing and handle functions.
 * The second plugs in a simulated device, takes its interface paths and compares what the querying
 * functions answer with the configuration. The id read from the printer goes through the same
 * classifier that the tables test.
 */
#include "transports/usb1/discovery/UsbIdentityProbes.h"

#include "sim/SimDevice.h"
#include "transports/usb1/testing/DiscoveryTesting.h"

#include <gtest/gtest.h>

namespace {

using usb1_testing::DiscoveryFixture;

// Puts a two-byte length, high byte first, before the text. With `extra` 2 the length counts its
// own bytes, with 0 only the text: "CPDNPA0" gives 00 09 or 00 07.
std::string prefixed(const std::string& text, int extra = 2) {
  const std::size_t length = text.size() + extra;
  return std::string{static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)} + text;
}

TEST(UsbIdentityProbes, DeviceIdsAndTheirGeneration) {
  const std::string cpd = "MFG:SIMULATED;CMD:CPDNPA00,RASTER1;MDL:X;";
  const std::string bpd = "MFG:SIMULATED;CMD:BPD,RASTER1;MDL:X;";
  // Long enough to need the high length byte: 414 characters and the prefix make 416, so the
  // prefixed id starts with 01 A0.
  const std::string longCpd = std::string(400, 'A') + ";CMD:CPDNPA00;";
  const struct {
    const char* name;
    // A std::string because some ids hold zero bytes; a plain literal would end at the first one.
    std::string id;
    bool cpd;
  } cases[] = {
      {"plain Cpd", cpd, true},
      {"plain Bpd", bpd, false},
      {"lower case", "cmd:cpdnpa00;", true},
      {"mixed case", "Cmd:CpdNpa00;", true},
      {"exactly the command set", "CPDNPA00", true},
      {"seven characters", "CPDNPA0", false},
      {"empty", "", false},
      {"prefix counting itself", prefixed(cpd), true},
      {"prefix not counting itself", prefixed(cpd, 0), true},
      {"long id with prefix", prefixed(longCpd), true},
      {"prefixed Bpd", prefixed(bpd), false},
      {"prefix only", prefixed(""), false},
      {"prefix and a short text", prefixed("CPDNPA0"), false},
      // A first zero byte that is no valid length ends the text at once.
      {"zero first byte, zero length", std::string("\0\0CPDNPA00", 10), false},
      {"zero first byte, length 1", std::string("\0\1CPDNPA00", 10), false},
      {"zero inside the text", std::string("MFG:X;\0CMD:CPDNPA00;", 20), false},
      {"zero after the command set", std::string("CMD:CPDNPA00;\0garbage", 22), true},
      {"binary garbage", std::string("\xff\xfe\x01\x80\x7f\xa5\x00\x11", 8), false},
      {"short prefix before the command set", std::string("\0\x05", 2) + "CPDNPA00", true},
      // No length the driver can answer: text from the first byte.
      {"length above the driver's buffer", std::string("\x04\x01") + "CPDNPA00", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isCpdDeviceId(c.id), c.cpd) << c.name;
    // There is no third kind: an empty or garbled id is expected as "BpdPrinter" too.
    EXPECT_EQ(printerKindFromDeviceId(c.id), c.cpd ? "CpdPrinter" : "BpdPrinter") << c.name;
  }
}

TEST(UsbIdentityProbes, IdentityInInstanceIdsAndPaths) {
  // The markers are found in either case and either order. At most four digits count, so 12345
  // gives 0x1234; three characters are enough, two give 0, as does a missing marker.
  const struct {
    const char* text;
    int vid;
    int pid;
  } cases[] = {
      {"USB\\VID_0C5D&PID_2F71\\SN1", 0x0C5D, 0x2F71},
      {"usb\\vid_1a2b&pid_3c4d\\x", 0x1A2B, 0x3C4D},
      {"\\\\?\\usb#vid_0c5d&pid_2f71&mi_02#sn#{6bdd1fc6-810f-11d0-bec7-08002be2092f}", 0x0C5D, 0x2F71},
      {"HID\\VID_FFFF&PID_0000&MI_02\\X", 0xFFFF, 0},
      {"VID_123", 0x123, 0},
      {"VID_12", 0, 0},
      {"xxVID_zz9", 0x9, 0},
      {"VID_12345&PID_ABCDE", 0x1234, 0xABCD},
      {"", 0, 0},
      {"no ids here", 0, 0},
      {"PID_0042 VID_0001", 0x0001, 0x0042},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vidFromPath(c.text), c.vid) << c.text;
    EXPECT_EQ(pidFromPath(c.text), c.pid) << c.text;
  }
}

TEST(UsbIdentityProbes, HandlesOfAPrinterPort) {
  // Port 1848 shows the wrap at 11 bits: 1848 + 200 is 2048, whose low bits are 0, so the HID
  // handle is 0x2000; 1848 + 400 leaves 200, so the scanner handle is 0x20C8.
  const struct {
    int port;
    int printer;
    int hid;
    int scanner;
  } cases[] = {
      {0, 0x2000, 0x20C8, 0x2190},     {1, 8193, 8393, 8593},          {127, 0x207F, 0x2147, 0x220F},
      {2047, 0x27FF, 0x20C7, 0x218F},  {1848, 0x2738, 0x2000, 0x20C8}, {2048, 0x2000, 0x20C8, 0x2190},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printerHandle(c.port), c.printer) << c.port;
    EXPECT_EQ(hidHandle(c.port), c.hid) << c.port;
    EXPECT_EQ(scannerHandle(c.port), c.scanner) << c.port;
  }
  // Ports 0 to 127 give three ranges that never meet.
  for (int port = 0; port < 128; ++port) {
    EXPECT_LT(printerHandle(port), hidHandle(0));
    EXPECT_LT(hidHandle(port), scannerHandle(0));
  }
}

// A suite name of its own, since GoogleTest does not let TEST and TEST_F share one.
class UsbIdentityDeviceTest : public DiscoveryFixture {};

TEST_F(UsbIdentityDeviceTest, DeviceIdIsAnsweredAsTheDriverGivesIt) {
  sim::Config config;
  config.identity.deviceId = "MFG:SIMULATED;CMD:CPDNPA00;";
  sim::SimDevice device(config);
  ASSERT_EQ(device.plugIn(), 0u);
  const std::string id = read1284DeviceId(device.path(sim::InterfaceKind::Printer));
  // The length prefix is still in the answer: the reader does not strip it, so the classifier has
  // to cope with it.
  EXPECT_EQ(id, prefixed(config.identity.deviceId));
  EXPECT_TRUE(isCpdDeviceId(id));

  config.identity.deviceIdLengthPrefix = false;
  config.printer = sim::Generation::Bpd;
  // With no id configured the simulator answers one of its own for the generation.
  config.identity.deviceId.clear();
  device.setConfig(config);
  ASSERT_EQ(device.replug(false), 0u);
  const std::string bpd = read1284DeviceId(device.path(sim::InterfaceKind::Printer));
  EXPECT_EQ(bpd.substr(0, 4), "MFG:");
  EXPECT_FALSE(isCpdDeviceId(bpd));
}

TEST_F(UsbIdentityDeviceTest, ProbesOfAbsentOrWrongInterfacesAreNeutral) {
  sim::SimDevice device;
  ASSERT_EQ(device.plugIn(), 0u);
  // Both paths are taken while the device is plugged in, because they are used again after the
  // unplug.
  const std::string printer = device.path(sim::InterfaceKind::Printer);
  const std::string hid = device.path(sim::InterfaceKind::Hid);
  EXPECT_EQ(read1284DeviceId(""), "");
  EXPECT_EQ(read1284DeviceId("\\\\?\\usb#vid_0000&pid_0000#none#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"), "");
  // A HID interface is no printer and a printer no HID interface.
  EXPECT_EQ(read1284DeviceId(hid), "");
  EXPECT_EQ(getHidVendorId(printer), 0);
  EXPECT_EQ(getHidInputReportLength(printer), 0);
  EXPECT_EQ(getHidSerialNumber(printer), "");
  // Here the device is present but its open is refused, which must look the same to the caller as
  // no device.
  sim::Fault refuse;
  refuse.refuseOpen = ERROR_ACCESS_DENIED;
  device.setFault(sim::InterfaceKind::Printer, "", refuse);
  EXPECT_EQ(read1284DeviceId(printer), "");
  device.unplug();
  EXPECT_EQ(read1284DeviceId(printer), "");
  EXPECT_EQ(getHidProductId(hid), 0);
}

TEST_F(UsbIdentityDeviceTest, HidIdentity) {
  sim::Config config;
  config.identity.vendorId = 0x1A2B;
  config.identity.productId = 0x3C4D;
  config.identity.serialNumber = "PANEL42";
  config.hidReportLength = 9;
  sim::SimDevice device(config);
  ASSERT_EQ(device.plugIn(), 0u);
  const std::string hid = device.path(sim::InterfaceKind::Hid);
  EXPECT_EQ(getHidVendorId(hid), 0x1A2B);
  EXPECT_EQ(getHidProductId(hid), 0x3C4D);
  EXPECT_EQ(getHidInputReportLength(hid), 9);
  EXPECT_EQ(getHidSerialNumber(hid), "PANEL42");
}

}  // namespace
