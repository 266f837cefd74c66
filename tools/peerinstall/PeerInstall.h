// The work behind the install screens: the shared printer check and its
// local port (CBp2p), the PC name record (CBpin) with the check that the
// devices accept the new name (validatePcName), the "InstallToPort" value,
// and the silent count of devices without a port. The options are the
// process's (set once by InstallGui).
#pragma once

#include "hostdialogs/ins/InstallDialogsInterface.h"
#include "tools/peerinstall/InstallGui.h"

#include <cstdint>
#include <memory>
#include <string>

class QmxClient;

namespace peer_install {

void setOptions(const InstallOptions& options);

// Makes the program's clients of the communication system: by default a
// QmxClient bound to this edition's client library, for `serverName`'s
// computer (empty: this one). Tests put in their own.
using ClientFactory = std::unique_ptr<QmxClient> (*)(const std::string& serverName);
void setClientFactory(ClientFactory factory);
const InstallOptions& options();

std::int32_t CBp2p(std::int32_t message, void* data, std::int32_t value);
std::int32_t CBpin(std::int32_t message, void* data, std::int32_t value);
// 0 when a device took the name; 52 when one knows it from another
// computer; 31 when none took it; another error of reading or storing the
// name (then no device was asked).
DWORD validatePcName(const char* name, DWORD size);
// HKLM product key + "\CustomInstall\" + prefix, "InstallToPort".
bool setInstallToPort(const std::string& portName);
// The local port named after the share, through the spooler's standard
// local port monitor; false (logged) when it could not be added.
bool addLocalPort(const std::string& name);
// The number of network devices whose Portname is empty.
int countUnconfiguredDevices();

// The line of the log channel "InstallHelper".
void installLog(unsigned level, const std::string& text);

}  // namespace peer_install
