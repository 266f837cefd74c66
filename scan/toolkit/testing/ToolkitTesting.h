// The toolkit loaded by its full path from the program folder, as the scan
// core and the center load it.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "scan/toolkit/Iptk.h"

namespace scan::testing {

class LoadedToolkit {
 public:
  LoadedToolkit();
  ~LoadedToolkit();
  LoadedToolkit(const LoadedToolkit&) = delete;
  LoadedToolkit& operator=(const LoadedToolkit&) = delete;

  CIptk* get() const { return toolkit_; }
  CIptk* operator->() const { return toolkit_; }

 private:
  HMODULE module_ = nullptr;
  CIptk* toolkit_ = nullptr;
  DestroyIPTKInstanceFunction destroy_ = nullptr;
};

// Holds an image handle the toolkit may replace; frees what it holds at
// the end.
struct ImageHandle {
  explicit ImageHandle(HGLOBAL block = nullptr) : dib(block) {}
  ~ImageHandle();
  ImageHandle(const ImageHandle&) = delete;
  ImageHandle& operator=(const ImageHandle&) = delete;
  // The image it holds (a test failure when it is none).
  platform::DibImage image() const;
  void* dib;
};

}  // namespace scan::testing
