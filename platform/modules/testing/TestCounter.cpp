#include "platform/modules/testing/TestCounter.h"

#include <atomic>

namespace {
std::atomic<int> loads{0};
std::atomic<int> unloads{0};
}  // namespace

extern "C" {
void pnqtTestCountLoad() { ++loads; }
void pnqtTestCountUnload() { ++unloads; }
int pnqtTestLoads() { return loads; }
int pnqtTestUnloads() { return unloads; }
}
