// The process-wide store of the scanner interfaces by handle.
#pragma once

#include "service/model/frame/DeviceStore.h"
#include "service/model/frame/ScannerInterface.h"

struct ScannerStoreKind {
  using Interface = ScannerInterface;
  static Interface& unbound() { return ScannerInterface::getUnbound(); }
  static DWORD recreate(DWORD handle);
};

class ScannerStore : public DeviceStore<ScannerStoreKind> {
 public:
  // Made at the first call.
  static ScannerStore* getInstance();
  // Deletes the store with every interface it holds; the next getInstance
  // makes a new, empty one.
  static void destroyInstance();
};
