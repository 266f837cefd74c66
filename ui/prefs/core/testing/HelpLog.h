// The help requests of a test's run, which the layer's WinHelpA logs one a
// line (file, command, data) in "user/help.log" under the root.
#pragma once

#include "platform/base/base.h"

#include <fstream>
#include <string>
#include <vector>

namespace prefs::testing {

inline std::vector<std::string> HelpLogLines() {
  std::ifstream in(platform::rootPath() + "/user/help.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace prefs::testing
