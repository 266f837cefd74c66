// A stand-in for the peer-to-peer loader's client library (PNQTpplc.so),
// which is not part of the system. Unscripted, it speaks the loader's RPC
// interface to the loader server of the machine named (empty: this
// machine; only dotted addresses are looked up, never a name):
// "StartRemoteQmx", "StopRemoteQmx" and "StopPeerToPeerLoaderServer" are
// its operations 0, 1 and 2, each answering the operation's result or the
// RPC status that kept it from running.
//
// Tests may instead script its answers and read the calls it had through
// the registry of their root, under kDoubleKey:
//
//   "InitializeResult"  DWORD, "Initialize"'s answer (default 0)
//   "StartResult"       DWORD: scripts "StartRemoteQmx"'s answer (then
//                       nothing is asked over RPC, and "StopRemoteQmx"
//                       answers 0)
//   "ServerKey", "ServerProgram"  texts: a scripted "StartRemoteQmx" that
//                       answers 0 "starts the communication system" by
//                       writing the program as the default value of that
//                       key of HKEY_CLASSES_ROOT
//   "Calls"             text the double appends to: "Initialize;",
//                       "StartRemoteQmx(<machine>);",
//                       "StopRemoteQmx(<machine>);",
//                       "StopPeerToPeerLoaderServer(<machine>);", "Uninitialize;"
#pragma once

namespace pplc_double {
inline constexpr const char* kDoubleKey = "SOFTWARE\\PeerToPeerLoaderDouble";
}
