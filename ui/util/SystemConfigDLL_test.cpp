#include "ui/util/SystemConfigDLL.h"

#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui::testing::numberList;
using ui::testing::OptionLibrary;

TEST(SystemConfigDLLTest, AnswersAreBoundedByTheObjectsBuffers) {
  std::vector<WORD> many(40);
  for (WORD i = 0; i < many.size(); ++i) many[i] = static_cast<WORD>(500 + i);
  OptionLibrary config("wxhdcfg.dll", {numberList(10700, {7}), numberList(10701, many)},
                       {{10800, std::string(255, 'a')}, {10801, std::string(256, 'b')}, {10802, "short"}});
  SystemConfigDLL query;
  ASSERT_TRUE(query.Initialize("wxhdcfg.dll"));
  CString text = "before";
  EXPECT_EQ(query.GetItemData(10800, text), CString(std::string(255, 'a')));
  // One character more than the buffer holds: refused, the value kept.
  text = "kept";
  EXPECT_EQ(query.GetItemData(10801, text), CString(kConfigFailureText));
  EXPECT_EQ(text, CString("kept"));
  EXPECT_EQ(query.GetItemData(10802, text), CString("short"));
  DWORD value = 1;
  EXPECT_EQ(query.GetItemData(10700, value), 7u);
  // Forty values, more than the buffer's ten: the first one answers.
  EXPECT_EQ(query.GetItemData(10701, value), 500u);
  // A text query after a number query of a large item starts afresh.
  EXPECT_EQ(query.GetItemData(10802, text), CString("short"));
  value = 3;
  EXPECT_EQ(query.GetItemData(10999, value), kConfigFailureNumber);
  EXPECT_EQ(value, 3u);
  EXPECT_EQ(query.GetItemData(10999, text), CString(kConfigFailureText));
}

TEST(SystemConfigDLLTest, OnlyABareNameBesideTheUtilityLibraryIsLoaded) {
  const char* const refused[] = {"", "C:\\Program Files\\PNQT\\wxhdcfg.dll", "..\\wxhdcfg.dll", "x/wxhdcfg.dll",
                                 "pnqtnone.dll",
                                 // Loadable, but without the export.
                                 "pnqtjswr.dll"};
  for (const char* name : refused) {
    SystemConfigDLL query;
    EXPECT_FALSE(query.Initialize(name)) << name;
    DWORD value = 0;
    EXPECT_EQ(query.GetItemData(10000, value), kConfigFailureNumber) << name;
  }
  SystemConfigDLL query("wxhdcfg.dll");
  CString model;
  EXPECT_EQ(query.GetItemData(10000, model), CString("Sablequist R7430"));
}

}  // namespace
