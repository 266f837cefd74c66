/*
 * Builds a map from model id to name in the constructor, edition by edition; getString() then only
 * searches that map.
 */
#include "tools/netcfg/ModelSettings.h"

#include "export/Common/RegistryKey.h"
#include "export/Common/RegistryPaths.h"

#include <list>

ModelSettings::ModelSettings(HINSTANCE module) {
  char root[MAX_PATH] = {};
  getQmxRoot(module, root);
  const std::string local = std::string(root) + "Local\\";
  std::list<std::string> editions;
  try {
    RegistryKey key(local, false);
    key.getChildrenNames(editions, 1000);
  } catch (...) {
    return;  // no product installed: no model has a name
  }
  for (const std::string& edition : editions) {
    // Each edition has its own try, so an unreadable one does not stop the rest.
    try {
      RegistryKey runtime(local + edition + "\\Runtime", false);
      DWORD id = 0;
      std::string name;
      // When two editions share an id, emplace keeps the first name.
      if (runtime.getValue("DefaultModelId", id) && runtime.getValue("DefaultModelName", name) && !name.empty())
        models.emplace(id, name);
    } catch (...) {
      // An edition without a readable Runtime key names no model.
    }
  }
}

bool ModelSettings::getString(DWORD modelId, std::string& name) const {
  const auto found = models.find(modelId);
  // An unknown id leaves the caller's name unchanged.
  if (found == models.end()) return false;
  name = found->second;
  return true;
}
