// The printer models whose products are installed on this computer: for
// every edition under the product's "Local\" key, its Runtime values
// "DefaultModelId" and "DefaultModelName". The configuration program names
// each device's model with it; a model no installed product knows has no
// name. Read once, at construction.
#pragma once

#include "platform/base/base.h"

#include <map>
#include <string>

class ModelSettings {
 public:
  // `module`: a module of this edition, whose product key is searched.
  explicit ModelSettings(HINSTANCE module);
  // The name of the model id, and true; false when the id is not known.
  bool getString(DWORD modelId, std::string& name) const;

 private:
  std::map<DWORD, std::string> models;
};
