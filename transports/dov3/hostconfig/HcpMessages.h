// The host-configuration wire formats of DOV3 devices, as pure functions:
// the DNS-style query for "_host-config._udp.local", the reader of a
// device's answer (a TXT record of "KEY value" strings) into an
// HcpDeviceRecord, the HCP1 set-address datagram and the check of its reply.
//
// Input limits: the reader takes any bytes; it reads nothing beyond the
// given length, follows no name-compression pointer, stops after the first
// TXT answer of the service and after the answer count, and fills only
// fields whose values are well formed (a MAC of 12 hex digits, an address
// that converts). Strings are cut to kMaxText bytes and lists are bounded
// by the record.
#pragma once

#include "export/Common/Data.h"
#include "transports/dov3/hostconfig/HcpDeviceRecord.h"

#include <memory>
#include <string>

namespace hcp {

inline constexpr USHORT kQueryPort = 5353;
inline constexpr USHORT kSetAddressPort = 9580;
inline constexpr size_t kQuerySize = 41;
// Longest text value kept from an answer (host, adapter names, 1284 ids).
inline constexpr size_t kMaxText = 255;

// The 41-byte query.
std::unique_ptr<Data> makeQuery();

// Dotted text to a host-order address; 0xFFFFFFFF for no address.
using AddressReader = ULONG (*)(const std::string& text);

// Reads a datagram into the record. True when it was a response holding
// the service's TXT answer (whose strings were read); false leaves the
// record as it was.
bool readAnswer(const unsigned char* bytes, size_t size, HcpDeviceRecord& record, AddressReader toAddress);
// One "KEY value" string into the record (a string without a blank and an
// unknown key change nothing).
void readKeyValue(const std::string& text, HcpDeviceRecord& record, AddressReader toAddress);

// The fixed mapping between MAC bytes as the host keeps them and as the
// devices send them: the bits of each byte reversed. It is its own inverse,
// so the same call serves receipt and sending.
unsigned char permuteMacByte(unsigned char byte);

// The six bytes of a 12-hex-digit MAC text; false for any other text.
bool macBytesFromText(const std::string& text, unsigned char mac[6]);

// The HCP1 datagram for a request: DHCP when its address source is 1, else
// the new address, mask and gateway. Null when the request's MAC text is no
// MAC (nothing could be addressed).
std::unique_ptr<Data> makeSetAddress(const HcpDeviceRecord& request);

// The reply check: false (ignored) for a datagram shorter than 28 bytes or
// for another MAC; else true with 0 (status 0), 1325 (status 1, refused) or
// 1117 (any other status).
bool checkSetAddressReply(const unsigned char* bytes, size_t size, const HcpDeviceRecord& request, DWORD& result);

// Win32 number of a device that refuses the new settings.
inline constexpr DWORD ERROR_PASSWORD_RESTRICTION = 1325;

}  // namespace hcp
