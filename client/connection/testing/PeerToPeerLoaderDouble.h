// A stand-in for the peer-to-peer loader's client library (PNQTpplc.so),
// which is not part of the system: tests script its answers and read the
// calls it had through the registry of their root, under kDoubleKey.
//
//   "InitializeResult"  DWORD, "Initialize"'s answer (default 0)
//   "StartResult"       DWORD, "StartRemoteQmx"'s answer (default 50: the
//                       loader cannot start anything, so that a client
//                       that finds no server does not try again)
//   "ServerKey", "ServerProgram"  texts: "StartRemoteQmx" "starts the
//                       communication system" by writing the program as the
//                       default value of that key of HKEY_CLASSES_ROOT
//   "Calls"             text the double appends to: "Initialize;",
//                       "StartRemoteQmx(<machine>);",
//                       "StopRemoteQmx(<machine>);", "Uninitialize;"
#pragma once

namespace pplc_double {
inline constexpr const char* kDoubleKey = "SOFTWARE\\PeerToPeerLoaderDouble";
}
