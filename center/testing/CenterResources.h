// The center's resource library of the program's folder (center-dialogs,
// beside the test) made the resource module while the object lives, as the
// center's start-up makes it.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"

#include <string>

namespace center::testing {

class CenterResources {
 public:
  CenterResources() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string file(path);
    file = file.substr(0, file.rfind('\\') + 1) + "center-dialogs\\pnqtaior.dll";
    module_ = LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module_) AfxSetResourceHandle(module_);
  }
  ~CenterResources() {
    AfxSetResourceHandle(AfxGetInstanceHandle());
    if (module_) FreeLibrary(module_);
  }
  CenterResources(const CenterResources&) = delete;
  CenterResources& operator=(const CenterResources&) = delete;
  HMODULE module() const { return module_; }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace center::testing
