#include "export/Common/LogChannel.h"

LogChannel::LogChannel(const std::string& name, unsigned mask) : channelName(name), mask(mask) {}

std::string LogChannel::getName() const { return channelName; }

void LogChannel::setMask(unsigned value) { mask = value; }

unsigned LogChannel::getMask() const { return mask; }

LogChannel::~LogChannel() = default;

namespace {
constexpr unsigned kAllLevels = 0xFFFFFFFFu;
}

// In load order: "All" first, then the others in the order of the system's
// channel table.
LogChannel logChannelAll("All", kAllLevels);
LogChannel logChannelBidi("Bidi", kAllLevels);
LogChannel logChannelComClientBidi("ComClientBidi", kAllLevels);
LogChannel logChannelComClient("ComClient", 0);
LogChannel logChannelCOMServer("COMServer", 0);
LogChannel logChannelCfgUtil("CfgUtil", 0);
LogChannel logChannelDaz1Transport("Daz1Transport", 0);
LogChannel logChannelDov3Transport("Dov3Transport", 0);
LogChannel logChannelIp1Transport("Ip1Transport", 0);
LogChannel logChannelIp1TransportDiscovery("Ip1TransportDiscovery", 0);
LogChannel logChannelLegacyClient("LegacyClient", kAllLevels);
LogChannel logChannelPortMonitorUI("PortMonitorUI", kAllLevels);
LogChannel logChannelPPClient("PPClient", 0);
LogChannel logChannelPPServer("PPServer", 0);
LogChannel logChannelPrintMonitor("PrintMonitor", kAllLevels);
LogChannel logChannelServer("Server", 0);
LogChannel logChannelServerHid("ServerHid", 0);
LogChannel logChannelSpecial("Special", 0);
LogChannel logChannelTransport("Transport", 0);
LogChannel logChannelUsb1Transport("Usb1Transport", 0);
LogChannel logChannelUsb1TransportDiscovery("Usb1TransportDiscovery", 0);
LogChannel logChannelUsb1TransportHid("Usb1TransportHid", 0);
LogChannel logChannelPar1Transport("Par1Transport", 0);
LogChannel logChannelShared("Shared", 0);
LogChannel logChannelUtility("Utility", 0);
LogChannel logChannelInstallHelper("InstallHelper", 0);
