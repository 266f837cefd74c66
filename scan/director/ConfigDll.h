// The edition's configuration library as the scan side reads it: the
// device monitor and the scan logger ask it for the model's display name,
// the short maker name and the registry root.
//
// The library is prefix + "cfg.dll" (the prefix: the first four characters
// of the running program's file name), taken by full path from the
// program's folder, else from the printer driver folder's "3"; never from
// the current folder or a search path.
#pragma once

#include "config/GetConfigData.h"
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"

#include <string>

class ConfigDll {
 public:
  ConfigDll() = default;
  // Frees the library.
  ~ConfigDll();
  ConfigDll(const ConfigDll&) = delete;
  ConfigDll& operator=(const ConfigDll&) = delete;

  // The first four characters of the running program's file name (fewer
  // when the name is shorter; empty when it cannot be read).
  static std::string getModulePrefix();

  // Fetches an item (CONFIG_MODEL_NAME ...; sub id 0) into a new zero-filled
  // global block of the size the library states, which the caller frees.
  // FALSE when the library or its export cannot be had, when it does not
  // answer the size query with ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE and a
  // size of 1 to kMaxItemSize bytes, or when the fetch fails (no block is
  // then left).
  BOOL getConfigData(DWORD item, DWORD subId, HGLOBAL* data, DWORD* size);
  // A text item as a string; empty when it cannot be had.
  std::string getConfigText(DWORD item);

  // The most an item may claim: the items are names and short tables.
  static constexpr DWORD kMaxItemSize = 64 * 1024;

 private:
  bool load();

  HMODULE library_ = nullptr;
  GetConfigDataFunction getConfigData_ = nullptr;
};
