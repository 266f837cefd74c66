// Counts the loads and unloads of the test libraries of the modules tests.
// Lives in its own library that the test program links, so that the counts
// outlast the libraries that are loaded and unloaded.
#pragma once

extern "C" {
void pnqtTestCountLoad();
void pnqtTestCountUnload();
int pnqtTestLoads();
int pnqtTestUnloads();
}
