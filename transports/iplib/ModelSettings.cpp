#include "transports/iplib/ModelSettings.h"

#include "export/Common/Exception.h"
#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"

#include <list>

ModelSettings::ModelSettings() {
  addModels("Software\\Corvexa\\Zpt\\Local\\");
  try {
    addModels(Localize::getInstance()->getProductKeyPath() + "Local\\");
  } catch (...) {
    // No localisation object in this process: the fixed root only.
  }
}

void ModelSettings::addModels(const std::string& root) {
  try {
    RegistryKey key(root, false);
    std::list<std::string> children;
    key.getChildrenNames(children, 100);
    for (const std::string& child : children) {
      try {
        RegistryKey runtime(root + child + "\\Runtime", false);
        DWORD id = 0;
        std::string name;
        runtime.getValue("DefaultModelId", id);
        runtime.getValue("DefaultModelName", name);
        if (id != 0 && !name.empty()) models[id] = name;
      } catch (const Exception&) {
        // A product without Runtime settings names no model.
      }
    }
  } catch (const Exception&) {
  }
}

bool ModelSettings::getString(DWORD modelId, std::string& name) const {
  const auto found = models.find(modelId);
  if (found == models.end()) return false;
  name = found->second;
  return true;
}
