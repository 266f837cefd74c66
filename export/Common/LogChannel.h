// A named log channel with its default level mask, one per component. The
// mask is or-ed with the settings value named after the channel and with the
// process-wide channel "All"; level 1 (errors) is always written.
#pragma once

#include <string>

class LogChannel {
 public:
  LogChannel(const std::string& name, unsigned mask);
  virtual std::string getName() const;
  virtual void setMask(unsigned mask);
  virtual unsigned getMask() const;
  virtual ~LogChannel();

  // The name without a copy, for the logger's hot path.
  const std::string& name() const { return channelName; }

 private:
  std::string channelName;
  unsigned mask;
};

// The channels of the communication system, made when the library loads
// ("All" first: it is the process-wide mask).
extern LogChannel logChannelAll;
extern LogChannel logChannelBidi;
extern LogChannel logChannelComClientBidi;
extern LogChannel logChannelComClient;
extern LogChannel logChannelCOMServer;
extern LogChannel logChannelCfgUtil;
extern LogChannel logChannelDaz1Transport;
extern LogChannel logChannelDov3Transport;
extern LogChannel logChannelIp1Transport;
extern LogChannel logChannelIp1TransportDiscovery;
extern LogChannel logChannelLegacyClient;
extern LogChannel logChannelPortMonitorUI;
extern LogChannel logChannelPPClient;
extern LogChannel logChannelPPServer;
extern LogChannel logChannelPrintMonitor;
extern LogChannel logChannelServer;
extern LogChannel logChannelServerHid;
extern LogChannel logChannelSpecial;
extern LogChannel logChannelTransport;
extern LogChannel logChannelUsb1Transport;
extern LogChannel logChannelUsb1TransportDiscovery;
extern LogChannel logChannelUsb1TransportHid;
extern LogChannel logChannelPar1Transport;
extern LogChannel logChannelShared;
extern LogChannel logChannelUtility;
extern LogChannel logChannelInstallHelper;
