// The connection factories, the connection manager and the visitor manager:
// which stacks the names build, one connection shared per device address,
// and the visitors the core asks for by name, against the simulated device.
#include "transports/daz1/connection/Daz1ConnectionFactory.h"
#include "transports/daz1/connection/Daz1ConnectionFactoryManager.h"
#include "transports/daz1/connection/Daz1ConnectionManager.h"
#include "transports/daz1/connection/Daz1VisitorManager.h"
#include "transports/daz1/connection/Daz1Visitors.h"
#include "transports/daz1/testing/SimDevices.h"

#include "service/model/frame/NullDevice.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/testing/ComponentProbe.h"
#include "sim/NetDevice.h"
#include "sim/testing/NetPeer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace model_testing;

namespace {

// The transport's process-wide objects as its start makes them.
struct Transport {
  Transport() {
    factories.push_back(std::make_unique<Daz1BidiConnectionFactory>());
    factories.push_back(std::make_unique<Daz1PrintConnectionFactory>());
    factories.push_back(std::make_unique<Daz1CacheConnectionFactory>());
    factories.push_back(std::make_unique<Daz1ConfigurationConnectionFactory>());
    factories.push_back(std::make_unique<Daz1DiscoveryConnectionFactory>());
    Daz1VisitorManager::getInstance()->registerPrototype(std::make_unique<Daz1CacheVisitor>());
    Daz1VisitorManager::getInstance()->registerPrototype(std::make_unique<Daz1NpaVisitor>());
    Daz1VisitorManager::getInstance()->registerPrototype(
        std::make_unique<Daz1HostSettingVisitor>(Daz1HostSettingVisitor::kPortname));
    Daz1VisitorManager::getInstance()->registerPrototype(
        std::make_unique<Daz1HostSettingVisitor>(Daz1HostSettingVisitor::kTrueEndOfJob));
  }
  ~Transport() {
    Daz1ConnectionManager::destroyInstance();
    factories.clear();
    Daz1ConnectionFactoryManager::destroyInstance();
    Daz1VisitorManager::destroyInstance();
  }
  std::vector<std::unique_ptr<Daz1ConnectionFactory>> factories;
};

std::string deviceText(ULONG address, LONG port, bool withPort = true) {
  std::string text;
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(address));
  if (withPort) setLongProperty(text, PropertyKey::IpPort, port);
  return text;
}

DWORD visit(LinkedComponent* connection, LinkedComponent& requester, const std::string& name, Data* data = nullptr) {
  Visitor* visitor = Daz1VisitorManager::getInstance()->doGet(name);
  visitor->setData(data);
  visitor->setTarget(&requester);
  connection->doAccept(*visitor);
  const DWORD result = visitor->getErrorCode();
  Daz1VisitorManager::getInstance()->doRelease(visitor);
  return result;
}

}  // namespace

TEST(Daz1ConnectionsTest, OneConnectionServesEveryRequestForAnAddressUntilItsLastRelease) {
  Transport transport;
  ComponentProbe device;
  Daz1ConnectionManager* manager = Daz1ConnectionManager::getInstance();
  const std::string text = deviceText(0x7F000001, 9);
  LinkedComponent* print = manager->get(&device, text, "print");
  LinkedComponent* bidi = manager->get(&device, text, "bidi");
  ASSERT_NE(print, &NullDevice::getInstance());
  EXPECT_EQ(print, bidi);
  EXPECT_EQ(print->getName(), "print");
  EXPECT_EQ(print->getCount(), 2);
  EXPECT_EQ(manager->doRelease(print), 0);
  EXPECT_EQ(Daz1ConnectionFactoryManager::getInstance()->connectionCount(), 1u);
  EXPECT_EQ(manager->doRelease(bidi), 0);
  EXPECT_EQ(Daz1ConnectionFactoryManager::getInstance()->connectionCount(), 0u);
  EXPECT_EQ(manager->connectionCount(), 0u);
}

TEST(Daz1ConnectionsTest, WhatCannotBeBuiltGetsTheNullConnection) {
  Transport transport;
  ComponentProbe device;
  Daz1ConnectionManager* manager = Daz1ConnectionManager::getInstance();
  struct Case {
    std::string text;
    const char* name;
  } cases[] = {
      {"", "print"},                                    // no address
      {deviceText(0x7F000001, 9, false), "bidi"},       // no port
      {deviceText(0x7F000001, 9), "nosuchfactory"},
  };
  for (const Case& c : cases) {
    LinkedComponent* connection = manager->get(&device, c.text, c.name);
    EXPECT_EQ(connection, &NullDevice::getInstance()) << c.name;
    EXPECT_EQ(manager->doRelease(connection), 0);
  }
  EXPECT_EQ(manager->connectionCount(), 0u);
  EXPECT_EQ(Daz1ConnectionFactoryManager::getInstance()->connectionCount(), 0u);
}

TEST(Daz1ConnectionsTest, AConfigurationConnectionNeedsNoNetworkValueAndCannotBeOpened) {
  Transport transport;
  ComponentProbe requester;
  LinkedComponent* connection = Daz1ConnectionFactoryManager::getInstance()->make(&requester, "configuration", "");
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->getName(), "configuration");
  EXPECT_EQ(connection->open(), ERROR_BUSY);
  EXPECT_EQ(visit(connection, requester, "npaDataVisitor"), 0);  // passes the session with nowhere to go
  Daz1ConnectionFactoryManager::getInstance()->unmake(connection);
  EXPECT_EQ(Daz1ConnectionFactoryManager::getInstance()->connectionCount(), 0u);
}

TEST(Daz1ConnectionsTest, RegisteredVisitorsWorkOnTheirLayersAndOthersAnswerOne) {
  sim::testing::Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(daz1::testing::simConfig(stage.device, stage.daz1Port));
  ASSERT_EQ(device.start(), "");
  Transport transport;
  ComponentProbe requester;
  const std::string text = deviceText(stage.device, stage.daz1Port);
  Daz1ConnectionFactoryManager* factories = Daz1ConnectionFactoryManager::getInstance();

  LinkedComponent* cache = factories->make(&requester, "cache", text);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(visit(cache, requester, "cacheVisitor"), 0);
  ASSERT_EQ(requester.accepted().size(), 1u);
  EXPECT_EQ(requester.accepted()[0][0], 0xA5);
  factories->unmake(cache);

  LinkedComponent* print = factories->make(&requester, "print", text);
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(visit(print, requester, "no such visitor"), 1);
  ASSERT_EQ(print->open(), 0);
  const unsigned char jobStart[] = {0xA5, 0x00, 0x03, 0x10, 0x05, 0x00};
  Data request(jobStart, 6);
  EXPECT_EQ(visit(print, requester, "npaDataVisitor", &request), 0);
  EXPECT_EQ(device.npaRequests().size(), 1u);
  EXPECT_EQ(print->close(), 0);
  factories->unmake(print);
  EXPECT_EQ(factories->connectionCount(), 0u);
}

// The port name and the true-end-of-job switch are the host's settings for
// the device: the configuration connection takes them (the core then
// stores them with the record); any other connection answers 1.
TEST(Daz1ConnectionsTest, HostSettingsAreTakenOnlyByTheConfigurationConnection) {
  sim::testing::Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(daz1::testing::simConfig(stage.device, stage.daz1Port));
  ASSERT_EQ(device.start(), "");
  Transport transport;
  ComponentProbe requester;
  const std::string text = deviceText(stage.device, stage.daz1Port);
  struct Case {
    const char* connectionName;
    const char* visitorName;
    DWORD result;
  };
  const Case cases[] = {
      {"configuration", Daz1HostSettingVisitor::kPortname, 0},
      {"configuration", Daz1HostSettingVisitor::kTrueEndOfJob, 0},
      {"configuration", "Portname", 1},
      {"configuration", PNQT_PROPERTY_KEY("Nickname", "String", "Writeable"), 1},
      {"print", Daz1HostSettingVisitor::kPortname, 1},
      {"cache", Daz1HostSettingVisitor::kTrueEndOfJob, 1},
  };
  Daz1ConnectionFactoryManager* factories = Daz1ConnectionFactoryManager::getInstance();
  for (const Case& c : cases) {
    LinkedComponent* connection = factories->make(&requester, c.connectionName, text);
    ASSERT_NE(connection, nullptr) << c.connectionName;
    Data data(text);
    EXPECT_EQ(visit(connection, requester, c.visitorName, &data), c.result) << c.connectionName << " " << c.visitorName;
    factories->unmake(connection);
  }
  EXPECT_EQ(factories->connectionCount(), 0u);
  // Nothing went to the device.
  EXPECT_TRUE(device.npaRequests().empty());
}
