/*
 * Finds the folder of the module holding this code, loads the companion libraries from there and
 * makes their objects through exported create and destroy functions. Both links do this on the
 * first get() and set tried_ beforehand, so a failure is remembered as null and not attempted
 * again. Destructors destroy the object before freeing its library, because the destroy function
 * lives in that library.
 */
#include "scan/core/Companions.h"

#include "platform/modules/modules.h"
#include "scan/core/ScanLog.h"

namespace scan {

namespace {

template <class F>
F exportOf(HMODULE module, const char* name) {
  // Null when the module lacks the export, so callers test the result before calling through it.
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

std::string coreFolder() {
  HMODULE self = nullptr;
  // The address of this function identifies the module, whatever its file is called. The reference
  // count stays unchanged, so no FreeLibrary is owed for self.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&coreFolder), &self))
    return {};
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  // A path that does not fit comes back cut, with the buffer size as its length, so MAX_PATH
  // itself counts as failure.
  if (length == 0 || length >= MAX_PATH) return {};
  const std::string file(path, length);
  const std::size_t slash = file.find_last_of('\\');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

HMODULE loadCompanion(const char* fileName) {
  const std::string folder = coreFolder();
  // With an empty folder only the bare file name would remain, and LoadLibraryA would look for it
  // along the search path.
  if (folder.empty()) return nullptr;
  HMODULE module = LoadLibraryA((folder + fileName).c_str());
  if (!module)
    scwLog(1,
           std::string("the companion ") + folder + fileName + " does not load, rc=" + std::to_string(GetLastError()));
  return module;
}

// ================================================================ toolkit

ToolkitLink::~ToolkitLink() {
  if (toolkit_ && destroy_) destroy_(toolkit_);
  if (module_) FreeLibrary(module_);
}

CIptk* ToolkitLink::get() {
  if (tried_) return toolkit_;
  tried_ = true;
  module_ = loadCompanion(kToolkitFileName);
  if (!module_) return nullptr;
  const auto create = exportOf<CreateIPTKInstanceFunction>(module_, kCreateIPTKInstanceName);
  destroy_ = exportOf<DestroyIPTKInstanceFunction>(module_, kDestroyIPTKInstanceName);
  // Without the destroy export an object could not be released later, so none is made.
  if (create && destroy_) toolkit_ = create();
  if (!toolkit_) scwLog(1, "the imaging toolkit made no object");
  return toolkit_;
}

// =============================================================== director

DirectorRecord::~DirectorRecord() {
  if (record_ && destroy_) destroy_(record_);
  if (module_) FreeLibrary(module_);
}

DirectorLink::~DirectorLink() {
  if (director_ && destroy_) destroy_(director_);
  if (module_) FreeLibrary(module_);
}

CDataDirector* DirectorLink::get() {
  if (tried_) return director_;
  tried_ = true;
  module_ = loadCompanion(kDataDirectorFileName);
  if (!module_) return nullptr;
  const auto create = exportOf<CreateDDSInstanceFunction>(module_, kCreateDDSInstanceName);
  destroy_ = exportOf<DestroyDDSInstanceFunction>(module_, kDestroyDDSInstanceName);
  if (create && destroy_) director_ = create();
  if (!director_) scwLog(1, "the data director made no object");
  return director_;
}

DirectorRecord* DirectorLink::makeRecord() {
  if (!get()) return nullptr;
  // The record's own use of the library: it may outlive this link.
  HMODULE module = loadCompanion(kDataDirectorFileName);
  if (!module) return nullptr;
  const auto create = exportOf<CreateSendInfoInstanceFunction>(module, kCreateSendInfoInstanceName);
  const auto destroy = exportOf<DestroySendInfoInstanceFunction>(module, kDestroySendInfoInstanceName);
  CSendInfo* record = create && destroy ? create() : nullptr;
  if (!record) {
    // No DirectorRecord exists yet to release this use of the library in its destructor.
    FreeLibrary(module);
    return nullptr;
  }
  return new DirectorRecord(module, record, destroy);
}

}  // namespace scan
