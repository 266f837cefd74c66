// Feeds any bytes as a ".lst" file: the reader answers all records or an
// error with its line, never crashes, and what it accepts writes back as
// the same records.
#include "monitorui/core/PrintServerList.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<pmui::ServerRecord> records;
  pmui::ListError error;
  if (pmui::readServerList(in, records, error) != ERROR_SUCCESS) {
    if (!records.empty()) std::abort();
    return 0;
  }
  std::string written;
  for (const auto& record : records) written += pmui::formatRecord(record) + "\n";
  std::istringstream again(written);
  std::vector<pmui::ServerRecord> reread;
  if (pmui::readServerList(again, reread, error) != ERROR_SUCCESS || reread != records) std::abort();
  return 0;
}
