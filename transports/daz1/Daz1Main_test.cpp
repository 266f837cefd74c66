// The plug-in's exports and its process-wide objects, on the static twin.
#include "transports/daz1/Daz1Main.h"

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "service/model/frame/Visitor.h"
#include "service/model/plugins/ConnectionManager.h"
#include "service/model/plugins/Discoverer.h"
#include "service/model/plugins/TransportExports.h"
#include "transports/daz1/core/Daz1Settings.h"

#include <gtest/gtest.h>

// The sizes count the terminating zero: "DAZ1" is 4 characters and needs 5 bytes, the info text is
// 75 and needs 76. One byte less gives 122, ERROR_INSUFFICIENT_BUFFER, with the needed size still
// told and the buffer left an empty string.
TEST(Daz1MainTest, NameAndInfoTellTheirLengthAndRefuseASmallBuffer) {
  struct Case {
    DWORD (*get)(char*, DWORD, DWORD*);
    DWORD size;
    DWORD expected;
    DWORD needed;
    std::string text;
  } cases[] = {
      {TransportGetName, 5, 0, 5, "DAZ1"},
      {TransportGetName, 4, 122, 5, ""},
      {TransportGetInfo, 76, 0, 76, "<Transport>DAZ1</Transport><TransportType>NETWORK_TRANSPORT</TransportType>"},
      {TransportGetInfo, 75, 122, 76, ""},
  };
  for (const Case& c : cases) {
    char buffer[128] = {};
    DWORD needed = 0;
    EXPECT_EQ(c.get(buffer, c.size, &needed), c.expected);
    EXPECT_EQ(needed, c.needed);
    EXPECT_EQ(std::string(buffer), c.text);
  }
  // No TransportInitialize has been called in this test: these two exports do not depend on a
  // start.
  EXPECT_EQ(TransportInstall(), 0);
  EXPECT_EQ(TransportUninstall(), 0);
}

TEST(Daz1MainTest, StartMakesTheSettingTheVisitorsAndTheManagersAndStopUndoesIt) {
  ASSERT_EQ(TransportInitialize(), 0);
  EXPECT_TRUE(Daz1Main::isStarted());
  DWORD enabled = 0;
  EXPECT_TRUE(QmxSettings().getLong(daz1::kSettingsKey, "EnableAutoConfigure", enabled, 0));
  EXPECT_EQ(enabled, 1u);
  VisitorManager* visitors = TransportGetVisitorManager();
  ASSERT_NE(visitors, nullptr);
  // The third name is a whole property description, not a short word, and the visitor must give it
  // back unchanged.
  for (const char* name : {"cacheVisitor", "npaDataVisitor", "<Name>IpAddress</Name><Type>Long</Type><Access>Writeable</Access>"}) {
    Visitor* visitor = visitors->doGet(name);
    EXPECT_EQ(visitor->getName(), name);
    EXPECT_EQ(visitor->getErrorCode(), 0);
    visitors->doRelease(visitor);
  }
  // An unknown name still yields a visitor, which reports the failure through its error code and
  // is released like the others.
  Visitor* unknown = visitors->doGet("unknownVisitor");
  EXPECT_EQ(unknown->getErrorCode(), ERROR_INVALID_FUNCTION);
  visitors->doRelease(unknown);
  ASSERT_NE(TransportGetConnectionManager(), nullptr);
  Discoverer* discoverer = TransportGetDiscoverer();
  ASSERT_NE(discoverer, nullptr);
  char defaults[128] = {};
  DWORD needed = 0;
  EXPECT_EQ(discoverer->doGetDiscoveryDefaults(defaults, sizeof defaults, &needed), 0);
  EXPECT_EQ(std::string(defaults), "<LocalSubnet>1</LocalSubnet><RemoteSubnets></RemoteSubnets>");
  // A text with RemoteSubnets but no LocalSubnet is refused with 87, ERROR_INVALID_PARAMETER.
  EXPECT_EQ(discoverer->doSetDiscoveryDefaults("<RemoteSubnets></RemoteSubnets>"), 87);
  EXPECT_EQ(TransportInitialize(), 0);  // again: nothing new
  // Starts are not counted: one stop undoes both calls of TransportInitialize.
  EXPECT_EQ(TransportUninitialize(), 0);
  EXPECT_FALSE(Daz1Main::isStarted());
}
