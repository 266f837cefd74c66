// Reading and making the DAZ1 device property text: the device key and the
// port name from the installed products' default models.
#pragma once

#include "platform/base/base.h"

#include <string>

namespace daz1 {

inline constexpr DWORD kFirstHandle = 0x4000;
inline constexpr const char* kHandleKey = "DAZ1\\";
inline constexpr const char* kHandleMutex = "QZ__DAZ1HANDLES";

// MAC as 12 lower-case hex digits, "_", the decimal port: "0000aa11bb22_38184".
std::string deviceKey(const unsigned char mac[6], USHORT port);
// The key of a device text; empty without "MacAddress" or "IpPort".
std::string deviceKey(const std::string& deviceText);
// The model name of (vid << 16) | pid among the installed products' default
// models; empty when none.
std::string defaultModelName(LONG vid, LONG pid);
// The port name of a configured device: the model name with blanks as "_",
// "_" and the MAC's last three bytes as hex; empty without a model.
std::string portName(const std::string& deviceText);
// The UDP port of the devices (the "Daz1Port" setting, default 38184).
USHORT devicePort();

}  // namespace daz1
