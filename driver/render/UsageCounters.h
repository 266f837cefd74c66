// Usage counters: pages per paper size, media type and print mode, pages
// per kind of ink, jobs, and the ink drops the print engine reports, kept
// per printer in an INI file of the Windows folder when the edition asks
// for it (the devmode's dmUsageLog). The gate calls these at the start of a
// document, after every engine page and at the end of the document.
#pragma once

#include "driver/render/Device.h"

#include <string>

namespace driver {

struct UsageCounters {
  DWORD slots[28] = {};
  std::string section;
};

// The file of the counters ("" until the first document of the process).
std::string UsageFilePath();

void UsageStartDoc(DEVICE& device);
// FALSE when the file cannot be written.
BOOL UsagePageDone(DEVICE& device);
BOOL UsageEndDoc(DEVICE& device);

}  // namespace driver
