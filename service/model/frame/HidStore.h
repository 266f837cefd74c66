// The process-wide store of the hid interfaces by handle.
#pragma once

#include "service/model/frame/DeviceStore.h"
#include "service/model/frame/HidInterface.h"

struct HidStoreKind {
  using Interface = HidInterface;
  static Interface& unbound() { return HidInterface::getUnbound(); }
  static DWORD recreate(DWORD handle);
};

class HidStore : public DeviceStore<HidStoreKind> {
 public:
  // Made at the first call.
  static HidStore* getInstance();
  // Deletes the store with every interface it holds; the next getInstance
  // makes a new, empty one.
  static void destroyInstance();
};
