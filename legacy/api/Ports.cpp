// Finding the printer behind a port and reading its state and status
// cache; none of these needs an open handle.
#include "legacy/api/LegacyLibrary.h"
#include "legacy/core/LegacyTrace.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

using namespace legacy;

namespace {

const char* const kTransportKey = "<Name>Transport</Name><Type>String</Type><Access>ReadOnly</Access>";
const char* const kMacAddressKey = "<Name>MacAddress</Name><Type>ByteArray</Type><Access>ReadOnly</Access>";
const char* const kPortnameKey = "<Name>Portname</Name><Type>String</Type><Access>Writeable</Access>";
const char* const kDeviceKey = "<Name>Device</Name><Type>String</Type><Access>ReadOnly</Access>";

// Offsets of the port record handed to the enumeration callback.
constexpr std::size_t kPortRecordSize = 101;
constexpr std::size_t kMacOffset = 0, kPortNameOffset = 6, kPortNameSize = 80, kHandleOffset = 86,
                      kClassOffset = 88, kPortTypeOffset = 92, kNetworkOffset = 98;
constexpr std::size_t kStatusRecordSize = 1032;
constexpr std::size_t kCacheHeaderSize = 8;

void put16(unsigned char* at, DWORD value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void put32(unsigned char* at, DWORD value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

namespace legacy {

DWORD getRealNetType(QmxClient& client, DWORD handle) {
  char transport[256] = {};
  DWORD needed = 0;
  if (client.getStringPrinter(handle, kTransportKey, transport, sizeof transport, &needed) != ERROR_SUCCESS)
    return PORT_USB;
  transport[sizeof transport - 1] = '\0';
  return portTypeOfTransport(transport);
}

}  // namespace legacy

extern "C" {

LONG BceEnumSpecificPort(DWORD, DWORD requested, const char* portName, BceEnumPortCallback callback) {
  LegacyTrace trace([&] { return std::string("BceEnumSpecificPort() port=") + (portName ? portName : ""); });
  QmxClient* client = legacyProcess().qmxClient.load();
  if (!client) {
    legacyLog(1, "qmxClient=NULL.");
    trace.result("BCE_FAIL");
    return BCE_FAIL;
  }
  DWORD handle = 0;
  if (const DWORD r = client->enumSpecificPrinter(portName ? portName : "", &handle); r != ERROR_SUCCESS) {
    trace.result("0" + std::to_string(r));
    return 0;
  }
  const DWORD type = getRealNetType(*client, handle);
  trace.result("realNetType=" + std::to_string(type));
  if (!portMatches(type, requested, portName)) return 0;

  unsigned char record[kPortRecordSize] = {};
  if (type == PORT_NETWORK) {
    DWORD length = 0;
    if (const DWORD r = client->getByteArrayPrinter(handle, kMacAddressKey, record + kMacOffset, 6, &length);
        r != ERROR_SUCCESS) {
      trace.note(" getByteArrayPrinter, errorCode=" + std::to_string(r));
      trace.result("BCE_OKAY");
      return 0;
    }
  }
  DWORD needed = 0;
  if (const DWORD r = client->getStringPrinter(handle, kPortnameKey, reinterpret_cast<char*>(record + kPortNameOffset),
                                               kPortNameSize, &needed);
      r != ERROR_SUCCESS) {
    trace.note(" getStringPrinter(Portname), errorCode=" + std::to_string(r));
    trace.result("BCE_OKAY");
    return 0;
  }
  record[kPortNameOffset + kPortNameSize - 1] = '\0';
  put16(record + kHandleOffset, handle16(handle));
  char device[11] = {};
  client->getStringPrinter(handle, kDeviceKey, device, sizeof device, &needed);
  device[sizeof device - 1] = '\0';
  put16(record + kClassOffset, !strcasecmp(device, "CpdPrinter") ? 8 : 3);
  put32(record + kPortTypeOffset, type);
  put16(record + kNetworkOffset, type == PORT_NETWORK ? 1 : 0);
  if (callback) callback(record);
  return static_cast<LONG>(type);
}

LONG BceEnumByUNC(DWORD reserved, DWORD requested, const char* name, BceEnumPortCallback callback) {
  LegacyTrace trace([&] { return std::string("BceEnumByUnc()  name=") + (name ? name : ""); });
  const LONG result = BceEnumSpecificPort(reserved, requested, name, callback);
  trace.result(result);
  return result;
}

LONG BceQueryPrinterStatus(DWORD, DWORD handle, DWORD, unsigned char* buffer, DWORD bufferSize, DWORD* needed) {
  LegacyTrace trace([&] { return "BceQueryPrinterStatus() handle=" + std::to_string(handle16(handle)); });
  QmxClient* client = legacyProcess().qmxClient.load();
  if (!client) {
    legacyLog(1, "qmxClient=NULL.");
    trace.result("BCE_FAIL");
    return BCE_FAIL;
  }
  unsigned char record[kStatusRecordSize] = {};
  put32(record, 1028);
  put32(record + 4, 1);
  put32(record + 12, 1);
  LONG state = 0;
  if (const DWORD r = client->getCurrentStatePrinter(handle16(handle), &state); r != ERROR_SUCCESS) {
    trace.result("BCE_FAIL" + std::to_string(r));
    return BCE_FAIL;
  }
  if (state == 1) {
    trace.note(" State=STATUS_PRINTING_");
    put32(record + 8, 1);
  } else if (state == 2) {
    trace.note(" State=STATUS_ERROR");
    put32(record + 8, 2);
  } else if (state == 3) {
    trace.note(" State=PRINTER_IDLE_AND_OKAY");
  }
  if (needed) *needed = kStatusRecordSize;
  if (!buffer || bufferSize < kStatusRecordSize) return trace.named(BCE_MOREDATA);
  std::memcpy(buffer, record, kStatusRecordSize);
  return trace.named(BCE_OKAY);
}

LONG BceGetCache(DWORD, DWORD handle, unsigned char* buffer, DWORD bufferSize, DWORD* length) {
  LegacyTrace trace([&] { return "BceGetCache() handle=" + std::to_string(handle16(handle)); });
  QmxClient* client = legacyProcess().qmxClient.load();
  if (!client) {
    legacyLog(1, "qmxClient=NULL.");
    trace.result("BCE_FAIL");
    return BCE_FAIL;
  }
  DWORD received = 0;
  const DWORD r = client->getCachePrinter(handle16(handle), buffer, buffer ? bufferSize : 0, &received);
  // The length comes from the server: never past the caller's buffer.
  received = std::min(received, buffer ? bufferSize : 0);
  if (r == ERROR_SUCCESS && received > 0 && buffer[0] == 0xA5) {
    // A cache shorter than its own header has nothing after it.
    const DWORD body = received > kCacheHeaderSize ? received - kCacheHeaderSize : 0;
    if (body > 0) std::memmove(buffer, buffer + kCacheHeaderSize, body);
    received = body;
  }
  if (length) *length = received;
  trace.note(" returns " + hexText(buffer, received));
  if (r == ERROR_SUCCESS) return trace.named(BCE_OKAY);
  if (r == ERROR_INVALID_HANDLE) return trace.named(DEVERR_INVHANDLE);
  return trace.named(BCE_FAIL);
}

}  // extern "C"
