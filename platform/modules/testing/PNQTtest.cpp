// A library named like the system's deliverables, loaded by the modules
// tests: two exports, both also by ordinal, and a count of its loads and
// unloads. Plain C linkage
// and no C++ statics of vague linkage, so that the loader can unload it.
#include "platform/modules/modules.h"
#include "platform/modules/testing/TestCounter.h"

extern "C" {

__attribute__((constructor)) static void loaded() { pnqtTestCountLoad(); }
__attribute__((destructor)) static void unloaded() { pnqtTestCountUnload(); }

// The loader's entry: counted, and refusing the load when the test asks.
int DllMain(void*, unsigned reason, void*) {
  pnqtTestCountEntry(reason);
  return reason == 1 && pnqtTestAttachRefused() ? 0 : 1;
}

int pnqtTestAnswer() { return 42; }
int TransportInitialize() { return 0; }
}

// Ordinal 1 is left out on purpose: an undeclared number below the others.
extern "C" const OrdinalExport PnqtOrdinalExports[] = {
    {2, "pnqtTestAnswer"}, {3, "TransportInitialize"}, {7, "pnqtTestMissing"}, {0, nullptr}};
