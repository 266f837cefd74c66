// Security descriptors, access lists and identifiers in the system's byte
// layout. They are checked for form and recorded on kernel objects; nothing
// is enforced (every account of the machine may open every object).
#include "platform/kernel/ObjectTable.h"

#include <cstdlib>
#include <cstring>

namespace platform::kernel {
namespace {

constexpr std::size_t kSidHeader = 8;  // revision, count, authority

// A descriptor made by InitializeSecurityDescriptor; else null with
// `error` (the descriptor calls answer an unknown revision, the calls that
// take a whole descriptor an invalid one).
SECURITY_DESCRIPTOR* descriptorOf(PSECURITY_DESCRIPTOR descriptor, DWORD error) {
  auto* form = static_cast<SECURITY_DESCRIPTOR*>(descriptor);
  // A null descriptor is reported as ERROR_INVALID_PARAMETER whatever `error` says; `error` covers
  // only a wrong revision byte.
  if (!form) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (form->Revision != SECURITY_DESCRIPTOR_REVISION) {
    SetLastError(error);
    return nullptr;
  }
  return form;
}

// Checks only the revision and the count, so the memory must already be readable. The bound on the
// count matters because sidLength multiplies it to decide how many bytes are copied or compared.
bool validSid(const void* sid) {
  const auto* form = static_cast<const SID*>(sid);
  return form && form->Revision == SID_REVISION && form->SubAuthorityCount <= SID_MAX_SUB_AUTHORITIES;
}

// Reads the count without checking it, so callers run validSid first. One sub-authority gives 8 +
// 4 * 1 = 12 bytes.
DWORD sidLength(const void* sid) {
  return static_cast<DWORD>(kSidHeader + 4u * static_cast<const SID*>(sid)->SubAuthorityCount);
}

// Walks the entries by their own size fields. With AclSize 28 and one entry of 20, the offset
// starts at 8, the header fits (12 <= 28) and the entry ends exactly at 28, which is accepted.
// Bytes left over after the last entry are accepted too. Sets no error code; callers choose their
// own.
bool validAcl(const ACL* acl) {
  if (!acl || (acl->AclRevision != ACL_REVISION && acl->AclRevision != ACL_REVISION_DS) ||
      acl->AclSize < sizeof(ACL))
    return false;
  // Every entry lies inside the list.
  std::size_t offset = sizeof(ACL);
  const auto* bytes = reinterpret_cast<const BYTE*>(acl);
  for (WORD i = 0; i < acl->AceCount; ++i) {
    // The header must fit before it is read, or the copy below would run past the list.
    if (offset + sizeof(ACE_HEADER) > acl->AclSize) return false;
    ACE_HEADER header;
    // Copied out rather than read through a pointer, since an entry size need not be a multiple of
    // four and the next header may then be misaligned.
    std::memcpy(&header, bytes + offset, sizeof header);
    if (header.AceSize < sizeof(ACE_HEADER) || offset + header.AceSize > acl->AclSize) return false;
    offset += header.AceSize;
  }
  return true;
}

// The offset of the first free byte after the entries.
std::size_t aclEnd(const ACL* acl) {
  // Entry sizes are followed without bounds checks here, so the list must have passed validAcl
  // first.
  std::size_t offset = sizeof(ACL);
  const auto* bytes = reinterpret_cast<const BYTE*>(acl);
  for (WORD i = 0; i < acl->AceCount; ++i) {
    ACE_HEADER header;
    std::memcpy(&header, bytes + offset, sizeof header);
    offset += header.AceSize;
  }
  return offset;
}

// Shared body of both AddAccessAllowedAce calls: checks the list, the revision and the identifier,
// then appends one entry behind the existing ones. All checks come before the first write, so a
// failed call leaves the list unchanged.
BOOL addAllowed(PACL acl, DWORD revision, BYTE flags, ACCESS_MASK mask, PSID sid) {
  if (!validAcl(acl)) {
    SetLastError(ERROR_INVALID_ACL);
    return FALSE;
  }
  if (revision != ACL_REVISION && revision != ACL_REVISION_DS) {
    SetLastError(ERROR_REVISION_MISMATCH);
    return FALSE;
  }
  if (!validSid(sid)) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  const DWORD length = sidLength(sid);
  // ACCESS_ALLOWED_ACE ends in a DWORD that overlaps the start of the identifier, so it is taken
  // off before the full identifier is added: 12 - 4 + 12 = 20 for one sub-authority.
  const std::size_t aceSize = sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + length;
  const std::size_t end = aclEnd(acl);
  // An entry may fill the list to its last byte: 8 + 20 fits a list of 28 but not one of 20.
  if (end + aceSize > acl->AclSize) {
    SetLastError(ERROR_ALLOTTED_SPACE_EXCEEDED);
    return FALSE;
  }
  auto* place = reinterpret_cast<BYTE*>(acl) + end;
  ACE_HEADER header{ACCESS_ALLOWED_ACE_TYPE, flags, static_cast<WORD>(aceSize)};
  std::memcpy(place, &header, sizeof header);
  std::memcpy(place + sizeof header, &mask, sizeof mask);
  std::memcpy(place + sizeof header + sizeof mask, sid, length);
  ++acl->AceCount;
  // The list's revision is only ever raised, so adding an entry with the lower revision does not
  // downgrade a list that already has the higher one.
  if (revision > acl->AclRevision) acl->AclRevision = static_cast<BYTE>(revision);
  return TRUE;
}

// Replaces the object's whole record under its lock, so recordedDacl sees the three fields change
// together. An absent list leaves nothing recorded, a null one sets nullDacl, and one that fails
// validAcl counts as recorded with no bytes and nullDacl false.
void recordDacl(KernelObject& object, bool present, const ACL* dacl) {
  std::lock_guard guard(object.securityLock);
  object.daclRecorded = present;
  object.nullDacl = present && !dacl;
  object.dacl.clear();
  if (present && dacl && validAcl(dacl)) {
    const auto* bytes = reinterpret_cast<const BYTE*>(dacl);
    // Takes a copy of all AclSize bytes, unused tail included, so the caller may free or change
    // its list afterwards.
    object.dacl.assign(bytes, bytes + dacl->AclSize);
  }
}

}  // namespace

// Does nothing without attributes, without a descriptor or with an unknown revision, and reports
// no error. A descriptor whose list is not marked present also leaves the object's record as it
// was, whereas SetKernelObjectSecurity clears it in that case.
void recordSecurity(KernelObject& object, LPSECURITY_ATTRIBUTES attributes) {
  if (!attributes || !attributes->lpSecurityDescriptor) return;
  const auto* descriptor = static_cast<const SECURITY_DESCRIPTOR*>(attributes->lpSecurityDescriptor);
  if (descriptor->Revision != SECURITY_DESCRIPTOR_REVISION) return;
  if (descriptor->Control & SE_DACL_PRESENT) recordDacl(object, true, descriptor->Dacl);
}

}  // namespace platform::kernel

using namespace platform::kernel;

BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision) {
  if (!descriptor) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (revision != SECURITY_DESCRIPTOR_REVISION) {
    SetLastError(ERROR_UNKNOWN_REVISION);
    return FALSE;
  }
  *static_cast<SECURITY_DESCRIPTOR*>(descriptor) = SECURITY_DESCRIPTOR{};
  static_cast<SECURITY_DESCRIPTOR*>(descriptor)->Revision = SECURITY_DESCRIPTOR_REVISION;
  return TRUE;
}

BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL daclPresent, PACL dacl, BOOL daclDefaulted) {
  SECURITY_DESCRIPTOR* form = descriptorOf(descriptor, ERROR_UNKNOWN_REVISION);
  if (!form) return FALSE;
  // A null list passes: present but null is a state of its own, distinct from no list at all.
  if (daclPresent && dacl && !validAcl(dacl)) {
    SetLastError(ERROR_INVALID_ACL);
    return FALSE;
  }
  // Both flags are cleared first so that a defaulted mark from an earlier call cannot outlive the
  // list it described.
  form->Control = static_cast<SECURITY_DESCRIPTOR_CONTROL>(form->Control & ~(SE_DACL_PRESENT | SE_DACL_DEFAULTED));
  if (daclPresent) {
    form->Control |= SE_DACL_PRESENT;
    if (daclDefaulted) form->Control |= SE_DACL_DEFAULTED;
    // Only the pointer is stored. The caller's list must stay alive and in place for as long as
    // the descriptor is used.
    form->Dacl = dacl;
  } else {
    form->Dacl = nullptr;
  }
  return TRUE;
}

BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL daclPresent, PACL* dacl,
                               LPBOOL daclDefaulted) {
  if (!daclPresent || !dacl || !daclDefaulted) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SECURITY_DESCRIPTOR* form = descriptorOf(descriptor, ERROR_UNKNOWN_REVISION);
  if (!form) return FALSE;
  *daclPresent = (form->Control & SE_DACL_PRESENT) ? TRUE : FALSE;
  // The other two are left alone when no list is present, as the system does.
  if (*daclPresent) {
    *dacl = form->Dacl;
    *daclDefaulted = (form->Control & SE_DACL_DEFAULTED) ? TRUE : FALSE;
  }
  return TRUE;
}

BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor) {
  const auto* form = static_cast<const SECURITY_DESCRIPTOR*>(descriptor);
  if (!form || form->Revision != SECURITY_DESCRIPTOR_REVISION) {
    SetLastError(ERROR_INVALID_SECURITY_DESCR);
    return FALSE;
  }
  return TRUE;
}

// Builds the identifier in one zeroed block: revision, count, six authority bytes in the order
// given, then the first `count` values. The block belongs to the caller, who releases it with
// FreeSid.
BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD subAuthority0,
                              DWORD subAuthority1, DWORD subAuthority2, DWORD subAuthority3, DWORD subAuthority4,
                              DWORD subAuthority5, DWORD subAuthority6, DWORD subAuthority7, PSID* sid) {
  // The signature carries eight values, so the count stops at 8 here even though validSid allows
  // more. The length then runs from 12 to 40 bytes.
  if (!authority || !sid || count == 0 || count > 8) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::size_t length = kSidHeader + 4u * count;
  auto* bytes = static_cast<BYTE*>(std::calloc(1, length));
  if (!bytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  bytes[0] = SID_REVISION;
  bytes[1] = count;
  std::memcpy(bytes + 2, authority->Value, 6);
  const DWORD values[8] = {subAuthority0, subAuthority1, subAuthority2, subAuthority3,
                           subAuthority4, subAuthority5, subAuthority6, subAuthority7};
  std::memcpy(bytes + kSidHeader, values, 4u * count);
  *sid = bytes;
  return TRUE;
}

// Pairs with the calloc in AllocateAndInitializeSid. Null is accepted, and the result is always
// null.
PVOID FreeSid(PSID sid) {
  std::free(sid);
  return nullptr;
}

BOOL IsValidSid(PSID sid) {
  if (!validSid(sid)) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  return TRUE;
}

DWORD GetLengthSid(PSID sid) { return validSid(sid) ? sidLength(sid) : 0; }

// FALSE means either different or invalid; only the invalid case sets the last error. Lengths are
// compared before the bytes so that memcmp stays inside both identifiers.
BOOL EqualSid(PSID first, PSID second) {
  if (!validSid(first) || !validSid(second)) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  const DWORD length = sidLength(first);
  return length == sidLength(second) && std::memcmp(first, second, length) == 0 ? TRUE : FALSE;
}

BOOL InitializeAcl(PACL acl, DWORD length, DWORD revision) {
  if (!acl) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (revision != ACL_REVISION && revision != ACL_REVISION_DS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (length < sizeof(ACL)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // AclSize is a WORD, so a larger length could not be stored. The stored size is rounded down to
  // a multiple of four, 30 becoming 28, and only the header is written; the bytes behind it keep
  // their contents.
  if (length > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *acl = ACL{static_cast<BYTE>(revision), 0, static_cast<WORD>(length & ~3u), 0, 0};
  return TRUE;
}

BOOL IsValidAcl(PACL acl) { return validAcl(acl) ? TRUE : FALSE; }

BOOL AddAccessAllowedAce(PACL acl, DWORD revision, ACCESS_MASK mask, PSID sid) {
  return addAllowed(acl, revision, 0, mask, sid);
}

BOOL AddAccessAllowedAceEx(PACL acl, DWORD revision, DWORD aceFlags, ACCESS_MASK mask, PSID sid) {
  // Refusing other bits first means the narrowing to BYTE below drops nothing.
  if (aceFlags & ~0xDFu) {
    SetLastError(ERROR_INVALID_FLAGS);
    return FALSE;
  }
  return addAllowed(acl, revision, static_cast<BYTE>(aceFlags), mask, sid);
}

// Hands back a pointer into the caller's list, not a copy. Entries vary in size, so the one at
// `index` is found by stepping over those before it; index 0 lies 8 bytes in, right after the
// header.
BOOL GetAce(PACL acl, DWORD index, LPVOID* ace) {
  if (!validAcl(acl) || !ace || index >= acl->AceCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::size_t offset = sizeof(ACL);
  auto* bytes = reinterpret_cast<BYTE*>(acl);
  for (DWORD i = 0; i < index; ++i) {
    ACE_HEADER header;
    std::memcpy(&header, bytes + offset, sizeof header);
    offset += header.AceSize;
  }
  *ace = bytes + offset;
  return TRUE;
}

BOOL SetKernelObjectSecurity(HANDLE handle, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor) {
  // The handle is looked up before the descriptor is examined, so when both are bad the handle's
  // error is the one reported.
  auto object = platform::lookupHandle(handle);
  if (!object) return FALSE;
  SECURITY_DESCRIPTOR* form = descriptorOf(descriptor, ERROR_INVALID_SECURITY_DESCR);
  if (!form) return FALSE;
  // Objects that are not a KernelObject, and requests without the DACL bit, still succeed with
  // nothing recorded.
  if (auto kernel = std::dynamic_pointer_cast<KernelObject>(object); kernel && (information & DACL_SECURITY_INFORMATION))
    recordDacl(*kernel, (form->Control & SE_DACL_PRESENT) != 0, form->Dacl);
  return TRUE;
}

DWORD SetSecurityInfo(HANDLE handle, SE_OBJECT_TYPE type, SECURITY_INFORMATION information, PSID, PSID, PACL dacl,
                      PACL) {
  if (type == SE_KERNEL_OBJECT && (information & DACL_SECURITY_INFORMATION)) {
    // The outcome travels in the return value, so the last error is put back in case the lookup
    // changed it. A handle that resolves to no kernel object still yields ERROR_SUCCESS.
    const DWORD saved = GetLastError();
    auto kernel = std::dynamic_pointer_cast<KernelObject>(platform::lookupHandle(handle));
    SetLastError(saved);
    if (kernel) recordDacl(*kernel, true, dacl);
  }
  return ERROR_SUCCESS;
}

namespace platform {

// Copies the record out under the lock. When it returns false, `dacl` and `nullDacl` keep the
// values they had; when true, an empty `dacl` needs `nullDacl` to tell a null list from one that
// was not stored.
bool recordedDacl(HANDLE handle, std::vector<BYTE>& dacl, bool& nullDacl) {
  auto object = kernelObjectOf(handle);
  if (!object) return false;
  std::lock_guard guard(object->securityLock);
  if (!object->daclRecorded) return false;
  dacl = object->dacl;
  nullDacl = object->nullDacl;
  return true;
}

}  // namespace platform
