// The NPA request protocol of the USB print chains: it sends one NPA
// request at a time through the chain below (with the non-blocking write
// visitor, so that a stalled printer cannot hold the caller for ever) and,
// when the request expects an answer, waits until the matching reply has
// come up and been handed on. Each reply or keep-waiting alert starts the
// wait anew, up to a total limit. The receive side is NpaProtocol's. The
// npaDataVisitor reaches it on behalf of the core and of the wrapping
// protocol above it.
#pragma once

#include "transports/esc/NpaProtocol.h"

#include <mutex>

class Usb1NpaPrintProtocol : public NpaProtocol {
 public:
  // How long a request waits for its reply after it went out, or after the
  // last sign of life of the device.
  static constexpr DWORD kReplyWait = 4000;
  // The longest a device can keep a request waiting in all, however often
  // it asks for more time.
  static constexpr DWORD kMaxReplyWait = 60000;

  Usb1NpaPrintProtocol();
  ~Usb1NpaPrintProtocol() override;

  using NpaProtocol::doAccept;
  void doAccept(Visitor& visitor) override;
  DWORD doOpen() override;
  DWORD doClose() override;
  // The request's error code tells the outcome: 0, 1359 (no write visitor),
  // 1460 (no reply in time) or the write's Win32 code; its transferred
  // count the bytes written.
  void doWriteNpa(Data& request) override;

  // Other waits than kReplyWait and kMaxReplyWait (tests).
  void setReplyWaits(DWORD window, DWORD total) {
    replyWait = window;
    maxReplyWait = total;
  }

 private:
  DWORD replyWait = kReplyWait;
  DWORD maxReplyWait = kMaxReplyWait;
  // One exchange at a time: the reply event and the awaited request are
  // shared by every caller of the connection.
  std::mutex exchangeLock;
};
