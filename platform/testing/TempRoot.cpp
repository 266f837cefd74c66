#include "platform/testing/TempRoot.h"

#include "platform/base/base.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace platform::testing {

TempRoot::TempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pnqt-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary root");
  path_ = pattern;
  setRootPath(path_);
}

TempRoot::~TempRoot() {
  if (std::getenv("PNQT_KEEP_ROOT")) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string programFolder() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path().string();
}

}  // namespace platform::testing
