// Tokens of the one account that runs a root's programs, and the access
// check over a descriptor's list. Membership in Administrators follows the
// root's setting "administrator", so that a test can play a user without
// rights; privileges belong to administrators.
#include "platform/base/handles.h"
#include "platform/kernel/kernel.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a token handle refers to, fixed when it is opened. AccessCheck refuses a primary token, and
// AdjustTokenPrivileges looks in the access mask for the right to adjust.
class Token : public platform::HandleObject {
 public:
  Token(bool primary, DWORD access) : primary(primary), access(access) {}
  const bool primary;
  const DWORD access;
};

// Set between ImpersonateSelf and RevertToSelf.
thread_local bool impersonating = false;

// The identifier bytes of S-1-<authority>-<rids...>.
std::vector<BYTE> sidBytes(BYTE authority, std::vector<DWORD> rids) {
  // Eight bytes of header, then four for each rid: S-1-5-32-544 takes 16. The authority is a
  // six-byte big-endian number, so a small one sits in byte 7 alone, while the rids are copied in
  // the machine's own order.
  std::vector<BYTE> bytes(8 + 4 * rids.size());
  bytes[0] = SID_REVISION;
  bytes[1] = static_cast<BYTE>(rids.size());
  bytes[7] = authority;
  std::memcpy(bytes.data() + 8, rids.data(), 4 * rids.size());
  return bytes;
}

std::vector<std::vector<BYTE>> groupsOfTheAccount() {
  std::vector<std::vector<BYTE>> groups{sidBytes(1, {SECURITY_WORLD_RID}),
                                        sidBytes(5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS})};
  // Asked again on each call, so a changed setting counts from the next access check on.
  if (platform::rootAccountIsAdministrator())
    groups.push_back(sidBytes(5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}));
  return groups;
}

// Looks for the identifier at `sid` among the groups, reading no more than `room` bytes. The first
// 8 must be there before the rid count in byte 1 can be used: a count of 2 means 16 bytes, and
// with room for only 12 the answer is no.
bool memberOf(const std::vector<std::vector<BYTE>>& groups, const BYTE* sid, std::size_t room) {
  if (room < 8) return false;
  const std::size_t length = 8 + 4u * sid[1];
  if (length > room) return false;
  for (const auto& group : groups)
    if (group.size() == length && std::memcmp(group.data(), sid, length) == 0) return true;
  return false;
}

// Lets a caller set the last error and return FALSE in one statement.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL handOut(bool primary, DWORD access, PHANDLE token) {
  if (!token) return fail(ERROR_INVALID_PARAMETER);
  *token = platform::insertHandle(std::make_shared<Token>(primary, access));
  return TRUE;
}

// The value becomes the low part of the LUID that LookupPrivilegeValueA returns.
struct PrivilegeName {
  const char* name;
  DWORD value;
};
constexpr PrivilegeName kPrivileges[] = {
    {"SeCreateTokenPrivilege", 2},     {"SeSecurityPrivilege", 8},    {"SeTakeOwnershipPrivilege", 9},
    {"SeLoadDriverPrivilege", 10},     {"SeSystemtimePrivilege", 12}, {"SeBackupPrivilege", 17},
    {"SeRestorePrivilege", 18},        {"SeShutdownPrivilege", 19},   {"SeDebugPrivilege", 20},
    {"SeRemoteShutdownPrivilege", 24},
};

}  // namespace

BOOL SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID owner, BOOL) {
  auto* form = static_cast<SECURITY_DESCRIPTOR*>(descriptor);
  if (!form) return fail(ERROR_INVALID_PARAMETER);
  if (form->Revision != SECURITY_DESCRIPTOR_REVISION) return fail(ERROR_UNKNOWN_REVISION);
  if (owner && !IsValidSid(owner)) return fail(ERROR_INVALID_SID);
  // Only the pointer is stored, so the identifier must live as long as the descriptor uses it.
  // Null clears the owner, and AccessCheck then rejects the descriptor.
  form->Owner = owner;
  return TRUE;
}

BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID group, BOOL) {
  auto* form = static_cast<SECURITY_DESCRIPTOR*>(descriptor);
  if (!form) return fail(ERROR_INVALID_PARAMETER);
  if (form->Revision != SECURITY_DESCRIPTOR_REVISION) return fail(ERROR_UNKNOWN_REVISION);
  if (group && !IsValidSid(group)) return fail(ERROR_INVALID_SID);
  form->Group = group;
  return TRUE;
}

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token) {
  // Only the pseudo-handle is accepted; a real handle to this same process fails too.
  if (process != GetCurrentProcess()) return fail(ERROR_INVALID_HANDLE);
  return handOut(true, desiredAccess, token);
}

BOOL OpenThreadToken(HANDLE thread, DWORD desiredAccess, BOOL, PHANDLE token) {
  if (thread != GetCurrentThread()) return fail(ERROR_INVALID_HANDLE);
  // Without a preceding ImpersonateSelf on this same thread there is no thread token, and the
  // caller gets ERROR_NO_TOKEN.
  if (!impersonating) return fail(ERROR_NO_TOKEN);
  return handOut(false, desiredAccess, token);
}

BOOL ImpersonateSelf(SECURITY_IMPERSONATION_LEVEL level) {
  // The level is checked for range but not kept.
  if (level < SecurityAnonymous || level > SecurityDelegation) return fail(ERROR_INVALID_PARAMETER);
  impersonating = true;
  return TRUE;
}

BOOL RevertToSelf() {
  // Tokens already handed out stay usable; only a later OpenThreadToken fails.
  impersonating = false;
  return TRUE;
}

void MapGenericMask(PDWORD accessMask, PGENERIC_MAPPING mapping) {
  if (!accessMask || !mapping) return;
  // Works on a copy: the generic bits are replaced by the specific rights the mapping gives for
  // them, and specific bits already set stay.
  DWORD mask = *accessMask;
  if (mask & GENERIC_READ) mask |= mapping->GenericRead;
  if (mask & GENERIC_WRITE) mask |= mapping->GenericWrite;
  if (mask & GENERIC_EXECUTE) mask |= mapping->GenericExecute;
  if (mask & GENERIC_ALL) mask |= mapping->GenericAll;
  *accessMask = mask & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
}

// The return value tells whether the check could be made; the verdict itself is in accessStatus
// and grantedAccess. TRUE with a status of FALSE is thus an ordinary refusal.
BOOL AccessCheck(PSECURITY_DESCRIPTOR descriptor, HANDLE clientToken, DWORD desiredAccess, PGENERIC_MAPPING mapping,
                 PPRIVILEGE_SET privilegeSet, LPDWORD privilegeSetLength, LPDWORD grantedAccess, LPBOOL accessStatus) {
  if (!mapping || !privilegeSetLength || !grantedAccess || !accessStatus) return fail(ERROR_INVALID_PARAMETER);
  auto token = platform::lookupHandleAs<Token>(clientToken);
  if (!token) return FALSE;
  if (token->primary) return fail(ERROR_NO_IMPERSONATION_TOKEN);
  // Generic bits must have gone through MapGenericMask before, since the comparison at the end
  // works on specific rights only.
  if (desiredAccess & (GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL))
    return fail(ERROR_GENERIC_NOT_MAPPED);
  const auto* form = static_cast<const SECURITY_DESCRIPTOR*>(descriptor);
  if (!form || form->Revision != SECURITY_DESCRIPTOR_REVISION || !form->Owner || !form->Group)
    return fail(ERROR_INVALID_SECURITY_DESCR);
  // The least accepted is the set's header without its one entry, 20 - 12 = 8 bytes. A shorter
  // buffer gets the full size back in the length.
  if (*privilegeSetLength < sizeof(PRIVILEGE_SET) - sizeof(LUID_AND_ATTRIBUTES)) {
    *privilegeSetLength = sizeof(PRIVILEGE_SET);
    return fail(ERROR_INSUFFICIENT_BUFFER);
  }
  if (privilegeSet) privilegeSet->PrivilegeCount = 0;

  DWORD granted = 0;
  DWORD refused = 0;
  // A descriptor without a list, or with a null one, grants everything asked for. An empty list is
  // different: its loop never runs, so nothing is granted.
  if (!(form->Control & SE_DACL_PRESENT) || !form->Dacl) {
    granted = desiredAccess;
  } else {
    if (!IsValidAcl(form->Dacl)) return fail(ERROR_INVALID_ACL);
    const auto groups = groupsOfTheAccount();
    const auto* bytes = reinterpret_cast<const BYTE*>(form->Dacl);
    std::size_t offset = sizeof(ACL);
    for (WORD i = 0; i < form->Dacl->AceCount; ++i) {
      ACE_HEADER header;
      // Copied out rather than read in place, as is the mask below, so that the entry's alignment
      // does not matter.
      std::memcpy(&header, bytes + offset, sizeof header);
      const std::size_t sidOffset = offset + sizeof(ACE_HEADER) + sizeof(ACCESS_MASK);
      // Inherit-only entries are meant for children of the object and do not count here. The size
      // test also keeps the room passed to memberOf, AceSize - 8, from wrapping below zero.
      if (!(header.AceFlags & INHERIT_ONLY_ACE) && header.AceSize >= sizeof(ACCESS_ALLOWED_ACE) &&
          memberOf(groups, bytes + sidOffset, offset + header.AceSize - sidOffset)) {
        ACCESS_MASK mask;
        std::memcpy(&mask, bytes + offset + sizeof(ACE_HEADER), sizeof mask);
        MapGenericMask(&mask, mapping);
        // The first entry to decide a bit wins. If 0x2 is denied first and 0x3 allowed after it,
        // only 0x1 is granted; in the opposite order both bits are granted and the denial changes
        // nothing.
        if (header.AceType == ACCESS_ALLOWED_ACE_TYPE) granted |= mask & ~refused;
        if (header.AceType == ACCESS_DENIED_ACE_TYPE) refused |= mask & ~granted;
      }
      offset += header.AceSize;
    }
  }
  // All or nothing: asking for 0x3 with 0x1 granted is refused whole. A request for no rights
  // would pass the first test trivially, so the second refuses it.
  if ((granted & desiredAccess) == desiredAccess && desiredAccess != 0) {
    *grantedAccess = desiredAccess;
    *accessStatus = TRUE;
    SetLastError(ERROR_SUCCESS);
  } else {
    *grantedAccess = 0;
    *accessStatus = FALSE;
    SetLastError(ERROR_ACCESS_DENIED);
  }
  return TRUE;
}

BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, PLUID luid) {
  if (!name || !luid) return fail(ERROR_INVALID_PARAMETER);
  // Only the local system is known, named by null or an empty string.
  if (systemName && *systemName) return fail(ERROR_NOT_SUPPORTED);
  for (const auto& privilege : kPrivileges) {
    if (platform::equalsIgnoreCase(privilege.name, name)) {
      *luid = LUID{privilege.value, 0};
      return TRUE;
    }
  }
  return fail(ERROR_NO_SUCH_PRIVILEGE);
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAllPrivileges, PTOKEN_PRIVILEGES newState, DWORD,
                           PTOKEN_PRIVILEGES previousState, PDWORD returnLength) {
  auto object = platform::lookupHandleAs<Token>(token);
  if (!object) return FALSE;
  if (!(object->access & TOKEN_ADJUST_PRIVILEGES)) return fail(ERROR_ACCESS_DENIED);
  if (!disableAllPrivileges && !newState) return fail(ERROR_INVALID_PARAMETER);
  // No privilege state is kept, so the previous state is reported as an empty list, whose size is
  // just its count.
  if (previousState) previousState->PrivilegeCount = 0;
  if (returnLength) *returnLength = sizeof(DWORD);
  // disableAllPrivileges is tested first, because newState may be null in that case.
  const bool enabling = !disableAllPrivileges && newState->PrivilegeCount > 0;
  // The call succeeds even when the account may not hold the privileges; a caller learns that only
  // from GetLastError, which is therefore set on success too.
  SetLastError(enabling && !platform::rootAccountIsAdministrator() ? ERROR_NOT_ALL_ASSIGNED : ERROR_SUCCESS);
  return TRUE;
}
