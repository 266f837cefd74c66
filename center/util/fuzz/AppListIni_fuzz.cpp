// libFuzzer target of the application list's INI reader: any bytes as the
// text of "QCTR_APP.INI". What it gives back stays within the reader's
// stated limits.
#include "center/util/AppListIni.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  center::util::AppListIni ini;
  const bool read = center::util::parseAppListIni(text, ini);
  if (!read && (!ini.applications.empty() || !ini.noDuplicates.empty())) std::abort();
  if (ini.applications.size() > center::util::kMaxIniApplications) std::abort();
  if (ini.noDuplicates.size() > center::util::kMaxIniApplications) std::abort();
  for (const center::util::IniApplication& application : ini.applications)
    if (application.program.size() > 259 || application.displayName.size() > 99 || application.shortName.size() > 99 ||
        application.fileTypes.size() > 999)
      std::abort();
  for (const std::string& name : ini.noDuplicates)
    if (name.size() > 259) std::abort();
  return 0;
}
