// A fresh sandbox root in the temporary folder, removed again at the end.
#pragma once

#include <string>

namespace platform::testing {

class TempRoot {
 public:
  TempRoot();
  ~TempRoot();
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The folder of the running test program (where every binary of the build lies).
std::string programFolder();

}  // namespace platform::testing
