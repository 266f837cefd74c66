// The receive side of NPA exchanges over USB, base of Usb1NpaPrintProtocol:
// it takes whole NPA packets coming up from the device, reassembles replies
// and alerts sent as several continued packets, recognises the device's
// keep-waiting alert, keeps the last complete reply and passes every
// reassembled packet up. A request side waiting for a reply (doWriteNpa of
// the derived class) registers the request it awaits; the reply event wakes
// it for every complete reply and every keep-waiting alert, and it learns
// whether its reply has come.
//
// doAccept runs on the adapter's reader thread, the request side on the
// caller's thread; they meet under the reply lock.
#pragma once

#include <memory>

#include "export/Common/CriticalSection.h"
#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "transports/esc/Protocol.h"

class NpaCommand;

class NpaProtocol : public Protocol {
 public:
  // A5 00 05 40 FF 80 00 00: the device needs more time for the request.
  static const unsigned char kKeepWaiting[8];
  // A message reassembled from continued packets is given up beyond this.
  static constexpr int kMaxMessageSize = 0xFFFF + 3;

  NpaProtocol();
  ~NpaProtocol() override;

  using LinkedComponent::doAccept;
  // Packets from the device; anything that is not a sequence of whole NPA
  // packets goes up unchanged.
  void doAccept(Data& buffer) override;
  // Passes the data down (what went out is consumed below, by the raw
  // print protocol).
  void doWrite(Data& data) override;
  // One NPA request: here written without waiting for a reply.
  virtual void doWriteNpa(Data& request);

  bool isBusy();
  void setBusy(bool value);
  Data getLastReply();

  // Whether a buffer is one or more whole NPA packets, back to back.
  static bool isPacketSequence(const unsigned char* bytes, int size);

 protected:
  // The request side: starts awaiting the reply to a request (resetting the
  // event, the busy flag and the arrival), and stops awaiting it.
  void beginAwait(const NpaCommand* request);
  void endAwait();
  // Clears the event and tells whether the awaited reply has come.
  bool takeArrival();
  Event& getReplyEvent() { return replyEvent; }

 private:
  void handleAlert(const Data& packet);
  void handleReply(const Data& packet);
  // Adds a packet to a message slot; true (and the message in `complete`)
  // when the message is whole.
  static bool reassemble(std::unique_ptr<Data>& slot, const Data& packet, Data& complete);

  std::unique_ptr<Data> replyUnderReassembly;
  std::unique_ptr<Data> alertUnderReassembly;
  Event replyEvent;
  CriticalSection replyLock;
  bool busy = false;
  Data lastReply;
  const NpaCommand* awaited = nullptr;
  bool awaitedArrived = false;
};
