#include "platform/modules/testing/TestCounter.h"

#include <atomic>

namespace {
std::atomic<int> loads{0};
std::atomic<int> unloads{0};
std::atomic<int> entries[2] = {0, 0};
std::atomic<int> refuse{0};
}  // namespace

extern "C" {
void pnqtTestCountLoad() { ++loads; }
void pnqtTestCountUnload() { ++unloads; }
int pnqtTestLoads() { return loads; }
int pnqtTestUnloads() { return unloads; }
void pnqtTestCountEntry(unsigned reason) {
  if (reason < 2) ++entries[reason];
}
int pnqtTestEntries(unsigned reason) { return reason < 2 ? entries[reason].load() : 0; }
void pnqtTestRefuseAttach(int value) { refuse = value; }
int pnqtTestAttachRefused() { return refuse; }
}
