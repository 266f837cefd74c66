#include "transports/usb1/core/Usb1ConnectionManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "service/model/frame/Device.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/print/Usb1AlertPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1BidiPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1NpaBidiPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1NpaPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1PrintConnectionFactory.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;

// A device object of the core as the factory manager's discovery visitor
// reaches it.
class RecordingDevice : public Device {
 public:
  void doUpdate() override { ++updates; }
  int updates = 0;
};

class Usb1ConnectionTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    print = std::make_unique<Usb1PrintConnectionFactory>();
    bidi = std::make_unique<Usb1BidiPrintConnectionFactory>();
    alert = std::make_unique<Usb1AlertPrintConnectionFactory>();
    npaPrint = std::make_unique<Usb1NpaPrintConnectionFactory>();
    npaBidi = std::make_unique<Usb1NpaBidiPrintConnectionFactory>();
  }

  void TearDown() override {
    Usb1ConnectionManager::destroy();
    npaBidi.reset();
    npaPrint.reset();
    alert.reset();
    bidi.reset();
    print.reset();
    PrintFixture::TearDown();
  }

  static UsbDevice record(int handle, const std::string& kind = "CpdPrinter", const std::string& path = "\\\\?\\p1") {
    UsbDevice device;
    device.setHandle(handle);
    device.setDevice(kind);
    device.setDevicePath(path);
    device.setVid(0x0C5D);
    device.setPid(0x2F71);
    device.setSerialNumber("SN" + std::to_string(handle));
    return device;
  }

  static int depth(LinkedComponent* top) {
    int n = 0;
    for (LinkedComponent* c = top; c; c = c->getPeer(1)) ++n;
    return n;
  }

  static Usb1PrintAdapter* adapterOf(LinkedComponent* top) {
    LinkedComponent* c = top;
    while (c->getPeer(1)) c = c->getPeer(1);
    return dynamic_cast<Usb1PrintAdapter*>(c);
  }

  std::unique_ptr<Usb1PrintConnectionFactory> print;
  std::unique_ptr<Usb1BidiPrintConnectionFactory> bidi;
  std::unique_ptr<Usb1AlertPrintConnectionFactory> alert;
  std::unique_ptr<Usb1NpaPrintConnectionFactory> npaPrint;
  std::unique_ptr<Usb1NpaBidiPrintConnectionFactory> npaBidi;
};

TEST_F(Usb1ConnectionTest, FactoryKeysFollowTheDeviceKind) {
  const struct {
    const char* kind;
    const char* connection;
    const char* key;
  } cases[] = {
      {"CpdPrinter", "print", "printerprint"},
      {"CpdPrinter", "bidi", "printerbidi"},
      {"CpdPrinter", "alert", "printeralert"},
      {"BpdPrinter", "print", "printernpaWrapPrint"},
      {"BpdPrinter", "bidi", "printernpaBidi"},
      {"BpdPrinter", "alert", "printeralert"},
      {"CpdScanner", "bidi", "scannerbidi"},
      {"BpdScanner", "bidi", "bpdScannerbidi"},
      {"CpdHid", "alert", "hidalert"},
      {"BpdHid", "x", "hidx"},
      {"", "bidi", "bidi"},
      {"cpdprinter", "print", "print"},
  };
  for (const auto& c : cases) {
    UsbDevice device;
    device.setDevice(c.kind);
    EXPECT_EQ(Usb1ConnectionFactoryManager::makeFactoryKey(c.connection, device), c.key) << c.kind << c.connection;
  }
}

TEST_F(Usb1ConnectionTest, TransportStringsAreChecked) {
  UsbDevices::getInstance()->doUpdate(record(0x2001).getAttributes());
  const std::string good = record(0x2001).getAttributes();
  auto with = [&](const char* key, const std::string& value) {
    std::string text = good;
    setStringProperty(text, key, value);
    return text;
  };
  auto withLong = [&](const char* key, LONG value) {
    std::string text = good;
    setLongProperty(text, key, value);
    return text;
  };
  const struct {
    std::string text;
    bool make;
    bool forceMake;
  } cases[] = {
      {good, true, true},
      {with(PropertyKey::Transport, "usb1"), false, false},
      {withLong(PropertyKey::WritePacketSize, 0), false, false},
      {withLong(PropertyKey::ReadPacketSize, 0), false, false},
      {withLong(PropertyKey::Handle, 0x2055), false, true},
      {"<Transport>USB1</Transport><WritePacketSize>64</WritePacketSize><ReadPacketSize>64</ReadPacketSize>", false,
       true},
      {"<Transport>USB1</Transport><ReadPacketSize>64</ReadPacketSize><Handle>8193</Handle>", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(print->validateTransportString(c.text, true), c.make) << c.text;
    EXPECT_EQ(print->validateTransportString(c.text, false), c.forceMake) << c.text;
  }
}

TEST_F(Usb1ConnectionTest, FactoriesBuildTheirChainsAndUnmakeOnlyTheirOwn) {
  RecordingDevice device;
  const std::string text = record(0x2001, "CpdPrinter").getAttributes();
  LinkedComponent* wrong = alert->doForceMake(&device, "printerbidi", text);
  EXPECT_TRUE(NullConnectable::isNull(wrong));

  LinkedComponent* four = alert->doForceMake(&device, "printeralert", text);
  ASSERT_FALSE(NullConnectable::isNull(four));
  EXPECT_EQ(four->getName(), "printeralert");
  EXPECT_EQ(four->getPeer(0), &device);
  EXPECT_EQ(depth(four), 4);
  ASSERT_NE(adapterOf(four), nullptr);

  LinkedComponent* five = npaBidi->doForceMake(&device, "printernpaBidi", text);
  EXPECT_EQ(depth(five), 5);
  LinkedComponent* other = bidi->doForceMake(&device, "printerbidi", text);
  EXPECT_NE(adapterOf(other), adapterOf(four));

  // Another factory's chain, or the null connection, is left alone.
  bidi->doUnMake(four);
  bidi->doUnMake(&NullConnectable::getInstance());
  EXPECT_EQ(depth(four), 4);
  alert->doUnMake(four);
  npaBidi->doUnMake(five);
  bidi->doUnMake(other);
}

TEST_F(Usb1ConnectionTest, OneConnectionPerHandleWhateverTheName) {
  RecordingDevice device;
  UsbDevices::getInstance()->doUpdate(record(0x2001).getAttributes());
  const std::string text = record(0x2001).getAttributes();
  Usb1ConnectionManager* manager = Usb1ConnectionManager::getInstance();
  LinkedComponent* first = manager->doGet(&device, text, "print");
  LinkedComponent* second = manager->doGet(&device, text, "bidi");
  ASSERT_FALSE(NullConnectable::isNull(first));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->getName(), "printerprint");
  EXPECT_EQ(first->getCount(), 2);
  EXPECT_EQ(manager->doForceGet(&device, text, "alert"), first);
  EXPECT_EQ(first->getCount(), 3);
  EXPECT_EQ(manager->doRelease(first), 0);
  EXPECT_EQ(manager->doRelease(first), 0);
  EXPECT_EQ(manager->findConnection(0x2001), first);
  EXPECT_EQ(manager->doRelease(first), 0);
  EXPECT_EQ(manager->findConnection(0x2001), nullptr);
  EXPECT_EQ(manager->getConnectionCount(), 0);
}

TEST_F(Usb1ConnectionTest, ABpdPrintersPrintChannelIsWrapped) {
  RecordingDevice device;
  UsbDevices::getInstance()->doUpdate(record(0x2002, "BpdPrinter").getAttributes());
  LinkedComponent* connection =
      Usb1ConnectionManager::getInstance()->doGet(&device, record(0x2002, "BpdPrinter").getAttributes(), "print");
  EXPECT_EQ(connection->getName(), "printernpaWrapPrint");
  EXPECT_EQ(depth(connection), 5);
  Usb1ConnectionManager::getInstance()->doRelease(connection);
}

TEST_F(Usb1ConnectionTest, FailedRequestsAnswerTheNullConnectionUnregistered) {
  RecordingDevice device;
  Usb1ConnectionManager* manager = Usb1ConnectionManager::getInstance();
  // Not in the device cache (a discovery cycle finds nothing either).
  LinkedComponent* absent = manager->doGet(&device, record(0x2003).getAttributes(), "print");
  EXPECT_TRUE(NullConnectable::isNull(absent));
  // No factory for the key, every time.
  UsbDevices::getInstance()->doUpdate(record(0x2001).getAttributes());
  EXPECT_TRUE(NullConnectable::isNull(manager->doGet(&device, record(0x2001).getAttributes(), "cache")));
  EXPECT_TRUE(NullConnectable::isNull(manager->doGet(&device, record(0x2001, "").getAttributes(), "bidi")));
  EXPECT_EQ(manager->getConnectionCount(), 0);
  EXPECT_EQ(manager->doRelease(&NullConnectable::getInstance()), 0);
  EXPECT_EQ(NullConnectable::getInstance().open(), ERROR_INVALID_HANDLE);
  Data data(std::string("x"));
  NullConnectable::getInstance().doWrite(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_INVALID_HANDLE);
}

TEST_F(Usb1ConnectionTest, AConnectionWithoutAHandleIsNotSharedButIsUnmadeByItsRelease) {
  RecordingDevice device;
  std::string text =
      "<Device>CpdPrinter</Device><Transport>USB1</Transport><WritePacketSize>64</WritePacketSize>"
      "<ReadPacketSize>64</ReadPacketSize>";
  Usb1ConnectionManager* manager = Usb1ConnectionManager::getInstance();
  LinkedComponent* first = manager->doForceGet(&device, text, "bidi");
  LinkedComponent* second = manager->doForceGet(&device, text, "bidi");
  ASSERT_FALSE(NullConnectable::isNull(first));
  EXPECT_NE(first, second);
  EXPECT_EQ(manager->getConnectionCount(), 0);
  // Each release unmakes its chain (the sanitizer reports a chain that is lost).
  manager->doRelease(first);
  manager->doRelease(second);
}

TEST_F(Usb1ConnectionTest, AMovedInterfaceGivesTheDeviceItsNewTransportStringFirst) {
  RecordingDevice device;
  UsbDevices::getInstance()->doUpdate(record(0x2001, "CpdPrinter", "\\\\?\\new").getAttributes());
  const std::string old = record(0x2001, "CpdPrinter", "\\\\?\\old").getAttributes();
  device.setTransportString(old);
  LinkedComponent* connection = Usb1ConnectionManager::getInstance()->doGet(&device, old, "print");
  ASSERT_FALSE(NullConnectable::isNull(connection));
  EXPECT_EQ(device.updates, 1);
  std::string path;
  EXPECT_EQ(getStringProperty(device.getTransportString(), PropertyKey::DevicePath, path), 0);
  EXPECT_EQ(path, "\\\\?\\new");
  EXPECT_EQ(adapterOf(connection)->getDeviceRecord().getDevicePath(), "\\\\?\\new");
  Usb1ConnectionManager::getInstance()->doRelease(connection);
  // A forced make keeps the path it was given.
  LinkedComponent* forced = Usb1ConnectionManager::getInstance()->doForceGet(&device, old, "print");
  EXPECT_EQ(adapterOf(forced)->getDeviceRecord().getDevicePath(), "\\\\?\\old");
  EXPECT_EQ(device.updates, 1);
  Usb1ConnectionManager::getInstance()->doRelease(forced);
}

TEST_F(Usb1ConnectionTest, TheFirstFactoryOfANameStaysInCharge) {
  Usb1PrintConnectionFactory second;
  RecordingDevice device;
  const std::string text = record(0x2001).getAttributes();
  LinkedComponent* connection = Usb1ConnectionFactoryManager::getInstance()->doForceMake(&device, "print", text);
  ASSERT_FALSE(NullConnectable::isNull(connection));
  // The chain goes back to the registered factory (the first one).
  Usb1ConnectionFactoryManager::getInstance()->doUnMake(connection);
}

// A chain whose unmaking needs the managers from another thread and waits
// for it, as a print adapter being stopped waits for a reader that is
// reading a serial number over a connection of its own in a rediscovery.
class ReenteringChain : public LinkedComponent {
 public:
  ReenteringChain(std::string other, std::thread& helper, bool& reentered)
      : other(std::move(other)), helper(helper), reentered(reentered) {}
  ~ReenteringChain() override {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    helper = std::thread([text = other, done = std::move(done)]() mutable {
      Usb1ConnectionManager* manager = Usb1ConnectionManager::getInstance();
      manager->doRelease(manager->forceGet(nullptr, text, "alert"));
      done.set_value();
    });
    reentered = finished.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  }

 private:
  std::string other;
  std::thread& helper;
  bool& reentered;
};

class ReenteringFactory : public Usb1ConnectionFactory {
 public:
  ReenteringFactory(std::string other, std::thread& helper, bool& reentered)
      : other(std::move(other)), helper(helper), reentered(reentered) {
    setName(kName);
    Usb1ConnectionFactoryManager::getInstance()->addFactory(kName, this);
  }
  ~ReenteringFactory() override { Usb1ConnectionFactoryManager::getInstance()->removeFactory(kName); }
  LinkedComponent* doMake(LinkedComponent*, const std::string&, const std::string&) override {
    return named(new ReenteringChain(other, helper, reentered));
  }
  LinkedComponent* doForceMake(LinkedComponent*, const std::string&, const std::string&) override {
    return named(new LinkedComponent());
  }
  void doUnMake(LinkedComponent* connection) override { delete connection; }

 private:
  static constexpr const char* kName = "hidalert";
  static LinkedComponent* named(LinkedComponent* component) {
    component->setName(kName);
    return component;
  }
  std::string other;
  std::thread& helper;
  bool& reentered;
};

TEST_F(Usb1ConnectionTest, AChainIsUnmadeOutsideTheManagersLocks) {
  std::thread helper;
  bool reentered = false;
  const std::string panel = record(0x2101, "CpdHid").getAttributes();
  ReenteringFactory factory(record(0x2102, "CpdHid").getAttributes(), helper, reentered);
  Usb1ConnectionManager* manager = Usb1ConnectionManager::getInstance();
  LinkedComponent* connection = manager->get(nullptr, panel, "alert");
  ASSERT_EQ(connection->getName(), "hidalert");
  manager->doRelease(connection);
  EXPECT_TRUE(reentered) << "the unmaking chain could not reach the connection manager";
  // The same at the transport's stop, which unmakes what is left.
  connection = manager->get(nullptr, panel, "alert");
  reentered = false;
  helper.join();
  Usb1ConnectionManager::destroy();
  EXPECT_TRUE(reentered) << "the stop's unmaking could not reach the connection manager";
  helper.join();
}

}  // namespace
