#include "export/Common/SecurityEveryone.h"

#include "export/Common/Win32Exception.h"
#include "platform/files/files.h"

namespace {
constexpr const char* kFailed = "SecurityEveryone::SecurityEveryone() InitializeSecurityDescriptor failed";
}

SecurityEveryone::SecurityEveryone(bool inheritToSubkeys) {
  if (!enabled) return;
  try {
    descriptor = std::make_unique<SECURITY_DESCRIPTOR>();
    if (!InitializeSecurityDescriptor(descriptor.get(), SECURITY_DESCRIPTOR_REVISION))
      THROW_WIN32(kFailed, GetLastError());
    setSecurityIdEveryone();
    // One access-allowed entry: the list header, the entry's fixed part and
    // the identifier.
    const DWORD size = 8 + (GetLengthSid(everyone) + 8);
    accessList.assign(size, 0);
    auto* acl = reinterpret_cast<PACL>(accessList.data());
    if (!InitializeAcl(acl, size, ACL_REVISION)) THROW_WIN32(kFailed, GetLastError());
    if (!AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, everyone)) THROW_WIN32(kFailed, GetLastError());
    if (inheritToSubkeys) {
      void* entry = nullptr;
      if (!GetAce(acl, 0, &entry)) THROW_WIN32(kFailed, GetLastError());
      static_cast<ACE_HEADER*>(entry)->AceFlags |= CONTAINER_INHERIT_ACE;
    }
    if (!SetSecurityDescriptorDacl(descriptor.get(), TRUE, acl, FALSE)) THROW_WIN32(kFailed, GetLastError());
    attributes.lpSecurityDescriptor = descriptor.get();
  } catch (...) {
    if (everyone) FreeSid(everyone);
    throw;
  }
}

SecurityEveryone::~SecurityEveryone() {
  if (everyone) FreeSid(everyone);
}

void SecurityEveryone::setSecurityIdEveryone() {
  if (!AllocateAndInitializeSid(&SECURITY_WORLD_SID_AUTHORITY, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0,
                                &everyone))
    THROW_WIN32("SecurityEveryone::setSecurityIdEveryone() AllocateAndInitializeSid failed", GetLastError());
  if (!IsValidSid(everyone)) THROW_WIN32("SecurityEveryone::SecurityEveryone() IsValidSid failed", GetLastError());
}
