#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The administrators' descriptor a program builds to ask whether its user
// may administer the machine: read and write (1 | 2) for S-1-5-32-544,
// which is also owner and group.
struct AdministratorsOnly {
  SECURITY_DESCRIPTOR descriptor{};
  PSID administrators = nullptr;
  std::vector<BYTE> aclBytes;

  AdministratorsOnly() {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    EXPECT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                         &administrators));
    aclBytes.assign(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(administrators), 0);
    auto* acl = reinterpret_cast<PACL>(aclBytes.data());
    EXPECT_TRUE(InitializeAcl(acl, static_cast<DWORD>(aclBytes.size()), ACL_REVISION));
    EXPECT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION, 3, administrators));
    EXPECT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    EXPECT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE));
    EXPECT_TRUE(SetSecurityDescriptorOwner(&descriptor, administrators, FALSE));
    EXPECT_TRUE(SetSecurityDescriptorGroup(&descriptor, administrators, FALSE));
  }
  ~AdministratorsOnly() { FreeSid(administrators); }

  // AccessCheck's answer for read access with the thread's own token.
  bool grantsRead() {
    EXPECT_TRUE(ImpersonateSelf(SecurityImpersonation));
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
    GENERIC_MAPPING mapping{1, 2, 0, 3};
    PRIVILEGE_SET privileges{};
    DWORD privilegesLength = sizeof privileges;
    DWORD granted = 0;
    BOOL status = FALSE;
    EXPECT_TRUE(AccessCheck(&descriptor, token, 1, &mapping, &privileges, &privilegesLength, &granted, &status));
    const DWORD error = GetLastError();
    CloseHandle(token);
    RevertToSelf();
    EXPECT_EQ(granted, status ? 1u : 0u);
    EXPECT_EQ(error, status ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    return status == TRUE;
  }
};

TEST(KernelTokens, TheRootsAccountIsAnAdministratorUnlessTheSettingSaysNo) {
  const struct {
    const char* setting;
    bool administrator;
  } cases[] = {{nullptr, true}, {"yes", true}, {"no", false}, {"0", false}, {"NO", false}, {"false", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    if (c.setting) platform::setRootSetting("administrator", c.setting);
    AdministratorsOnly check;
    EXPECT_EQ(check.grantsRead(), c.administrator);
  }
}

TEST(KernelTokens, AThreadHasATokenOnlyWhileItImpersonates) {
  HANDLE token = nullptr;
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
  EXPECT_EQ(GetLastError(), ERROR_NO_TOKEN);
  ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
  ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
  EXPECT_TRUE(CloseHandle(token));
  ASSERT_TRUE(RevertToSelf());
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
  EXPECT_EQ(GetLastError(), ERROR_NO_TOKEN);
}

TEST(KernelTokens, AccessCheckRefusesPrimaryTokensGenericRightsAndDescriptorsWithoutOwner) {
  AdministratorsOnly check;
  GENERIC_MAPPING mapping{1, 2, 0, 3};
  PRIVILEGE_SET privileges{};
  DWORD length = sizeof privileges;
  DWORD granted = 0;
  BOOL status = FALSE;
  HANDLE primary = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &primary));
  EXPECT_FALSE(AccessCheck(&check.descriptor, primary, 1, &mapping, &privileges, &length, &granted, &status));
  EXPECT_EQ(GetLastError(), ERROR_NO_IMPERSONATION_TOKEN);
  CloseHandle(primary);

  ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
  EXPECT_FALSE(AccessCheck(&check.descriptor, token, GENERIC_READ, &mapping, &privileges, &length, &granted, &status));
  EXPECT_EQ(GetLastError(), ERROR_GENERIC_NOT_MAPPED);
  SECURITY_DESCRIPTOR ownerless{};
  ASSERT_TRUE(InitializeSecurityDescriptor(&ownerless, SECURITY_DESCRIPTOR_REVISION));
  EXPECT_FALSE(AccessCheck(&ownerless, token, 1, &mapping, &privileges, &length, &granted, &status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SECURITY_DESCR);
  CloseHandle(token);
  RevertToSelf();
}

TEST(KernelTokens, GenericRightsAreMappedAway) {
  GENERIC_MAPPING mapping{1, 2, 4, 7};
  DWORD mask = GENERIC_READ | GENERIC_EXECUTE | 0x100;
  MapGenericMask(&mask, &mapping);
  EXPECT_EQ(mask, 0x105u);
}

TEST(KernelTokens, TheShutdownPrivilegeIsAssignedToAdministratorsOnly) {
  LUID shutdown{};
  ASSERT_TRUE(LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &shutdown));
  LUID unknown{};
  EXPECT_FALSE(LookupPrivilegeValueA(nullptr, "SeNoSuchPrivilege", &unknown));
  EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_PRIVILEGE);
  for (const char* administrator : {"yes", "no"}) {
    SCOPED_TRACE(administrator);
    platform::setRootSetting("administrator", administrator);
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges{1, {{shutdown, SE_PRIVILEGE_ENABLED}}};
    EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), std::string(administrator) == "yes" ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    CloseHandle(token);
  }
  HANDLE readOnly = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &readOnly));
  TOKEN_PRIVILEGES privileges{1, {{shutdown, SE_PRIVILEGE_ENABLED}}};
  EXPECT_FALSE(AdjustTokenPrivileges(readOnly, FALSE, &privileges, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(readOnly);
}

}  // namespace
