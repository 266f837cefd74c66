// The printer models installed on this computer, by model id (USB vendor id
// in the high 16 bits, product id in the low 16): each product's
// "DefaultModelId" and "DefaultModelName" under the fixed root
// "Software\Corvexa\Zpt\Local\" and under this product's own "Local\" key
// (a later root wins). The network transports name a discovered printer's
// port after its model. Read anew for each object; unreadable keys add
// nothing; at most 100 products per root.
#pragma once

#include "platform/base/base.h"

#include <map>
#include <string>

class ModelSettings {
 public:
  ModelSettings();
  // True with the model's name when the id is installed.
  bool getString(DWORD modelId, std::string& name) const;

  static DWORD modelId(DWORD vendorId, DWORD productId) { return vendorId << 16 | (productId & 0xFFFF); }

 private:
  void addModels(const std::string& root);

  std::map<DWORD, std::string> models;
};
