// A stand-in transport plug-in for the library-handle tests: it counts the
// calls of its entry points and fails its initialisation on request. Its
// file name (PNQTctst.so) also gives the tests a module of the "pnqt"
// edition.
#include <atomic>

namespace {
std::atomic<int> initializeCalls{0};
std::atomic<int> uninitializeCalls{0};
std::atomic<int> initializeResult{0};
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int TransportInitialize() {
  ++initializeCalls;
  return initializeResult.load();
}

__attribute__((visibility("default"))) int TransportUninitialize() {
  ++uninitializeCalls;
  return 0;
}

__attribute__((visibility("default"))) int TestInitializeCalls() { return initializeCalls.load(); }
__attribute__((visibility("default"))) int TestUninitializeCalls() { return uninitializeCalls.load(); }
__attribute__((visibility("default"))) void TestSetInitializeResult(int result) { initializeResult.store(result); }
}
