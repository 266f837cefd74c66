// A library whose start-up leaves a mark (its constructor and its entry
// are counted) and that exports a function: loaded as a data file, it
// must leave no mark and export nothing. Plain C linkage, as PNQTtest.
#include "platform/modules/testing/TestCounter.h"

extern "C" {

__attribute__((constructor)) static void loaded() { pnqtTestCountLoad(); }

int DllMain(void*, unsigned reason, void*) {
  pnqtTestCountEntry(reason);
  return 1;
}

int pnqtMarkAnswer() { return 7; }
}
