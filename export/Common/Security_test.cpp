#include "export/Common/OsVersion.h"
#include "export/Common/SecurityEveryone.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Chooses the system the process believes it runs on.
void runOn(const char* system) {
  platform::setRootSetting("os", system);
  OsVersion::reload();
}

TEST(OsVersionTest, KindsOfSystems) {
  struct Case {
    const char* os;
    int kind;
    bool is9x;
  } cases[] = {{"95", 1, true},     {"98", 2, true},    {"me", 3, true},     {"nt4", 4, false},
               {"2000", 5, false},  {"xp", 6, false},   {"2003", 7, false},  {"vista", 0, false}};
  for (const auto& c : cases) {
    runOn(c.os);
    EXPECT_EQ(OsVersion::getInstance().getVersionKind(), c.kind) << c.os;
    EXPECT_EQ(OsVersion::getInstance().isWindows9x(), c.is9x) << c.os;
    EXPECT_EQ(OsVersion::getInstance().isWindowsNT(), !c.is9x) << c.os;
  }
  runOn("xp");
}

TEST(SecurityEveryoneTest, GrantsEveryoneEverythingOnTheNtLine) {
  runOn("xp");
  for (bool inherit : {false, true}) {
    SecurityEveryone security(inherit);
    SECURITY_ATTRIBUTES* attributes = security.getSecurityAttributes();
    ASSERT_NE(attributes->lpSecurityDescriptor, nullptr);
    EXPECT_EQ(attributes->bInheritHandle, TRUE);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(attributes->lpSecurityDescriptor, &present, &dacl, &defaulted));
    ASSERT_TRUE(present);
    ASSERT_NE(dacl, nullptr);
    ASSERT_EQ(dacl->AceCount, 1);
    void* entry = nullptr;
    ASSERT_TRUE(GetAce(dacl, 0, &entry));
    auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(ace->Mask, GENERIC_ALL);
    EXPECT_EQ((ace->Header.AceFlags & CONTAINER_INHERIT_ACE) != 0, inherit);
    auto* sid = reinterpret_cast<SID*>(&ace->SidStart);
    EXPECT_EQ(sid->SubAuthorityCount, 1);
    EXPECT_EQ(sid->IdentifierAuthority.Value[5], 1);  // the world authority
    EXPECT_EQ(sid->SubAuthority[0], SECURITY_WORLD_RID);
  }
}

TEST(SecurityEveryoneTest, AppliesToKernelObjectsAndKeys) {
  runOn("xp");
  SecurityEveryone security(false);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_TRUE(security.doApply(event));
  std::vector<BYTE> dacl;
  bool nullDacl = true;
  ASSERT_TRUE(platform::recordedDacl(event, dacl, nullDacl));
  EXPECT_FALSE(nullDacl);
  EXPECT_FALSE(dacl.empty());
  CloseHandle(event);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\SecurityTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  EXPECT_NO_THROW(security.applyTo(key));
  RegCloseKey(key);
}

TEST(SecurityEveryoneTest, BuildsNothingOnThe9xLine) {
  runOn("98");
  SecurityEveryone security(true);
  EXPECT_FALSE(security.isEnabled());
  EXPECT_EQ(security.getSecurityAttributes()->lpSecurityDescriptor, nullptr);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_FALSE(security.doApply(event));
  CloseHandle(event);
  runOn("xp");
}

}  // namespace
