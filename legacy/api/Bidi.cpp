// Canned bidirectional requests: a numbered NPA request exchanged with the
// printer on an open of its own.
#include "legacy/api/LegacyLibrary.h"
#include "legacy/core/BidiRequests.h"
#include "legacy/core/LegacyTrace.h"

#include <cstdio>
#include <cstring>

using namespace legacy;

extern "C" {

LONG BceSendBidi(DWORD, DWORD handle, DWORD, DWORD function, unsigned char* reply, DWORD* size,
                 const unsigned char* extra, DWORD extraLength) {
  const DWORD h = handle16(handle);
  const DWORD f = function & 0xFFFF;
  LegacyTrace trace([&] {
    char number[16];
    std::snprintf(number, sizeof number, "%x", static_cast<unsigned>(f));
    return "BceSendBidi() handle=" + std::to_string(h) + "  function=" + number;
  });
  QmxClient* client = legacyProcess().qmxClient.load();
  if (!client) {
    legacyLog(1, "qmxClient=NULL.");
    trace.result("BCE_FAIL");
    return BCE_FAIL;
  }
  // Without the caller's buffer or size the exchange still runs, into a
  // buffer of the call, and only its result is reported.
  unsigned char ownReply[64] = {};
  DWORD ownSize = sizeof ownReply;
  if (!reply || !size) {
    reply = ownReply;
    size = &ownSize;
  }
  const auto request = buildBidiRequest(f, extra, extraLength & 0xFFFF);
  if (!request) return kNoSuchBidiFunction;
  trace.note(" sending " + hexText(request->data(), request->size()));

  if (const DWORD r = client->openPrinter(h); r != ERROR_SUCCESS) {
    trace.note(" openPrinter() returned " + std::to_string(r) + ", failing");
    *size = 0;
    return trace.named(DEVERR_INVHANDLE);
  }
  DWORD replyLength = 0;
  const DWORD r = client->exchangeNpaPrinter(h, request->data(), static_cast<DWORD>(request->size()), reply, *size,
                                             &replyLength);
  if (r != ERROR_SUCCESS) trace.note(" exchangeNpaPrinter() returned " + std::to_string(r) + ", failing");
  if (const DWORD c = client->closePrinter(h); c != ERROR_SUCCESS)
    trace.note(" closePrinter() returned " + std::to_string(c));

  if (r != ERROR_SUCCESS) {
    std::memset(reply, 0, *size);
    switch (r) {
      case ERROR_INSUFFICIENT_BUFFER:
        trace.result("BCE_MOREDATA, ERROR_INSUFFICIENT_BUFFER, Response=" + hexText(reply, *size));
        return BCE_MOREDATA;
      case ERROR_INVALID_HANDLE: return trace.named(DEVERR_INVHANDLE);
      case ERROR_INVALID_FUNCTION: return trace.named(BCE_PRNBUSY);
      default: return trace.named(BCE_FAIL);
    }
  }
  // The reply length comes from the device: never trusted past the buffer.
  *size = static_cast<DWORD>(bidiReplyBody(f, reply, *size, replyLength));
  trace.result("BCE_OKAY, response=" + hexText(reply, *size));
  return BCE_OKAY;
}

}  // extern "C"
