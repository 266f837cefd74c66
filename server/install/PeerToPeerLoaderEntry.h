// The peer-to-peer loader's place among the programs started at logon (the
// 9x line): its program (module prefix + "ppls.exe", in the system folder)
// is listed in the value "run" of the section "windows" of win.ini while
// the communication system is installed, so that other computers can have
// it start the system here. Removal also asks a running loader to stop,
// through the loader's client library (module prefix + "pplc.dll"), which
// is not part of the system.
#pragma once

#include "platform/base/base.h"

#include <string>

// The "run" value with the program added at the end ("," between entries);
// unchanged when it lists the program already. Entries are compared whole
// and without regard to case, so that "xPNQTppls.exe" is another program.
std::string addRunEntry(const std::string& run, const std::string& program);
// The "run" value without the program's entry and one of its separators.
std::string removeRunEntry(const std::string& run, const std::string& program);

// When the loader's program is in the system folder: lists it and starts
// it (not waited for). 0, or the failure of writing win.ini or of the
// start; a missing program is no failure.
DWORD InstallPeerToPeerLoader();
// Takes the entry out again (the value goes when nothing is left in it)
// and asks the loader of this computer to stop. 0, or the failure of
// writing win.ini: a loader client library that is missing or refuses is
// logged only, as the loader may never have been installed.
DWORD UninstallPeerToPeerLoader();
