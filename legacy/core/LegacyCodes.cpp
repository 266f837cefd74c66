#include "legacy/core/LegacyCodes.h"

#include <strings.h>

#include <cstring>

namespace legacy {

const char* resultName(LONG result) {
  switch (result) {
    case BCE_OKAY: return "BCE_OKAY";
    case BCE_FAIL: return "BCE_FAIL";
    case DEVERR_INVHANDLE: return "DEVERR_INVHANDLE";
    case DEVERR_CONNECT: return "DEVERR_CONNECT";
    case DEVERR_PROTOCOL: return "DEVERR_PROTOCOL";
    case BCE_MOREDATA: return "BCE_MOREDATA";
    case BCE_PRNBUSY: return "BCE_PRNBUSY";
    default: return "";
  }
}

LONG jobResult(DWORD win32) {
  switch (win32) {
    case ERROR_SUCCESS: return BCE_OKAY;
    case ERROR_BUSY: return BCE_PRNBUSY;
    case ERROR_NOT_FOUND: return DEVERR_CONNECT;
    case ERROR_INVALID_HANDLE: return DEVERR_INVHANDLE;
    default: return BCE_FAIL;
  }
}

LONG writeResult(DWORD win32) {
  switch (win32) {
    case ERROR_SUCCESS: return BCE_OKAY;
    case ERROR_NOT_FOUND: return DEVERR_CONNECT;
    case ERROR_NOT_SUPPORTED: return DEVERR_PROTOCOL;
    case ERROR_INVALID_HANDLE: return DEVERR_INVHANDLE;
    default: return BCE_FAIL;
  }
}

bool isHandleOfPortType(DWORD portType, DWORD handle) {
  const DWORD kind = handle & 0x7800;
  switch (portType) {
    case PORT_OTHER:
    case PORT_USB:
    case PORT_ANY: return true;
    case PORT_PARALLEL: return kind == 0x1000 || kind == 0x6000;
    case PORT_IPV4: return kind == 0x6000;
    case PORT_NETWORK: return kind == 0x4000 || kind == 0x4800 || kind == 0x1000 || kind == 0x6000;
    default: return false;
  }
}

DWORD portTypeOfTransport(const char* transport) {
  if (!strcasecmp(transport, "DAZ1") || !strcasecmp(transport, "DOV3")) return PORT_NETWORK;
  if (!strcasecmp(transport, "USB1")) return PORT_USB;
  if (!strcasecmp(transport, "PAR1")) return PORT_PARALLEL;
  if (!strcasecmp(transport, "IPv4")) return PORT_IPV4;
  return PORT_OTHER;
}

bool portMatches(DWORD actual, DWORD requested, const char* portName) {
  bool matches = false;
  switch (actual) {
    case PORT_USB: matches = requested == PORT_USB || requested == PORT_PARALLEL || requested == PORT_ANY; break;
    case PORT_NETWORK: matches = requested == PORT_NETWORK || requested == PORT_ANY; break;
    case PORT_PARALLEL: matches = (portName && std::strstr(portName, "LPT")) || requested == PORT_ANY; break;
    case PORT_IPV4: matches = requested == PORT_IPV4 || requested == PORT_ANY; break;
    default: break;
  }
  return matches || (requested & kTakeAnyPort) != 0;
}

}  // namespace legacy
