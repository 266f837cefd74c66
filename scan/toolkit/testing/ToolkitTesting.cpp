/*
 * Loads the toolkit library from the running program's own folder, makes one instance through its
 * exported functions, and releases the instance and the image blocks when their holders go.
 */
#include "scan/toolkit/testing/ToolkitTesting.h"

#include "platform/modules/modules.h"
#include "scan/director/PackedDib.h"

#include <gtest/gtest.h>

#include <string>

namespace scan::testing {

LoadedToolkit::LoadedToolkit() {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string folder = program;
  folder = folder.substr(0, folder.find_last_of('\\') + 1);
  module_ = LoadLibraryA((folder + kToolkitFileName).c_str());
  if (!module_) return;
  auto create = reinterpret_cast<CreateIPTKInstanceFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module_, kCreateIPTKInstanceName)));
  destroy_ = reinterpret_cast<DestroyIPTKInstanceFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module_, kDestroyIPTKInstanceName)));
  // Nothing is created unless it can also be destroyed; otherwise get() stays null.
  if (create && destroy_) toolkit_ = create();
}

LoadedToolkit::~LoadedToolkit() {
  // Must come before FreeLibrary, which may unload the code that destroy_ points to.
  if (toolkit_) destroy_(toolkit_);
  if (module_) FreeLibrary(module_);
}

ImageHandle::~ImageHandle() {
  if (dib) GlobalFree(dib);
}

platform::DibImage ImageHandle::image() const {
  platform::DibImage read;
  EXPECT_EQ(readPackedDib(dib, read), 0u);
  return read;
}

}  // namespace scan::testing
