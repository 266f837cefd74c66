// The serial-number readers of both printer generations against simulated
// printers that answer in many shapes.
#include "transports/usb1/discovery/UsbCpdPrinter.h"

#include "export/Common/Data.h"
#include "export/Common/PersistenceStore.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/SimDevice.h"
#include "transports/usb1/core/Usb1ConnectionManager.h"
#include "transports/usb1/discovery/UsbBpdPrinter.h"
#include "transports/usb1/discovery/UsbIdentityProbes.h"
#include "transports/usb1/testing/DiscoveryTesting.h"
#include "transports/usb1/testing/PrinterDiscoveryStack.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace usb1_testing;

class SerialNumberReaderTest : public DiscoveryFixture {
 protected:
  void SetUp() override {
    DiscoveryFixture::SetUp();
    stack = std::make_unique<PrinterDiscoveryStack>();
  }
  void TearDown() override {
    stack.reset();
    device.reset();
    DiscoveryFixture::TearDown();
  }

  // The record the printer discoverer hands the reader.
  std::string plug(sim::Generation generation) {
    sim::Config config;
    config.printer = generation;
    config.scanner = sim::Generation::None;
    config.hid = false;
    config.identity.serialNumber = "SIM42";
    config.identity.portNumber = 4;
    device = std::make_unique<sim::SimDevice>(config);
    EXPECT_EQ(device->plugIn(), 0u);
    UsbDevice record = makeRecord(generation == sim::Generation::Cpd ? "CpdPrinter" : "BpdPrinter", 0x0C5D, 0x2F71, "",
                                  printerHandle(4), 4, device->path(sim::InterfaceKind::Printer));
    return record.getAttributes();
  }

  std::unique_ptr<PrinterDiscoveryStack> stack;
  std::unique_ptr<sim::SimDevice> device;
};

sim::Bytes cpdReply(const sim::Bytes& field) {
  sim::Bytes reply = {0xA5, 0x00, 0x00, 0x50, 0xE0, 0x81, 0x00, 0x02, 0x00, 0x16};
  reply.insert(reply.end(), field.begin(), field.end());
  reply[2] = static_cast<std::uint8_t>(reply.size() - 3);
  return reply;
}

TEST_F(SerialNumberReaderTest, CpdReplyShapes) {
  const struct {
    const char* name;
    sim::Bytes field;  // from byte 10 on
    std::string serial;
  } cases[] = {
      {"trailing blanks", {8, 'A', 'B', '1', '2', '3', ' ', ' ', ' '}, "AB123"},
      {"trailing zeros and blanks", {6, 'X', '9', 0, ' ', 0, 0}, "X9"},
      {"one blank stays", {1, ' '}, " "},
      // The first byte stays, but a zero byte ends the text.
      {"padding only", {3, 0, 0, 0}, ""},
      {"zero inside", {5, 'A', 0, 'B', ' ', ' '}, "A"},
      {"empty field", {0}, ""},
      {"one byte short", {4, 'A', 'B', 'C'}, ""},
      {"no length byte", {}, ""},
      {"longer than its field", {2, 'O', 'K', 'x', 'y'}, "OK"},
  };
  const std::string attributes = plug(sim::Generation::Cpd);
  for (const auto& c : cases) {
    device->clearNpaRules();
    sim::NpaRule rule;
    rule.prefix = {0xA5, 0x00, 0x07, 0x50, 0xE0, 0x81};
    rule.reply = cpdReply(c.field);
    device->addNpaRule(rule);
    UsbCpdPrinter reader(attributes);
    EXPECT_EQ(reader.getSerialNumber(), c.serial) << c.name;
  }
}

TEST_F(SerialNumberReaderTest, PacketsOutsideTheQueryAreIgnored) {
  const std::string attributes = plug(sim::Generation::Cpd);
  UsbCpdPrinter reader(attributes);
  const sim::Bytes unasked = cpdReply({3, 'B', 'A', 'D'});
  Data data(unasked.data(), static_cast<int>(unasked.size()));
  reader.doAccept(data);
  EXPECT_EQ(reader.getSerialNumber(), "SIM42");
  // The record's own field is not the query.
  EXPECT_EQ(static_cast<const UsbDevice&>(reader).getSerialNumber(), "");
}

TEST_F(SerialNumberReaderTest, ABpdPrinterWhoseNpaModeFailsIsNotAsked) {
  const std::string attributes = plug(sim::Generation::Bpd);
  sim::Fault fault;
  fault.writeError = ERROR_GEN_FAILURE;
  device->setFault(sim::InterfaceKind::Printer, "\\PIPE00", fault);
  UsbBpdPrinter reader(attributes);
  EXPECT_EQ(reader.getSerialNumber(), "");
  EXPECT_TRUE(device->npaRequests().empty());
  // Its stored number is still answered.
  std::string record;
  setStringProperty(record, PropertyKey::SerialNumber, "STORED");
  ASSERT_EQ(PersistenceStore::getInstance()->setEntry("PrinterStore", printerHandle(4), record), 0u);
  EXPECT_EQ(UsbBpdPrinter(attributes).getSerialNumber(), "STORED");
}

TEST_F(SerialNumberReaderTest, APrinterHeldOpenElsewhereAnswersThroughItsHolder) {
  const std::string attributes = plug(sim::Generation::Cpd);
  // Another holder's connection for the same handle: the reply goes to it.
  LinkedComponent holder;
  LinkedComponent* held = Usb1ConnectionManager::getInstance()->forceGet(&holder, attributes, "bidi");
  ASSERT_EQ(held->open(), 0);
  UsbCpdPrinter reader(attributes);
  EXPECT_EQ(reader.getSerialNumber(), "");
  held->close();
  Usb1ConnectionManager::getInstance()->doRelease(held);
  EXPECT_EQ(UsbCpdPrinter(attributes).getSerialNumber(), "SIM42");
}

TEST_F(SerialNumberReaderTest, AnUnopenablePrinterAnswersEmpty) {
  const std::string attributes = plug(sim::Generation::Cpd);
  device->unplug();
  EXPECT_EQ(UsbCpdPrinter(attributes).getSerialNumber(), "");
  EXPECT_EQ(UsbBpdPrinter(attributes).getSerialNumber(), "");
  EXPECT_EQ(Usb1ConnectionManager::getInstance()->getConnectionCount(), 0);
}

}  // namespace
