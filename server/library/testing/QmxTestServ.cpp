// A stand-in for the service library, loaded by name by QmxSystem's tests:
// it counts its initialisations and calls, and has an export that throws.
#include <stdexcept>

namespace {
int initializations = 0;
int uninitializations = 0;
}  // namespace

extern "C" {
__attribute__((visibility("default"))) unsigned QmxInitialize() { return ++initializations, 0u; }
__attribute__((visibility("default"))) unsigned QmxUninitialize() { return ++uninitializations, 0u; }
__attribute__((visibility("default"))) unsigned QmxGetClientId(unsigned* clientId, const char*) {
  *clientId = static_cast<unsigned>(initializations);
  return 0;
}
__attribute__((visibility("default"))) unsigned QmxDiscovery(unsigned, const char*, const char*) {
  throw std::runtime_error("the device went away");
}
__attribute__((visibility("default"))) unsigned QmxOpenPrinter(unsigned, unsigned) { return 0; }
__attribute__((visibility("default"))) unsigned QmxClosePrinter(unsigned, unsigned) { return 0; }
}
