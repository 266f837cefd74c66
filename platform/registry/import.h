// The REGEDIT4 reader of the registry module: turns the text of a registry
// file into the steps it asks for, without touching the registry, so that a
// bad file is refused before anything is written. Private to the module,
// its tests and its fuzz target.
#pragma once

#include "platform/registry/registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

struct ImportStep {
  enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
  Kind kind = Kind::CreateKey;
  HKEY root = nullptr;
  std::string rootName;  // as the file spells it, for messages
  std::string path;      // below the root; empty for the root itself
  std::string name;      // value name; empty for the default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  unsigned line = 0;
};

// ERROR_SUCCESS, or ERROR_INVALID_DATA with "line N: reason" in *message.
DWORD parseRegistryText(std::string_view text, std::vector<ImportStep>* steps, std::string* message);

}  // namespace platform::registry
