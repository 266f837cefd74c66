// The numbers of the legacy Bce interface: its result codes, the port types
// by which it names a connection, and the window messages it posts.
#pragma once

#include "platform/base/base.h"

namespace legacy {

// Results of the Bce exports (signed 32-bit).
enum BceResult : LONG {
  BCE_OKAY = 0,
  BCE_FAIL = 1,
  DEVERR_INVHANDLE = -8,
  DEVERR_CONNECT = -10,
  DEVERR_PROTOCOL = -14,
  BCE_MOREDATA = -18,
  BCE_PRNBUSY = -27,
};
// BceSendBidi's answer for a function number without a request.
inline constexpr LONG kNoSuchBidiFunction = -15;
// BceRegisterWithRpcServer's 16-bit answer when the server name is unknown.
inline constexpr WORD kUnknownServer = 0xFFF4;

enum PortType : DWORD {
  PORT_OTHER = 0,
  PORT_IPV4 = 2,
  PORT_NETWORK = 0x200,
  PORT_USB = 0x400,
  PORT_PARALLEL = 0x800,
  PORT_ANY = 0xFFF,
};
// Bit of a requested port type that takes a printer of any transport.
inline constexpr DWORD kTakeAnyPort = 0x10;

enum BceMessage : UINT {
  WM_BCE_DSA = 1524,
  WM_BCE_TONERPREDICTION = 1536,
  WM_BCE_TRUEENDOFJOB = 1537,
  WM_BCE_PRINTERSTATE = 1596,
  WM_BCE_JOBOIRALERTEX = 1597,
  WM_BCE_WARNINGSEX = 1598,
  WM_BCE_CONFIGCHANGEEX = 1599,
  WM_BCE_CPD_STATUSCHANGE = 1600,
};

// The name of a legacy result as trace lines show it ("BCE_FAIL" ...); a
// number without a name as its decimal text.
const char* resultName(LONG result);

// The Win32 result of a job operation (open, start, end) as a legacy result.
LONG jobResult(DWORD win32);
// A write's Win32 result as a legacy result.
LONG writeResult(DWORD win32);

// The legacy interface carries device handles as 16-bit numbers.
inline DWORD handle16(DWORD handle) { return handle & 0xFFFF; }

// Whether the kind bits of a handle (0x7800) suit the port type a job names.
bool isHandleOfPortType(DWORD portType, DWORD handle);
// The port type of a transport name ("USB1", "DOV3" ...), without regard to
// case.
DWORD portTypeOfTransport(const char* transport);
// Whether a printer of port type `actual` on `portName` answers a request
// for port type `requested`.
bool portMatches(DWORD actual, DWORD requested, const char* portName);

}  // namespace legacy
