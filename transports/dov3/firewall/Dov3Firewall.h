// Opens the firewall for what the transport receives on fixed local ports,
// when the communication system is installed: on Windows XP with the
// Windows Firewall the running program becomes an authorized application;
// with only the older connection firewall the host-configuration port and
// the HID report port become UDP port mappings. Every entry is added not
// enabled, for the user to enable; nothing is removed at uninstallation.
// On any other system nothing changes.
//
// Each step runs its COM work on a thread of its own, waited for, so that
// the caller's apartment is never touched; the steps never overlap.
#pragma once

#include "platform/base/base.h"

#include <string>

namespace dov3firewall {

// Whether the Windows Firewall answers with a current profile (false on any
// system other than Windows XP).
bool isWindowsFirewallInstalled();
// 0 (whatever the firewall did); 50 on any system other than Windows XP.
DWORD addFirewallApplication(const std::string& path, const std::string& name, bool enabled);
// The outcome for the last connection handled (0, or the low 16 bits of
// the failing HRESULT); 0 when no connection qualifies; 50 on any system
// other than Windows XP.
DWORD addIcfPortMapping(const std::string& name, BYTE protocol, USHORT port, bool enabled);

// The whole set-up. Throws Win32Exception when the default model name
// cannot be read (the names of the entries are made from it).
void setUpFirewall();

}  // namespace dov3firewall
