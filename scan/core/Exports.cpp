// The exports of pnqtSCW: the objects of the scan core, made and destroyed
// in this library.
#include "platform/modules/modules.h"
#include "scan/core/ScanCoreImpl.h"
#include "scan/core/ScanRecords.h"

namespace {

// This library's own module (for the client library beside it).
HMODULE ownModule() {
  // Stays null if the lookup fails, and the scan core is then constructed with a null module.
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ownModule), &module);
  return module;
}

// Turns any exception, from the allocation or the constructor, into null, so that none leaves
// through the C exports that call it.
template <class T, class... A>
T* make(A... args) {
  try {
    return new T(args...);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

extern "C" {

CScanCore* CreateScanCoreInstance() { return make<scan::ScanCore>(ownModule()); }
// The cast back to the concrete class is unchecked: the pointer must come from the matching create
// function. Null is accepted, as delete ignores it.
void DestroyScanCoreInstance(CScanCore* core) { delete static_cast<scan::ScanCore*>(core); }
CScanInfo* CreateScanInfoInstance() { return make<scan::ScanInfo>(); }
void DestroyScanInfoInstance(CScanInfo* info) { delete static_cast<scan::ScanInfo*>(info); }
CImageInfo* CreateImgInfoInstance() { return make<scan::ImageInfo>(); }
void DestroyImgInfoInstance(CImageInfo* info) { delete static_cast<scan::ImageInfo*>(info); }
CSCSendInfo* CreateSCSendInfoInstance() { return make<scan::SendInfo>(); }
void DestroySCSendInfoInstance(CSCSendInfo* info) { delete static_cast<scan::SendInfo*>(info); }

// The void pointer holds the interface pointer, not the concrete one. DestroySCObject therefore
// casts to the same interface first, which keeps the address right even if the two differ.
void* CreateSCObject(int kind) {
  switch (kind) {
    case SC_OBJECT_SCAN_CORE:
      return CreateScanCoreInstance();
    case SC_OBJECT_IMAGE_INFO:
      return CreateImgInfoInstance();
    case SC_OBJECT_SCAN_INFO:
      return CreateScanInfoInstance();
    case SC_OBJECT_SEND_INFO:
      return CreateSCSendInfoInstance();
    default:
      return nullptr;
  }
}

// The kind must be the one the object was created with, since nothing here can check it. An
// unknown kind leaves the object untouched.
void DestroySCObject(int kind, void* object) {
  if (!object) return;
  switch (kind) {
    case SC_OBJECT_SCAN_CORE:
      DestroyScanCoreInstance(static_cast<CScanCore*>(object));
      break;
    case SC_OBJECT_IMAGE_INFO:
      DestroyImgInfoInstance(static_cast<CImageInfo*>(object));
      break;
    case SC_OBJECT_SCAN_INFO:
      DestroyScanInfoInstance(static_cast<CScanInfo*>(object));
      break;
    case SC_OBJECT_SEND_INFO:
      DestroySCSendInfoInstance(static_cast<CSCSendInfo*>(object));
      break;
    default:
      break;
  }
}

}  // extern "C"
