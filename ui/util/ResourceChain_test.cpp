// The utility library's place in the class library's resource chain, as a
// host that links it sees it.
#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResourceChainTest, AHostFindsTheUtilityLibrarysResourcesThroughTheChain) {
  const HINSTANCE program = GetModuleHandleA(nullptr);
  const HMODULE utility = GetModuleHandleA("pnqtutil.dll");
  ASSERT_NE(utility, nullptr);
  AfxSetResourceHandle(program);
  // The host has no version record of its own; the chain finds the
  // library's without being told where to look.
  ASSERT_EQ(FindResourceA(program, MAKEINTRESOURCEA(1), RT_VERSION), nullptr);
  const HINSTANCE found = AfxFindResourceHandle(MAKEINTRESOURCEA(1), RT_VERSION);
  EXPECT_EQ(found, utility);
  HRSRC resource = FindResourceA(found, MAKEINTRESOURCEA(1), RT_VERSION);
  ASSERT_NE(resource, nullptr);
  EXPECT_NE(LoadResource(found, resource), nullptr);

  // What it found is the utility library's own record.
  char path[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameA(found, path, sizeof path), 0u);
  const DWORD size = GetFileVersionInfoSizeA(path, nullptr);
  ASSERT_NE(size, 0u);
  std::string record(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, record.data()));
  LPVOID text = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(record.data(), "\\StringFileInfo\\040904B0\\FileDescription", &text, &length));
  EXPECT_STREQ(static_cast<const char*>(text), "Utility library");
}

}  // namespace
