// What an INF file holds: any bytes, through the parser the setup library's
// INF calls read with. Never a crash, a leak or an endless loop: every
// section, line and field is walked and substituted.
#include "platform/devices/InfFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

using platform::devices::InfFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InfFile inf = InfFile::parse(std::string(reinterpret_cast<const char*>(data), size));
  std::size_t total = 0;
  for (std::size_t section = 0; section < inf.sectionCount(); ++section) {
    for (const InfFile::Line& line : inf.lines(static_cast<int>(section))) {
      total += line.key.size();
      for (const std::string& field : line.fields)
        total +=
            inf.substitute(field,
                           [](unsigned id) { return id == 11 ? std::string("C:\\WINDOWS\\system32") : std::string(); })
                .size();
    }
  }
  total += inf.value("Version", "Signature").size() + inf.value("Strings", "Printer").size();
  return total > 0 ? 0 : 0;
}
