// The ESC request and reply engine of the Cpd scanner chains (base of the
// USB transport's Usb1EscProtocol and the DOV3 transport's
// Dov3EscCommandLayer): a request goes down, and when its command expects an
// answer the caller waits, up to the ESC reply time-out, until a packet that
// the command accepts as its reply has come up. Every packet from below goes
// up unchanged, whether it answers the request, is a status report of its
// own or a late answer to an earlier request; only the matching one ends the
// wait.
//
// doAccept runs on the adapter's reader thread, doWriteEsc on the caller's
// thread; they meet under the reply lock. One request at a time: callers of
// doWriteEsc are served in turn.
//
// Lock order: exchangeLock (held for a whole request), then replyLock (a
// leaf, never held while a packet goes up or a request goes down).
#pragma once

#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "transports/esc/Protocol.h"

#include <atomic>
#include <memory>
#include <mutex>

class EscCommand;

class EscProtocol : public Protocol {
 public:
  static constexpr DWORD kDefaultEscTimeout = 4000;
  // Under "Settings\" of the local section.
  static constexpr const char* kEscTimeoutValue = "EscTimeout";

  // Loads the process-wide ESC reply time-out from the settings.
  EscProtocol();
  ~EscProtocol() override;

  using LinkedComponent::doAccept;
  // A packet from below: goes up; ends the wait of the pending request
  // whose reply it is.
  void doAccept(Data& packet) override;
  void doAccept(Visitor& visitor) override;
  void doWrite(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;
  // Writes one ESC command through doWrite (so a derived layer's write
  // rules apply to it); when it expects a reply, waits for it. The
  // command's error code tells the outcome: 0 with the reply, 1460 without
  // it, or the lower layers' code (then no wait).
  virtual void doWriteEsc(Data& command);

  // The connection below is gone: a request waiting for its reply stops
  // waiting now and fails with 1460, as if its time-out had passed (the
  // reply cannot come any more). Nothing when no request waits.
  void abandonRequest();

  // The time-out that every ESC protocol of the process uses.
  static DWORD getEscTimeout() { return escTimeout.load(); }

  // Whether a request is waiting (for tests).
  bool isWaiting();

 protected:
  // A transport that keeps its ESC time-out in a setting of its own.
  static void setEscTimeout(DWORD timeout) { escTimeout = timeout; }

 private:
  // Frees the pending request's slot and the kept reply.
  void endRequest();

  static std::atomic<DWORD> escTimeout;

  Event replyEvent;
  // Guards the pending request, its command object and the kept replies.
  std::mutex replyLock;
  // One doWriteEsc at a time.
  std::mutex exchangeLock;
  std::unique_ptr<Data> pendingRequest;
  // The command object that knows the pending request's reply (owned, given
  // back to the command factory).
  std::unique_ptr<EscCommand> pendingCommand;
  // The reply that matched the pending request.
  std::unique_ptr<Data> keptReply;
  // The latest packet that came while waiting and was not the reply.
  std::unique_ptr<Data> otherPacket;
  // Set by abandonRequest while a request waits.
  bool abandoned = false;
};
