// The process-wide store of the printer interfaces by handle.
#pragma once

#include "service/model/frame/DeviceStore.h"
#include "service/model/frame/PrinterInterface.h"

struct PrinterStoreKind {
  using Interface = PrinterInterface;
  static Interface& unbound() { return PrinterInterface::getUnbound(); }
  static DWORD recreate(DWORD handle);
};

class PrinterStore : public DeviceStore<PrinterStoreKind> {
 public:
  // Made at the first call.
  static PrinterStore* getInstance();
  // Deletes the store with every interface it holds; the next getInstance
  // makes a new, empty one.
  static void destroyInstance();
};
