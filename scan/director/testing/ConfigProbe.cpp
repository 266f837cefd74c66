// Prints the model name the running program's configuration library gives
// ("<none>" when it cannot be had): the director's tests start it under a
// prefix of its own, whose library is not in the program folder.
#include "config/GetConfigData.h"
#include "scan/director/ConfigDll.h"

#include <cstdio>

int main() {
  ConfigDll config;
  const std::string model = config.getConfigText(CONFIG_MODEL_NAME);
  std::printf("%s\n", model.empty() ? "<none>" : model.c_str());
  return 0;
}
