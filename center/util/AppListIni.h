// The reader of "QCTR_APP.INI", the list of known applications the
// application list is built from: an "[Application]" section with a count
// and one block of lines per application, then a "[NoDup]" section of
// programs of which only one copy, inside a system folder, may be listed.
//
// Input limits: lines are taken up to 255 characters (the rest of a longer
// line is dropped); counts are clamped to 0-100; every value is cut to the
// field of the record it goes to. A line without "=", or too short for the
// part that is cut from it, or a file that ends before the last entry, ends
// the read as a truncated file: nothing of it is used.
#pragma once

#include <string>
#include <vector>

namespace center::util {

struct IniApplication {
  std::string number;   // the key's text after "App" up to its first point
  std::string program;  // the file name, without folder
  std::string displayName;
  std::string shortName;
  std::string fileTypes;
};

struct AppListIni {
  std::vector<IniApplication> applications;
  std::vector<std::string> noDuplicates;
};

inline constexpr int kMaxIniApplications = 100;

// False for a truncated file (`list` then empty).
bool parseAppListIni(const std::string& text, AppListIni& list);

}  // namespace center::util
