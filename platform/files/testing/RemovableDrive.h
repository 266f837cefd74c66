// A removable drive of the test's root whose medium a test takes out and
// puts back: the drive stays (its folder "drive_<letter>" and its kind in
// "drivetypes"), while the root's setting "ejected" names it, every file
// call on it fails with ERROR_NOT_READY; its files are there again once
// the medium is back. makeDrive and removeDrive add and take away a fixed
// drive of the root, as plugging a disk in and out.
#pragma once

#include "platform/base/base.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <sstream>
#include <string>

namespace platform::testing {

inline std::string driveFolder(char letter) {
  return rootPath() + "/drive_" + static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}
inline bool makeDrive(char letter) { return ::mkdir(driveFolder(letter).c_str(), 0700) == 0; }
// The drive must be empty.
inline bool removeDrive(char letter) { return ::rmdir(driveFolder(letter).c_str()) == 0; }

class RemovableDrive {
 public:
  explicit RemovableDrive(char letter) : letter_(static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))) {
    makeDrive(letter_);
    setLetter("drivetypes", letter_ + std::string("=removable"), true);
  }
  // "E:\".
  std::string root() const { return std::string(1, static_cast<char>(std::toupper(letter_))) + ":\\"; }
  void takeOut() { setLetter("ejected", std::string(1, letter_), true); }
  void putBack() { setLetter("ejected", std::string(1, letter_), false); }

 private:
  // Adds (or removes) this letter's entry of a comma-separated setting.
  void setLetter(const std::string& setting, const std::string& entry, bool present) const {
    std::istringstream entries(rootSetting(setting));
    std::string kept;
    for (std::string each; std::getline(entries, each, ',');) {
      if (each.empty() || std::tolower(static_cast<unsigned char>(each[0])) == letter_) continue;
      kept += (kept.empty() ? "" : ",") + each;
    }
    if (present) kept += (kept.empty() ? "" : ",") + entry;
    setRootSetting(setting, kept);
  }

  char letter_;
};

}  // namespace platform::testing
