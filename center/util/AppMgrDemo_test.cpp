// The demo edition's "QCTR_APP.INI", beside the center program, read on a
// root that holds two of the programs it names.
#include "center/util/AppMgr.h"
#include "platform/files/testing/FileHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoAppListTest, TheDemoEditionsListFindsTheProgramsTheRootHolds) {
  ASSERT_TRUE(platform::testing::writeText("C:\\WINDOWS\\wordpad.exe", "MZ"));
  ASSERT_TRUE(platform::testing::writeText("C:\\WINDOWS\\notepad.exe", "MZ"));
  tagVIEWAPPINFO* list = nullptr;
  CAppMgr manager;
  char name[] = "QCTR_APP.INI";
  char drives[] = "C";
  ASSERT_EQ(manager.FindINIApp(&list, name, drives), 2);
  EXPECT_STREQ(list[0].szDisplayName, "WordPad");
  EXPECT_STREQ(list[0].szAppPath, "C:\\WINDOWS\\wordpad.exe");
  EXPECT_STREQ(list[0].szFileTypes, "RTF,TXT");
  EXPECT_STREQ(list[1].szDisplayName, "Notepad");
  EXPECT_STREQ(list[1].szAppPath, "C:\\WINDOWS\\notepad.exe");
  delete[] list;
}

}  // namespace
