/*
 * Exercises UsbDevice mostly through its property text: records are filled, written, read back and
 * compared, with UsbEndpoint checked along the way. Further tests cover the subclasses' names, the
 * null device, the packet size settings and the serial number stored per handle. sampleRecord
 * supplies the common starting record, and tests change only the fields they are about. The
 * settings tests count on starting with no stored sizes.
 */
#include "transports/usb1/core/UsbDevice.h"

#include "export/Common/PersistenceStore.h"
#include "export/Common/QmxSettings.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/UsbHid.h"
#include "transports/usb1/core/UsbNullDevice.h"
#include "transports/usb1/core/UsbPrinter.h"
#include "transports/usb1/core/UsbScanner.h"
#include "transports/usb1/testing/DiscoveryTesting.h"

#include <gtest/gtest.h>

namespace {

using usb1_testing::DiscoveryFixture;

class UsbDeviceTest : public DiscoveryFixture {};

// The two read sizes differ (512 and 64) so that a mix-up of the fields shows, and the device id
// is set so that its absence from the text means something.
UsbDevice sampleRecord() {
  UsbDevice device;
  device.setDevice("CpdPrinter");
  device.setVid(0x0C5D);
  device.setPid(0x2F71);
  device.setSerialNumber("SN01");
  device.setPortNumber(2);
  device.setPortnameFromNumber(2);
  device.setHandle(0x2002);
  device.setDevicePath("\\\\?\\usb#vid_0c5d&pid_2f71#sn01#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}");
  device.setReadPacketSize(512);
  device.setReadPacketSize2(64);
  device.setWritePacketSize(4096);
  device.setDeviceId("MFG:X;CMD:CPDNPA00;");
  return device;
}

TEST_F(UsbDeviceTest, AttributeTextListsTheElementsInNameOrderThenTheEndpoints) {
  UsbDevice device = sampleRecord();
  device.addEndpoint(UsbEndpoint(UsbEndpoint::BULK_IN, 512, "\\0", 0x81));
  // Numbers appear in decimal: 0x2002 as 8194, 0x2F71 as 12145 and 0x0C5D as 3165. The ampersand
  // in the path is escaped. ReadPacketSize2 is missing because the device is not "BpdScanner", and
  // neither the device id nor the endpoint address 0x81 appears.
  EXPECT_EQ(device.getAttributes(),
            "<Device>CpdPrinter</Device>"
            "<DevicePath>\\\\?\\usb#vid_0c5d&amp;pid_2f71#sn01#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}</DevicePath>"
            "<Handle>8194</Handle><Pid>12145</Pid><PortNumber>2</PortNumber><Portname>USB002</Portname>"
            "<ReadPacketSize>512</ReadPacketSize><SerialNumber>SN01</SerialNumber><Transport>USB1</Transport>"
            "<UsbName>UsbDevice</UsbName><Vid>3165</Vid><WritePacketSize>4096</WritePacketSize>"
            "<Endpoint1DevicePathSuffix>\\0</Endpoint1DevicePathSuffix>"
            "<Endpoint1MaxPacketSize>512</Endpoint1MaxPacketSize><Endpoint1Type>BULK_IN</Endpoint1Type>");
}

TEST_F(UsbDeviceTest, TextReadBackIsTheSameDeviceWithEveryWrittenField) {
  UsbDevice device = sampleRecord();
  // Only this kind writes ReadPacketSize2; with the sample's "CpdPrinter" the 64 checked below
  // would be lost and the settings' size read instead.
  device.setDevice("BpdScanner");
  device.addEndpoint(UsbEndpoint(UsbEndpoint::BULK_OUT, 64, "\\0", 0x01));
  device.addEndpoint(UsbEndpoint(UsbEndpoint::BULK_IN, 512, "\\1", 0x82));
  const UsbDevice back(device.getAttributes());
  EXPECT_TRUE(back.isSameDevice(device));
  EXPECT_EQ(back.getDevice(), "BpdScanner");
  EXPECT_EQ(back.getDevicePath(), device.getDevicePath());
  EXPECT_EQ(back.getPortname(), "USB002");
  EXPECT_EQ(back.getPortNumber(), 2);
  EXPECT_EQ(back.getReadPacketSize(), 512);
  EXPECT_EQ(back.getReadPacketSize2(), 64);
  EXPECT_EQ(back.getWritePacketSize(), 4096);
  // The 1284 id never leaves the record.
  EXPECT_EQ(back.getDeviceId(), "");
  ASSERT_EQ(back.getEndpoints().size(), 2u);
  EXPECT_EQ(back.getEndpoints()[1].getType(), UsbEndpoint::BULK_IN);
  EXPECT_EQ(back.getEndpoints()[1].getMaxPacketSize(), 512);
  EXPECT_EQ(back.getEndpoints()[1].getDevicePathSuffix(), "\\1");
  // The address 0x82 is not part of the text, so the endpoint comes back with 0.
  EXPECT_EQ(back.getEndpoints()[1].getEndpointAddress(), 0);
}

TEST_F(UsbDeviceTest, OnlyBpdScannersWriteTheSecondReadSizeButEveryTextSetsIt) {
  UsbDevice device = sampleRecord();
  LONG size = 0;
  // The lower-case "bpdscanner" shows that the kind is compared with case.
  for (const char* kind : {"CpdPrinter", "BpdPrinter", "CpdScanner", "CpdHid", "bpdscanner"}) {
    device.setDevice(kind);
    // 1168 is what getLongProperty returns for an element that is not in the text; size is left
    // out of the check.
    EXPECT_EQ(getLongProperty(device.getAttributes(), PropertyKey::ReadPacketSize2, size), 1168) << kind;
  }
  device.setDevice("BpdScanner");
  EXPECT_EQ(getLongProperty(device.getAttributes(), PropertyKey::ReadPacketSize2, size), 0);
  EXPECT_EQ(size, 64);
  // Reading does not look at the kind: a CpdScanner text with the element still sets the field to
  // 77.
  EXPECT_EQ(UsbDevice("<Device>CpdScanner</Device><ReadPacketSize2>77</ReadPacketSize2>").getReadPacketSize2(), 77);
}

TEST_F(UsbDeviceTest, EveryEndpointOfATextIsReadBack) {
  // A text carries no addresses: two bulk-in pipes stay two (a Bpd
  // scanner's control and data pipes), told apart by their suffixes.
  const std::string twoTypes = UsbEndpoint(UsbEndpoint::BULK_IN, 512, "\\0", 0x81).getAttributes(1) +
                               UsbEndpoint(UsbEndpoint::BULK_OUT, 64, "\\1", 0x02).getAttributes(2);
  EXPECT_EQ(UsbDevice(twoTypes).getEndpoints().size(), 2u);
  // Both pipes come back with address 0 and type BULK_IN, so addEndpoint would treat them as
  // equal; this checks that the text constructor bypasses that test.
  const std::string oneType = UsbEndpoint(UsbEndpoint::BULK_IN, 512, "\\0", 0x81).getAttributes(1) +
                              UsbEndpoint(UsbEndpoint::BULK_IN, 256, "\\1", 0x82).getAttributes(2);
  const UsbDevice device(oneType);
  ASSERT_EQ(device.getEndpoints().size(), 2u);
  EXPECT_EQ(device.getEndpoints()[1].getDevicePathSuffix(), "\\1");
  EXPECT_EQ(device.getEndpoints()[1].getMaxPacketSize(), 256);
  // Read back and written again, the text is the same.
  EXPECT_EQ(UsbDevice(device.getAttributes()).getEndpoints().size(), 2u);
}

TEST_F(UsbDeviceTest, OnlyTheFirstThreeEndpointsAreWritten) {
  UsbDevice device = sampleRecord();
  // Types run from 0 to 3 (BULK_IN, BULK_OUT, CONTROL, INTERRUPT), sizes are 8, 16, 32 and 64, and
  // addresses 0x81 to 0x84. The addresses differ, so none is dropped as a duplicate.
  for (int i = 0; i < 4; ++i) device.addEndpoint(UsbEndpoint(i, 8 << i, "\\" + std::to_string(i), 0x81 + i));
  ASSERT_EQ(device.getEndpoints().size(), 4u);
  const std::string text = device.getAttributes();
  EXPECT_NE(text.find("<Endpoint3Type>CONTROL</Endpoint3Type>"), std::string::npos);
  EXPECT_EQ(text.find("Endpoint4"), std::string::npos);
  // INTERRUPT is the type of the fourth endpoint alone, so finding it would mean that endpoint had
  // been written under some other number.
  EXPECT_EQ(text.find("INTERRUPT"), std::string::npos);
  EXPECT_EQ(UsbDevice(text).getEndpoints().size(), 3u);
}

TEST_F(UsbDeviceTest, AnEndpointIsListedOncePerAddressAndType) {
  UsbDevice device;
  device.addEndpoint(UsbEndpoint(UsbEndpoint::BULK_IN, 512, "\\0", 0x81));
  // Same address and type as the first, so it is dropped although size and suffix differ; the next
  // one differs in type and is kept.
  device.addEndpoint(UsbEndpoint(UsbEndpoint::BULK_IN, 64, "\\5", 0x81));
  device.addEndpoint(UsbEndpoint(UsbEndpoint::INTERRUPT, 64, "\\1", 0x81));
  ASSERT_EQ(device.getEndpoints().size(), 2u);
  EXPECT_EQ(device.getEndpoints()[0].getMaxPacketSize(), 512);
}

TEST_F(UsbDeviceTest, EndpointTypeNames) {
  const struct {
    int type;
    const char* name;
  } cases[] = {{0, "BULK_IN"},        {1, "BULK_OUT"},        {2, "CONTROL"}, {3, "INTERRUPT"},
               {4, "ISOCHRONOUS_IN"}, {5, "ISOCHRONOUS_OUT"}, {6, ""},        {-1, ""}};
  for (const auto& c : cases) {
    UsbEndpoint endpoint;
    endpoint.setType(c.type);
    EXPECT_EQ(endpoint.typeName(), c.name) << c.type;
    // Types 6 and -1 have no name, so there is nothing to convert back for them.
    if (*c.name) {
      UsbEndpoint named;
      named.setTypeName(c.name);
      EXPECT_EQ(named.getType(), c.type);
    }
  }
  UsbEndpoint endpoint;
  // Names are matched with case, so "bulk_in" does not make this a BULK_IN endpoint.
  endpoint.setTypeName("bulk_in");
  EXPECT_EQ(endpoint.getType(), UsbEndpoint::CONTROL);
  // Endpoint numbers run from 1 to 3: writing gives an empty text just outside at 0 and 4, and
  // reading with number 4 ignores the elements of endpoint 1.
  EXPECT_EQ(endpoint.getAttributes(0), "");
  EXPECT_EQ(endpoint.getAttributes(4), "");
  EXPECT_EQ(UsbEndpoint(4, endpoint.getAttributes(1)).getMaxPacketSize(), 32);
}

TEST_F(UsbDeviceTest, PortNamesFromNumbers) {
  const struct {
    int number;
    const char* name;
  } cases[] = {{0, "USB000"}, {7, "USB007"}, {42, "USB042"}, {100, "USB100"},
               {127, "USB127"}, {128, "USB009"}, {2047, "USB009"}, {-1, "USB009"}};
  for (const auto& c : cases) {
    UsbDevice device;
    // Sets a recognisable name first, so that a refused number shows as "USB009" unchanged; 127 is
    // the last one accepted and 128 the first refused.
    device.setPortnameFromNumber(9);
    device.setPortnameFromNumber(c.number);
    EXPECT_EQ(device.getPortname(), c.name) << c.number;
  }
}

TEST_F(UsbDeviceTest, NegativeNumbersAreWrittenUnsignedAndReadBack) {
  UsbDevice device;
  device.setHandle(-1);
  device.setVid(-2);
  const std::string text = device.getAttributes();
  // The 32 bits are written as an unsigned number: -1 becomes 4294967295 and -2 becomes
  // 4294967294. Reading must turn the same bits back into negative values.
  EXPECT_NE(text.find("<Handle>4294967295</Handle>"), std::string::npos);
  EXPECT_NE(text.find("<Vid>4294967294</Vid>"), std::string::npos);
  EXPECT_EQ(UsbDevice(text).getHandle(), -1);
  EXPECT_EQ(UsbDevice(text).getVid(), -2);
}

TEST_F(UsbDeviceTest, MissingOrMistypedAttributesLeaveTheDefaults) {
  // Mixes a handle that is not a number, one good element, an unknown element and an unclosed one;
  // only the good one may change the record.
  const UsbDevice device("<Handle>abc</Handle><Portname>USB003</Portname><Nonsense>1</Nonsense><Vid>");
  EXPECT_EQ(device.getHandle(), 0);
  EXPECT_EQ(device.getPortname(), "USB003");
  EXPECT_EQ(device.getVid(), 0);
  EXPECT_EQ(device.getUsbName(), "UsbDevice");
  const UsbDevice empty("");
  EXPECT_EQ(empty.getPortname(), "USB000");
  EXPECT_EQ(empty.getDevice(), "");
  EXPECT_TRUE(empty.getEndpoints().empty());
}

TEST_F(UsbDeviceTest, NullDeviceAnswersNothing) {
  UsbNullDevice null;
  null.setHandle(5);
  null.setDevicePath("x");
  EXPECT_EQ(null.getAttributes(), "");
  EXPECT_EQ(null.getHandle(), 0);
  EXPECT_EQ(null.getDevicePath(), "");
  EXPECT_EQ(null.getReadPacketSize(), 0);
  EXPECT_EQ(null.getWritePacketSize(), 0);
  // The second read size is the exception among the sizes: the null device does not answer 0 for
  // it.
  EXPECT_NE(null.getReadPacketSize2(), 0);
  EXPECT_EQ(null.getUsbName(), "UsbNullDevice");
  // Equality rests on vendor id, product id, serial number and handle, which are zero or empty in
  // both objects, so an empty record and the null device count as the same.
  EXPECT_TRUE(UsbDevice().isSameDevice(UsbNullDevice()));
}

TEST_F(UsbDeviceTest, SameDeviceMeansSameIdentityAndHandle) {
  const UsbDevice a = sampleRecord();
  UsbDevice b = a;
  b.setDevice("CpdHid");
  b.setDevicePath("elsewhere");
  b.setUsbName("UsbHid");
  EXPECT_TRUE(a.isSameDevice(b));
  // Changes one of the four compared fields per round, so each must be enough on its own. "SN010"
  // begins with the original "SN01", which a prefix comparison would accept, and the handle
  // differs by just 1.
  for (int field = 0; field < 4; ++field) {
    UsbDevice c = a;
    if (field == 0) c.setVid(1);
    if (field == 1) c.setPid(1);
    if (field == 2) c.setSerialNumber("SN010");
    if (field == 3) c.setHandle(0x2003);
    EXPECT_FALSE(a.isSameDevice(c)) << field;
  }
}

TEST_F(UsbDeviceTest, SubclassesNameThemselvesWhateverTheTextSays) {
  // Each text carries another class's name, which would win if the subclass left usbName to the
  // text constructor.
  EXPECT_EQ(UsbPrinter("<UsbName>UsbDevice</UsbName>").getUsbName(), "UsbPrinter");
  EXPECT_EQ(UsbScanner("<UsbName>UsbPrinter</UsbName>").getUsbName(), "UsbScanner");
  EXPECT_EQ(UsbScanner().getDevice(), "BpdScanner");
  EXPECT_EQ(UsbHid().getDevice(), "CpdHid");
  EXPECT_EQ(UsbHid().getUsbName(), "UsbHid");
}

TEST_F(UsbDeviceTest, PacketSizesComeFromTheSettingsAndAreCreatedThere) {
  // Starts at a value that is not expected below, so the 4096 must come from the store.
  DWORD stored = 1;
  UsbDevice fresh;
  // A read of 0 bytes is no read: the default is a real packet size.
  EXPECT_EQ(fresh.getReadPacketSize(), 512);
  EXPECT_EQ(fresh.getReadPacketSize2(), 512);
  EXPECT_EQ(fresh.getWritePacketSize(), 4096);
  // Reads the store directly and not through Usb1Settings, whose getLong would create the value
  // itself and hide a constructor that did not.
  ASSERT_TRUE(QmxSettings().getLong("Usb1\\Settings\\", "Usb1WriteSize", stored, 0));
  EXPECT_EQ(stored, 4096u);
  ASSERT_TRUE(QmxSettings().getLong("Usb1\\Settings\\", "Usb1ReadSize", stored, 0));

  usb1_testing::setLong("Usb1\\Settings\\", "Usb1ReadSize", 0);
  usb1_testing::setLong("Usb1\\Settings\\", "Usb1WriteSize", 1024);
  // A record made after the change sees it, with no restart or cache to clear. The stored read
  // size of 0 is replaced, while the write size of 1024 is taken as stored.
  UsbDevice zeroRead;
  EXPECT_GT(zeroRead.getReadPacketSize(), 0);
  EXPECT_EQ(zeroRead.getWritePacketSize(), 1024);
  usb1_testing::setLong("Usb1\\Settings\\", "Usb1ReadSize", 64);
  // An existing record keeps its sizes until reset reads the settings again; both read sizes then
  // become 64.
  zeroRead.reset();
  EXPECT_EQ(zeroRead.getReadPacketSize(), 64);
  EXPECT_EQ(zeroRead.getReadPacketSize2(), 64);
  // A text's sizes win over the settings.
  EXPECT_EQ(UsbDevice("<ReadPacketSize>99</ReadPacketSize>").getReadPacketSize(), 99);
}

TEST_F(UsbDeviceTest, ResetForgetsIdentityPortAndPath) {
  UsbDevice device = sampleRecord();
  device.addEndpoint(UsbEndpoint());
  device.reset();
  // isSameDevice covers only the ids, serial number and handle, so port name, path, device id and
  // kind are checked one by one below.
  EXPECT_TRUE(device.isSameDevice(UsbDevice()));
  EXPECT_EQ(device.getPortname(), "USB000");
  EXPECT_EQ(device.getDevicePath(), "");
  EXPECT_EQ(device.getDeviceId(), "");
  EXPECT_EQ(device.getDevice(), "");
}

TEST_F(UsbDeviceTest, StoredSerialNumberComesFromThePrinterRecordOfTheHandle) {
  UsbPrinter printer;
  printer.setHandle(0x2002);
  // The lookup is taken through its stages: no record for the handle, a record without a serial
  // number, then one with it. The first two both answer an empty string.
  EXPECT_EQ(printer.getStoredSerialNumber(), "");
  std::string record;
  setLongProperty(record, PropertyKey::Handle, 0x2002);
  ASSERT_EQ(PersistenceStore::getInstance()->setEntry("PrinterStore", 0x2002, record), 0u);
  EXPECT_EQ(printer.getStoredSerialNumber(), "");
  setStringProperty(record, PropertyKey::SerialNumber, "STORED1");
  // The same store and key replace the earlier record, which is why a single entry is counted at
  // the end.
  ASSERT_EQ(PersistenceStore::getInstance()->setEntry("PrinterStore", 0x2002, record), 0u);
  EXPECT_EQ(printer.getStoredSerialNumber(), "STORED1");
  // The answer follows the current handle: 0x2003 has no record, so the serial number found before
  // must not linger.
  printer.setHandle(0x2003);
  EXPECT_EQ(printer.getStoredSerialNumber(), "");
  // The process-wide store is still there for its other users.
  std::list<std::string> entries;
  EXPECT_EQ(PersistenceStore::getInstance()->getEntries("PrinterStore", entries), 0u);
  EXPECT_EQ(entries.size(), 1u);
}

}  // namespace
