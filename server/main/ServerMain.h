// The communication server's life as a COM local server: its identities,
// its class factory, the COM security it asks for, and ServerMain, which
// registers the class and waits until the last client has gone.
#pragma once

#include "platform/com/com.h"

#include <string>

// The three Runtime identities; false (and nothing usable) when any of
// them is missing or no GUID: the server then does not start.
struct ServerIdentities {
  CLSID serverClsid{};
  IID serverIid{};
  IID eventSinkIid{};
};
bool readServerIdentities(ServerIdentities& identities);

// Answers the process's exit code: 0 after a normal end, 1 when the server
// could not start (identities unreadable, class not registrable).
int ServerMain();

void SetComSecurity();

// What the command line asks for: the first switch of the table among the
// lower-cased arguments (whole arguments only); the transport name of
// "addtransport" is what follows it with every blank removed (never a
// switch itself).
enum class ServerCommand { None, Embedding, Service, Install, Uninstall, Resume, Suspend, AddTransport, AddMonitor,
                           DeleteMonitor };
ServerCommand parseCommandLine(const std::string& commandLine, std::string& transport);
