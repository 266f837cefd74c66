// Sends one HCP1 set-address request for a device record to the broadcast
// address of the network the device answered on, and returns the device's
// verdict. Made for each request.
#pragma once

#include "service/model/frame/LinkedComponent.h"
#include "transports/dov3/hostconfig/HcpDeviceRecord.h"

class HcpConfigurationClient : public LinkedComponent {
 public:
  // 0; 1325 or 1117 (the device refused); 1460 (no reply); 31 when no
  // channel could be made (the local port in use); 87 for a record without
  // a MAC; the Winsock code of a failed send.
  DWORD setAddress(const HcpDeviceRecord& record, USHORT localPort);

  // How long the device's reply is awaited.
  DWORD replyWait = 4000;
};
