#include "service/model/plugins/Transports.h"

#include "export/Common/OsVersion.h"
#include "export/Common/QmxSettings.h"
#include "service/model/frame/LinkedComponent.h"
#include "service/model/frame/Visitor.h"
#include "service/model/plugins/ConnectionManager.h"
#include "service/model/plugins/Discoverer.h"
#include "service/testing/FakeTransportHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using fake_transport::calls;
using fake_transport::isLoaded;

class TransportsTest : public ServiceFixture {
 protected:
  // Asks for the instance at every call and keeps no pointer, because destroyInstance() deletes
  // the object.
  Transports* transports() { return Transports::getInstance(); }
  // Leaves out the transport argument; its default is the name that registerTransport() registers,
  // so this text leads to the fake plug-in.
  std::string deviceText() { return fake_transport::deviceText(80, "CpdPrinter"); }
  // The name of the connection the device's transport hands out.
  std::string connectionName(const std::string& text, const char* channel = "bidi") {
    ConnectionManager* manager = transports()->getConnectionManager(text);
    LinkedComponent* connection = manager->doGet(nullptr, text, channel);
    // Copied into a string before the release, since the connection must not be touched after
    // doRelease().
    const std::string name = connection->getName();
    manager->doRelease(connection);
    return name;
  }
};

// Gives the names as a vector, so that they compare, order included, with the expected lists of
// the cases.
std::vector<std::string> list(std::list<std::string> names) { return {names.begin(), names.end()}; }

TEST_F(TransportsTest, WordsNameTheRegisteredTransports) {
  QmxSettings settings;
  ASSERT_TRUE(settings.setString(Transports::kLocalKey, "USB1", "PNQTusb1.dll", 0));
  ASSERT_TRUE(settings.setString(Transports::kNetworkKey, "DOV3", "PNQThbn3.dll", 0));
  struct Case {
    const char* word;
    std::vector<std::string> names;
  };
  // The group words are matched exactly: "local_transport" in small letters is no group word and
  // comes back as a name. "DAZ1" comes back too although it is not registered, so a returned name
  // is no proof of registration.
  const Case cases[] = {
      {"ALL_TRANSPORT", {"USB1", "DOV3"}},  {"LOCAL_TRANSPORT", {"USB1"}},  {"NETWORK_TRANSPORT", {"DOV3"}},
      {"USB1", {"USB1"}},                   {"DAZ1", {"DAZ1"}},             {"local_transport", {"local_transport"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::list<std::string> names;
    transports()->getTransportNames(c.word, names);
    EXPECT_EQ(list(names), c.names);
  }
}

// No transport is registered here: the filter decides from the two texts alone. Unlike
// getTransportNames(), it ignores case in both, so "PAR1" belongs to "local_transport" and "ipv4"
// to "NETWORK_TRANSPORT".
TEST_F(TransportsTest, FilterMatchesNamesToWordsWithoutCase) {
  struct Case {
    const char* name;
    const char* word;
    bool match;
  };
  const Case cases[] = {
      {"USB1", "usb1", true},          {"USB1", "ALL_TRANSPORT", true},      {"usb1", "LOCAL_TRANSPORT", true},
      {"PAR1", "local_transport", true}, {"DOV3", "LOCAL_TRANSPORT", false}, {"DAZ1", "NETWORK_TRANSPORT", true},
      {"ipv4", "NETWORK_TRANSPORT", true}, {"USB1", "NETWORK_TRANSPORT", false}, {"DOV3", "DAZ1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.word);
    EXPECT_EQ(Transports::matchTransportFilter(c.name, c.word), c.match);
  }
}

TEST_F(TransportsTest, PluginIsLoadedOnFirstNeedAndUnloadedWithTheList) {
  fake_transport::registerTransport();
  // Registering writes the settings but loads nothing; the first getter call below does that.
  EXPECT_FALSE(isLoaded());
  EXPECT_EQ(connectionName(deviceText()), "bidi");
  EXPECT_TRUE(isLoaded());
  // Loading a local transport ran one discovery with empty parameters.
  FakeTransportControl* control = fake_transport::control();
  // Stops the test here on null, since the next lines read through the pointer.
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->getDiscoverCount(), 1);
  EXPECT_EQ(control->getLastDiscoverParameters(), "");
  VisitorManager* visitors = transports()->getVisitorManager(deviceText());
  Visitor* visitor = visitors->doGet("npaDataVisitor");
  EXPECT_EQ(dynamic_cast<MarkingVisitor*>(visitor), nullptr);
  visitors->doRelease(visitor);
  EXPECT_EQ(connectionName(deviceText()), "bidi");
  // Three manager requests have been made by now, yet the log holds one initialise: later requests
  // reuse the loaded plug-in.
  EXPECT_EQ(calls(), "TransportInitialize;");
  // The connections and the visitor were released before this point; their code lies in the module
  // that is unloaded here.
  Transports::destroyInstance();
  EXPECT_FALSE(isLoaded());
  EXPECT_EQ(calls(), "TransportInitialize;TransportUninitialize;");
}

// Counterpart of the local case above: loading through the network list must not start a
// discovery, hence a count of 0 where the local transport had 1.
TEST_F(TransportsTest, NetworkTransportIsNotDiscoveredOnLoad) {
  fake_transport::registerTransport("DOV3", Transports::kNetworkKey);
  ASSERT_NE(transports()->getDiscoverer("DOV3"), nullptr);
  ASSERT_TRUE(isLoaded());
  EXPECT_EQ(fake_transport::control()->getDiscoverCount(), 0);
}

TEST_F(TransportsTest, WithoutPluginTheBuiltInObjectsAnswer) {
  fake_transport::registerTransport();
  // A non-zero initialise result makes the load fail, so the plug-in is registered but cannot be
  // had.
  fake_transport::setSetting(fake_transport::kInitializeResult, 1);
  // Three ways to have no plug-in: one that fails to initialise, a transport name that is not
  // registered, and a text with no transport in it.
  for (const std::string& text : {deviceText(), fake_transport::deviceText(1, "CpdPrinter", "NONE"),
                                  std::string("<Handle>1</Handle>")}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(connectionName(text), "null");
    VisitorManager* visitors = transports()->getVisitorManager(text);
    Visitor* visitor = visitors->doGet("npaDataVisitor");
    EXPECT_NE(dynamic_cast<MarkingVisitor*>(visitor), nullptr);
    visitors->doRelease(visitor);
  }
  Discoverer* discoverer = transports()->getDiscoverer("NONE");
  EXPECT_EQ(discoverer->doDiscover(""), 0);
  EXPECT_EQ(discoverer->doGetDiscoveryDefaults(nullptr, 0, nullptr), 1);
  EXPECT_EQ(discoverer->doSetDiscoveryDefaults(""), 1);
  // A failed initialise must not leave the module in the process.
  EXPECT_FALSE(isLoaded());
  EXPECT_EQ(transports()->loadTransportDll(fake_transport::kDefaultName, false), nullptr);
}

// The module is not registered, so the name "FAKE2" can come only from the plug-in's own answer.
// It is opened for the question and closed again, which the log shows as a full initialise and
// uninitialise pair.
TEST_F(TransportsTest, InfoOfAModuleNothingHoldsLoadsAndUnloadsIt) {
  fake_transport::setSetting(fake_transport::kTransportName, std::string("FAKE2"));
  std::string name;
  std::string kind;
  EXPECT_EQ(transports()->getTransportInfo(fake_transport::kModuleFile, name, kind), 0);
  EXPECT_EQ(name, "FAKE2");
  EXPECT_EQ(kind, "LOCAL_TRANSPORT");
  EXPECT_EQ(calls(), "TransportInitialize;TransportGetInfo;TransportUninitialize;");
  EXPECT_FALSE(isLoaded());
  fake_transport::setSetting(fake_transport::kInfoResult, 50);
  // The plug-in's own error number is handed on unchanged.
  EXPECT_EQ(transports()->getTransportInfo(fake_transport::kModuleFile, name, kind), 50);
}

TEST_F(TransportsTest, InfoOfALoadedModuleDoesNotInitializeItAgain) {
  fake_transport::registerTransport();
  ASSERT_NE(transports()->loadTransportDll(fake_transport::kDefaultName, false), nullptr);
  std::string name;
  std::string kind;
  EXPECT_EQ(transports()->getTransportInfo(fake_transport::kModuleFile, name, kind), 0);
  // One initialise, from the load, and no uninitialise: the question went to the module already
  // held, which stays loaded afterwards.
  EXPECT_EQ(calls(), "TransportInitialize;TransportGetInfo;");
  EXPECT_TRUE(isLoaded());
}

TEST_F(TransportsTest, AddRegistersTheModuleInTheListOfItsKind) {
  struct Case {
    const char* kind;
    const char* key;
  };
  // A kind that is neither local nor network is accepted with 0 but written to neither list; its
  // null key expresses that.
  for (const Case& c : {Case{"LOCAL_TRANSPORT", Transports::kLocalKey}, Case{"NETWORK_TRANSPORT", Transports::kNetworkKey},
                        Case{"SERIAL_TRANSPORT", nullptr}}) {
    SCOPED_TRACE(c.kind);
    fake_transport::setSetting(fake_transport::kTransportType, std::string(c.kind));
    EXPECT_EQ(transports()->addTransport(fake_transport::kModuleFile), 0);
    QmxSettings settings;
    std::string module;
    for (const char* key : {Transports::kLocalKey, Transports::kNetworkKey}) {
      const bool registered = settings.getString(key, fake_transport::kDefaultName, module, 0);
      // Compares pointers, not texts: both sides come from the same two constants, and null equals
      // neither.
      EXPECT_EQ(registered, c.key == key);
      if (registered) {
        EXPECT_EQ(module, fake_transport::kModuleFile);
      }
      // Clears the entry so that the next kind starts with both lists empty.
      settings.deleteValue(key, fake_transport::kDefaultName, 0);
    }
  }
}

TEST_F(TransportsTest, InstallRunsThePluginsInstallAndADiscovery) {
  // Registration comes first, because installTransport() works on a registered module; the next
  // test shows that it does nothing for one in neither list.
  ASSERT_EQ(transports()->addTransport(fake_transport::kModuleFile), 0);
  EXPECT_EQ(transports()->installTransport(fake_transport::kModuleFile), 0);
  EXPECT_NE(calls().find("TransportInstall;"), std::string::npos);
  ASSERT_NE(fake_transport::control(), nullptr);
  EXPECT_EQ(fake_transport::control()->getDiscoverCount(), 1);
  fake_transport::setSetting(fake_transport::kInstallResult, 5);
  // The plug-in's install error becomes the result.
  EXPECT_EQ(transports()->installTransport(fake_transport::kModuleFile), 5);
}

TEST_F(TransportsTest, InstallOfAnUnlistedKindDoesNothing) {
  fake_transport::setSetting(fake_transport::kTransportType, std::string("SERIAL_TRANSPORT"));
  EXPECT_EQ(transports()->addTransport(fake_transport::kModuleFile), 0);
  EXPECT_EQ(transports()->installTransport(fake_transport::kModuleFile), 0);
  EXPECT_EQ(calls().find("TransportInstall;"), std::string::npos);
}

TEST_F(TransportsTest, RemoveByNameOrModuleUnregistersAndUnloads) {
  for (const char* argument : {fake_transport::kDefaultName, fake_transport::kModuleFile}) {
    SCOPED_TRACE(argument);
    // Registered anew in each round, since the removal in the round before deleted the entry.
    fake_transport::registerTransport();
    // Loaded first, so that the later check proves an unload and not merely that nothing was ever
    // loaded.
    ASSERT_NE(transports()->loadTransportDll(fake_transport::kDefaultName, false), nullptr);
    ASSERT_TRUE(isLoaded());
    EXPECT_EQ(transports()->removeTransport(argument), 0);
    EXPECT_FALSE(isLoaded());
    std::string module;
    EXPECT_FALSE(QmxSettings().getString(Transports::kLocalKey, fake_transport::kDefaultName, module, 0));
  }
  // An unknown name gives 126, the code checkModuleFile() also uses for a plain name with no file
  // in the program's folder.
  EXPECT_EQ(transports()->removeTransport("NONE"), 126);
}

// The loader runs inside a process that serves every user: only a plain
// module file name of the program folder is ever loaded.
TEST_F(TransportsTest, OnlyPlainModuleNamesOfTheProgramFolderAreLoaded) {
  struct Case {
    const char* module;
    DWORD code;
  };
  // Anything with a folder or drive part gives 87, even "C:FakeTransport.dll", which has no
  // separator, and the bare "..". A plain name whose file is absent gets as far as the folder
  // check and gives 126.
  const Case cases[] = {
      {"..\\FakeTransport.dll", 87},
      {"C:\\Program Files\\PNQT\\FakeTransport.dll", 87},
      {"C:FakeTransport.dll", 87},
      {"/tmp/FakeTransport.so", 87},
      {"plugins/FakeTransport.dll", 87},
      {"..", 87},
      {"NotThere.dll", 126},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    EXPECT_EQ(Transports::checkModuleFile(c.module), c.code);
    // Written straight into the settings, past the check in addTransport(), so the load itself has
    // to refuse the name.
    QmxSettings().setString(Transports::kLocalKey, "EVIL", c.module, 0);
    EXPECT_EQ(transports()->loadTransportDll("EVIL", true), nullptr);
    EXPECT_EQ(connectionName(fake_transport::deviceText(1, "CpdPrinter", "EVIL")), "null");
    EXPECT_EQ(transports()->addTransport(c.module), c.code);
    std::string name;
    std::string kind;
    EXPECT_EQ(transports()->getTransportInfo(c.module, name, kind), c.code);
    EXPECT_FALSE(isLoaded());
  }
  // Empty after all the cases: no entry point of the module ran on any of the routes tried.
  EXPECT_EQ(calls(), "");
  EXPECT_EQ(Transports::checkModuleFile(fake_transport::kModuleFile), 0);
  // Letter case does not matter for the file name, and the next line shows that the extension may
  // be left out.
  EXPECT_EQ(Transports::checkModuleFile("faketransport.DLL"), 0);
  EXPECT_EQ(Transports::checkModuleFile("FakeTransport"), 0);
}

TEST_F(TransportsTest, RefusedModuleIsLogged) {
  // The log must be running before the refusal happens, or there is no line to find.
  startServiceLog();
  QmxSettings().setString(Transports::kLocalKey, "EVIL", "..\\Evil.dll", 0);
  EXPECT_EQ(transports()->loadTransportDll("EVIL", false), nullptr);
  EXPECT_NE(serviceLogText().find("Transports refused module file=\"..\\Evil.dll\""), std::string::npos)
      << serviceLogText();
}

TEST_F(TransportsTest, UsbTransportIsNotLoadedOnVersionFour) {
  fake_transport::registerTransport("USB1");
  platform::setRootSetting("os", "nt4");
  // A changed setting takes effect on reload, so each change of "os" needs one before the next
  // load.
  OsVersion::reload();
  EXPECT_EQ(transports()->loadTransportDll("USB1", false), nullptr);
  EXPECT_FALSE(isLoaded());
  platform::setRootSetting("os", "xp");
  OsVersion::reload();
  // The same registration now loads, so the earlier refusal was not remembered.
  EXPECT_NE(transports()->loadTransportDll("USB1", false), nullptr);
}

TEST_F(TransportsTest, RegisteredTransportsAreInstalledAndUninstalledOneByOne) {
  fake_transport::registerTransport();
  // A refused entry among the registered ones must neither end the loops nor let an exception out;
  // it leaves no trace in the expected calls.
  QmxSettings().setString(Transports::kNetworkKey, "EVIL", "..\\Evil.dll", 0);
  transports()->installRegisteredTransports();
  transports()->uninstallRegisteredTransports();
  // Each loop opens the module for itself and closes it again, hence two complete initialise and
  // uninitialise pairs.
  EXPECT_EQ(calls(),
            "TransportInitialize;TransportInstall;TransportUninitialize;"
            "TransportInitialize;TransportUninstall;TransportUninitialize;");
}

}  // namespace
