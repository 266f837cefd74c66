// The serial number from the serial-number library's double in the root's
// printer driver folder.
#include "center/util/COMxInterface.h"

#include "center/testing/CenterTesting.h"
#include "platform/files/testing/FileHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using center::testing::kSerialSetting;

// The protected steps, as the tests reach them.
class SerialNumberPeer : public CCOMxInterface {
 public:
  int Expand(CString& name) { return ExpandDllPath(name); }
};

TEST(COMxInterfaceTest, TheSerialNumberComesFromTheLibraryInTheDriverFolderOncePerObject) {
  platform::setRootSetting(kSerialSetting, "SN5550100");
  {
    CCOMxInterface none;
    EXPECT_EQ(none.GetPrinterSerialNumber(), CString()) << "no library installed";
  }
  ASSERT_TRUE(center::testing::installSerialNumberLibrary());
  CCOMxInterface serial;
  EXPECT_EQ(serial.GetPrinterSerialNumber(), CString("SN5550100"));
  EXPECT_EQ(platform::testing::readText("C:\\comx.log"), "Nuvela K470\n") << "the model asked about";
  EXPECT_EQ(serial.GetPrinterSerialNumber(), CString()) << "an object answers one query";
  platform::setRootSetting("comxresult", "5");
  CCOMxInterface failing;
  EXPECT_EQ(failing.GetPrinterSerialNumber(), CString());
}

TEST(COMxInterfaceTest, TheDriverFolderFollowsTheWindowsVersion) {
  const struct {
    const char* os;
    const char* path;
  } cases[] = {{"98", "C:\\WINDOWS\\system32\\pnqtCOMx.dll"},
               {"me", "C:\\WINDOWS\\system32\\pnqtCOMx.dll"},
               {"nt4", "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\2\\pnqtCOMx.dll"},
               {"2000", "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\pnqtCOMx.dll"},
               {"xp", "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\pnqtCOMx.dll"}};
  for (const auto& c : cases) {
    platform::setRootSetting("os", c.os);
    SerialNumberPeer peer;
    CString name("pnqtCOMx.dll");
    EXPECT_EQ(peer.Expand(name), 1) << c.os;
    EXPECT_EQ(std::string(name), c.path) << c.os;
  }
  SerialNumberPeer peer;
  CString empty;
  EXPECT_EQ(peer.Expand(empty), 0);
  EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
