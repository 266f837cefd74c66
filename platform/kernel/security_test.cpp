/*
 * Exercises the descriptor, identifier and access list calls through their public signatures. A
 * fixture builds a complete descriptor in the order the calls depend on: identifier, list sized
 * from it, entry, then descriptor. The tests compare the resulting bytes with a hand-written
 * layout, follow the list onto an event through three different routes, and check which error each
 * bad argument produces.
 */
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr ACCESS_MASK kGenericAll = 0x10000000;

// The "everyone may open" descriptor, built with exactly the calls and sizes
// the foundation library uses.
struct Everyone {
  SECURITY_DESCRIPTOR descriptor{};
  // Owned by the fixture and released in its destructor.
  PSID sid = nullptr;
  std::vector<BYTE> aclBytes;
  // Points into aclBytes, as does the descriptor's list, so that vector must not be resized once
  // the list is initialized.
  PACL acl = nullptr;

  explicit Everyone(bool inherit) {
    EXPECT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    EXPECT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &sid));
    EXPECT_TRUE(IsValidSid(sid));
    // 8 for the list header, 12 for the identifier and 8 for the entry's header and mask give 28,
    // leaving no spare byte.
    const DWORD size = sizeof(ACL) + GetLengthSid(sid) + 8;
    // The filler is non-zero so that any byte the calls fail to write shows up in the layout
    // comparison.
    aclBytes.assign(size, 0xCC);
    acl = reinterpret_cast<PACL>(aclBytes.data());
    EXPECT_TRUE(InitializeAcl(acl, size, ACL_REVISION));
    // The two variants should differ in a single byte, the entry's flags.
    if (inherit) EXPECT_TRUE(AddAccessAllowedAceEx(acl, ACL_REVISION, CONTAINER_INHERIT_ACE, kGenericAll, sid));
    else EXPECT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION, kGenericAll, sid));
    EXPECT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE));
  }
  ~Everyone() { FreeSid(sid); }
};

TEST(KernelSecurity, EveryoneDescriptorHasTheSystemLayout) {
  for (bool inherit : {false, true}) {
    Everyone everyone(inherit);
    // Eight fixed bytes plus one sub-authority of four.
    EXPECT_EQ(GetLengthSid(everyone.sid), 12u);
    const std::vector<BYTE> expected = {
        ACL_REVISION, 0, 28, 0, 1, 0, 0, 0,                           // header: size 28, one entry
        ACCESS_ALLOWED_ACE_TYPE, BYTE(inherit ? CONTAINER_INHERIT_ACE : 0), 20, 0,  // entry header
        0, 0, 0, 0x10,                                                // GENERIC_ALL
        1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,                           // S-1-1-0
    };
    EXPECT_EQ(everyone.aclBytes, expected);
    // The outputs start at the opposite of what is expected, so the checks pass only if the call
    // really writes them.
    BOOL present = FALSE;
    BOOL defaulted = TRUE;
    PACL dacl = nullptr;
    EXPECT_TRUE(GetSecurityDescriptorDacl(&everyone.descriptor, &present, &dacl, &defaulted));
    EXPECT_TRUE(present);
    EXPECT_FALSE(defaulted);
    EXPECT_EQ(dacl, everyone.acl);
    LPVOID ace = nullptr;
    EXPECT_TRUE(GetAce(dacl, 0, &ace));
    // The entry is returned in place, directly behind the 8-byte list header.
    EXPECT_EQ(ace, everyone.aclBytes.data() + 8);
  }
}

TEST(KernelSecurity, DescriptorsAreRecordedOnObjects) {
  Everyone everyone(false);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &everyone.descriptor, TRUE};
  HANDLE event = CreateEventA(&attributes, TRUE, FALSE, "Open to all");
  ASSERT_NE(event, nullptr);
  std::vector<BYTE> dacl;
  // Starts true so that the check below proves it was written.
  bool nullDacl = true;
  ASSERT_TRUE(platform::recordedDacl(event, dacl, nullDacl));
  EXPECT_FALSE(nullDacl);
  EXPECT_EQ(dacl, everyone.aclBytes);

  // A present but null list: everyone may open.
  SECURITY_DESCRIPTOR open{};
  // Replaces the list recorded at creation, showing that a later call overwrites the earlier
  // record.
  InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION);
  EXPECT_TRUE(SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE));
  EXPECT_TRUE(SetKernelObjectSecurity(event, DACL_SECURITY_INFORMATION, &open));
  ASSERT_TRUE(platform::recordedDacl(event, dacl, nullDacl));
  EXPECT_TRUE(nullDacl);

  // Third route: the list is passed directly, without a descriptor, and takes the place of the
  // null one.
  EXPECT_EQ(SetSecurityInfo(event, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, everyone.acl,
                            nullptr),
            ERROR_SUCCESS);
  ASSERT_TRUE(platform::recordedDacl(event, dacl, nullDacl));
  EXPECT_EQ(dacl, everyone.aclBytes);
  CloseHandle(event);

  // Created without attributes, so there is no record to return.
  HANDLE plain = CreateMutexA(nullptr, FALSE, nullptr);
  EXPECT_FALSE(platform::recordedDacl(plain, dacl, nullDacl));
  CloseHandle(plain);
}

TEST(KernelSecurity, RegistryKeysAndOtherHandlesAreAccepted) {
  Everyone everyone(true);
  // Going through LONG makes the value negative, so it is sign-extended when INT_PTR is 64 bits
  // wide.
  HANDLE key = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(static_cast<LONG>(0x80000002)));
  // The type is not SE_KERNEL_OBJECT, so the handle is never looked up.
  EXPECT_EQ(SetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, everyone.acl, nullptr),
            ERROR_SUCCESS);
  // Here the lookup does run and finds no object, yet the call still reports success.
  EXPECT_EQ(SetSecurityInfo(nullptr, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
}

TEST(KernelSecurity, BadArguments) {
  SECURITY_DESCRIPTOR descriptor{};
  // The last error is reset before a call whose code is checked, so a leftover from an earlier
  // failure cannot satisfy the check.
  SetLastError(0);
  EXPECT_FALSE(InitializeSecurityDescriptor(&descriptor, 2));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_REVISION);
  SetLastError(0);
  // The rejected initialization left the revision at 0, so the descriptor is still unusable here.
  // The same descriptor gives a different code from SetKernelObjectSecurity below.
  EXPECT_FALSE(SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_REVISION);
  SetLastError(0);
  EXPECT_FALSE(SetKernelObjectSecurity(GetCurrentProcess(), DACL_SECURITY_INFORMATION, &descriptor));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SECURITY_DESCR);

  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID sid = nullptr;
  SetLastError(0);
  EXPECT_FALSE(AllocateAndInitializeSid(&world, 0, 0, 0, 0, 0, 0, 0, 0, 0, &sid));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(AllocateAndInitializeSid(&world, 1, 0, 0, 0, 0, 0, 0, 0, 0, nullptr));
  ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, 0, 0, 0, 0, 0, 0, 0, 0, &sid));

  // Room for the 8-byte header and 12 more, while the entry added below needs 20.
  BYTE small[20];
  auto* acl = reinterpret_cast<PACL>(small);
  SetLastError(0);
  EXPECT_FALSE(InitializeAcl(acl, 4, ACL_REVISION));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  SetLastError(0);
  // Revision 3 lies between the two accepted values, so this catches a range check used in place
  // of an exact match.
  EXPECT_FALSE(InitializeAcl(acl, sizeof small, 3));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ASSERT_TRUE(InitializeAcl(acl, sizeof small, ACL_REVISION));
  SetLastError(0);
  EXPECT_FALSE(AddAccessAllowedAce(acl, ACL_REVISION, kGenericAll, sid));
  EXPECT_EQ(GetLastError(), ERROR_ALLOTTED_SPACE_EXCEEDED);
  // The revision byte 9 is wrong. The list is also too small for an entry, so ERROR_INVALID_SID
  // shows that the identifier is checked before the space.
  BYTE garbage[12] = {9, 9};
  SetLastError(0);
  EXPECT_FALSE(AddAccessAllowedAce(acl, ACL_REVISION, kGenericAll, garbage));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SID);
  EXPECT_FALSE(IsValidSid(garbage));
  EXPECT_EQ(GetLengthSid(garbage), 0u);
  FreeSid(sid);

  SECURITY_DESCRIPTOR valid{};
  InitializeSecurityDescriptor(&valid, SECURITY_DESCRIPTOR_REVISION);
  SetLastError(0);
  // The descriptor is valid this time, leaving the unknown handle as the only cause of failure.
  EXPECT_FALSE(SetKernelObjectSecurity(reinterpret_cast<HANDLE>(0x7FF0), DACL_SECURITY_INFORMATION, &valid));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
