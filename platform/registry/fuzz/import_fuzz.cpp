// Arbitrary bytes through the REGEDIT4 reader: it must answer success or
// ERROR_INVALID_DATA with a message, never crash or read out of bounds. The
// registry itself is not written.
#include "platform/registry/import.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<platform::registry::ImportStep> steps;
  std::string message;
  const DWORD error = platform::registry::parseRegistryText(
      std::string_view(reinterpret_cast<const char*>(data), size), &steps, &message);
  if (error != ERROR_SUCCESS && (error != ERROR_INVALID_DATA || message.empty())) std::abort();
  for (const auto& step : steps)
    if (step.root == nullptr || step.line == 0) std::abort();
  return 0;
}
