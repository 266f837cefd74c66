/*
 * Puts a module's folder in front of a name and rewrites that name in place. Init keeps the first
 * handle it gets, so a later call returns it before looking at its argument, and the destructor
 * gives it back. Init and GetExecutablePath leave a code in m_dwLastError when they fail, which a
 * later success does not reset; the static GetDLLPath can report only 0.
 */
#include "center/util/LibInterface.h"

#include "center/util/OwnModule.h"
#include "platform/modules/modules.h"

#include <cstring>

namespace {

// The folder part of a module's file name, with its backslash; false when
// the name cannot be read or has no backslash.
bool folderOf(HMODULE module, CString& folder) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  // A name that does not fit is cut and the returned length equals the buffer size, so 260 counts
  // as a failure.
  if (length == 0 || length >= sizeof path) return false;
  const char* cut = std::strrchr(path, '\\');
  if (!cut) return false;
  folder = CString(path, static_cast<int>(cut - path + 1));
  return true;
}

}  // namespace

CLibInterface::CLibInterface() = default;

CLibInterface::~CLibInterface() {
  if (m_hModule) FreeLibrary(m_hModule);
}

DWORD CLibInterface::GetErrorCode() const { return m_dwLastError; }

int CLibInterface::GetDLLPath(const CString& module, CString& name) {
  CString folder;
  if (!folderOf(GetModuleHandleA(module), folder)) return 0;
  name = folder + name;
  return 1;
}

int CLibInterface::GetExecutablePath(CString& name) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) {
    m_dwLastError = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
    return 0;
  }
  const char* cut = std::strrchr(path + 1, '\\');
  if (cut) name = CString(path, static_cast<int>(cut - path)) + "\\" + name;
  return 1;
}

HMODULE CLibInterface::Init(CString& name) {
  if (m_hModule) return m_hModule;
  if (!platform::isPlainModuleName(static_cast<LPCSTR>(name))) {
    m_dwLastError = ERROR_INVALID_NAME;
    return nullptr;
  }
  const CString folder = center::util::ownFolder();
  if (folder.IsEmpty()) {
    m_dwLastError = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  // The name changes before the load is tried, so it holds the full path even when LoadLibraryA
  // fails.
  name = folder + name;
  m_hModule = LoadLibraryA(name);
  if (!m_hModule) m_dwLastError = GetLastError();
  return m_hModule;
}
