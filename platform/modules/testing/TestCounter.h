// Counts the loads and unloads of the test libraries of the modules tests.
// Lives in its own library that the test program links, so that the counts
// outlast the libraries that are loaded and unloaded.
#pragma once

extern "C" {
void pnqtTestCountLoad();
void pnqtTestCountUnload();
int pnqtTestLoads();
int pnqtTestUnloads();
// The entry calls (DllMain) of the test library, by reason; the answer it
// gives to DLL_PROCESS_ATTACH (TRUE unless refused).
void pnqtTestCountEntry(unsigned reason);
int pnqtTestEntries(unsigned reason);
void pnqtTestRefuseAttach(int refuse);
int pnqtTestAttachRefused();
}
