// The tunable values of the USB transport under "Usb1\Settings\" of the
// communication system's local section. Nothing is cached: every reader
// opens the key, reads one value and closes it, so a changed value takes
// effect for the next object or operation that reads it. A numeric value
// that is missing is created with its default; text values are only read.
// Used by the end points, adapters, protocols, visitors and device records.
#pragma once

#include <string>

#include "platform/base/base.h"

namespace Usb1Settings {

// The sub-key below the module's local section.
inline constexpr const char* kKey = "Usb1\\Settings\\";

inline constexpr const char* kEscWriteTimeout = "EscWriteTimeout";
inline constexpr DWORD kDefaultEscWriteTimeout = 1000;
inline constexpr const char* kEscDataProtocolDiscardScanData = "EscDataProtocolDiscardScanData";
inline constexpr DWORD kDefaultEscDataProtocolDiscardScanData = 0;
inline constexpr const char* kNpaWrapping = "Usb1NpaWrapping";
inline constexpr DWORD kDefaultNpaWrapping = 1;
inline constexpr const char* kUseNonoverlappedWrites = "Usb1UseNonoverlappedWrites";
inline constexpr DWORD kDefaultUseNonoverlappedWrites = 0;
inline constexpr const char* kMutexWait = "MutexWait";
inline constexpr DWORD kDefaultMutexWait = 4000;
inline constexpr const char* kTerminateThreadWait = "TerminateThreadWait";
inline constexpr DWORD kDefaultTerminateThreadWait = 7000;
inline constexpr const char* kNpaWriteTimeout = "NpaWriteTimeout";
inline constexpr DWORD kDefaultNpaWriteTimeout = 4000;
// Bytes asked of one read of an input pipe. A read size of 0 would refuse
// every printer (the factories' check) and make reads of nothing spin, so
// the default is the largest packet of a high-speed bulk pipe, and a stored
// 0 counts as that default.
inline constexpr const char* kReadSize = "Usb1ReadSize";
inline constexpr DWORD kDefaultReadSize = 512;
inline constexpr const char* kWriteSize = "Usb1WriteSize";
inline constexpr DWORD kDefaultWriteSize = 4096;
// Read by the service's Bpd scanner only, never created.
inline constexpr const char* kBpdScanTimeoutMultiplier = "Usb1BpdScanTimeoutMultiplier";
inline constexpr DWORD kDefaultBpdScanTimeoutMultiplier = 1;
inline constexpr const char* kCpdScanEndpoints = "Usb1CpdScanEndpoints";
inline constexpr const char* kDevelopmentBpdSerialNumber = "Usb1DevelopmentBpdSerialNumber";
inline constexpr const char* kDevelopmentCpdSerialNumber = "Usb1DevelopmentCpdSerialNumber";

// Read-or-create of a DWORD under kKey; the default when the key cannot be
// opened (the thread's last error then tells why). Never throws.
DWORD getLong(const char* valueName, DWORD defaultValue);
// A REG_SZ under kKey; empty when missing or unreadable. Creates nothing.
std::string getString(const char* valueName);

// "Usb1ReadSize" (0 replaced by the default) and "Usb1WriteSize".
DWORD readSize();
DWORD writeSize();

}  // namespace Usb1Settings
