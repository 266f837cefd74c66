// A CD drive of the test's root whose discs a test inserts and removes. A
// disc is a folder "discs/<volume>" of the root; inserting it moves its
// files into the drive's folder and names the volume, removing it moves
// them back and leaves the drive empty (no volume: not ready).
#pragma once

#include "platform/base/base.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

namespace platform::testing {

class CdDrive {
 public:
  explicit CdDrive(char letter) : letter_(static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))) {
    ::mkdir(drive().c_str(), 0700);
    ::mkdir((rootPath() + "/discs").c_str(), 0700);
    setEntry("drivetypes", "cdrom");
  }

  // The host folder that holds the files of the disc `volume` while it is
  // out of the drive (made when missing).
  std::string discFolder(const std::string& volume) const {
    const std::string folder = rootPath() + "/discs/" + volume;
    ::mkdir(folder.c_str(), 0700);
    return folder;
  }
  // The drive's root in Windows form ("D:\").
  std::string root() const { return std::string(1, static_cast<char>(std::toupper(letter_))) + ":\\"; }

  // Removes the disc in the drive, if any, then inserts `volume`.
  bool insert(const std::string& volume) {
    eject();
    const std::string from = discFolder(volume);
    if (::rmdir(drive().c_str()) != 0 || std::rename(from.c_str(), drive().c_str()) != 0) return false;
    volume_ = volume;
    setEntry("volumes", volume);
    return true;
  }
  void eject() {
    if (volume_.empty()) return;
    const std::string to = rootPath() + "/discs/" + volume_;
    ::rmdir(to.c_str());
    std::rename(drive().c_str(), to.c_str());
    ::mkdir(drive().c_str(), 0700);
    volume_.clear();
    setEntry("volumes", "");
  }

 private:
  std::string drive() const { return rootPath() + "/drive_" + letter_; }
  // Replaces this letter's entry of a "x=value,y=value" setting; an empty
  // value removes it.
  void setEntry(const std::string& setting, const std::string& value) const {
    std::istringstream entries(rootSetting(setting));
    std::string kept;
    for (std::string each; std::getline(entries, each, ',');) {
      if (each.empty() || std::tolower(static_cast<unsigned char>(each[0])) == letter_) continue;
      kept += (kept.empty() ? "" : ",") + each;
    }
    if (!value.empty()) kept += (kept.empty() ? "" : ",") + std::string(1, letter_) + "=" + value;
    setRootSetting(setting, kept);
  }

  char letter_;
  std::string volume_;
};

}  // namespace platform::testing
