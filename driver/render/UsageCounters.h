// Usage counters: pages per paper size, media type and print mode, pages
// per kind of ink, jobs, and the ink drops the print engine reports, kept
// per printer in an INI file of the Windows folder when the edition asks
// for it (the devmode's dmUsageLog). The gate calls these at the start of a
// document, after every engine page and at the end of the document.
#pragma once

#include "driver/render/Device.h"

#include <cstdint>
#include <string>

namespace driver {

struct UsageCounters {
  // 64-bit, although a slot's numbers are 32-bit: drop counts gather over a
  // document until the next flush and pass 32 bits within a long one.
  std::uint64_t slots[28] = {};
  std::string section;
};

// The file of the counters ("" until the first document of the process).
std::string UsageFilePath();

void UsageStartDoc(DEVICE& device);
// FALSE when the file cannot be written.
BOOL UsagePageDone(DEVICE& device);
BOOL UsageEndDoc(DEVICE& device);

}  // namespace driver
