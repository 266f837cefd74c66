#include "export/Common/Security.h"

#include "export/Common/OsVersion.h"
#include "export/Common/Win32Exception.h"

Security::Security()
    : attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE}, enabled(OsVersion::getInstance().isWindowsNT()) {}

Security::~Security() = default;

SECURITY_ATTRIBUTES* Security::getSecurityAttributes() { return &attributes; }

bool Security::doApply(HANDLE kernelObject) {
  if (!enabled) return false;
  if (!SetKernelObjectSecurity(kernelObject, DACL_SECURITY_INFORMATION, attributes.lpSecurityDescriptor))
    THROW_WIN32("Security::doApply() SetKernelObjectSecurity failed ", GetLastError());
  return true;
}

void Security::doApply(HKEY key) {
  if (!enabled) return;
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(attributes.lpSecurityDescriptor, &present, &dacl, &defaulted))
    THROW_WIN32("Security::doApply() GetSecurityDescriptorDacl failed ", GetLastError());
  const DWORD result = SetSecurityInfo(reinterpret_cast<HANDLE>(key), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION,
                                       nullptr, nullptr, dacl, nullptr);
  if (result != ERROR_SUCCESS) THROW_WIN32("Security::doApply() SetSecurityInfo failed ", result);
}

void Security::applyTo(HKEY key) {
  if (enabled) doApply(key);
}
