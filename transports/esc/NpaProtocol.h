// The receive side of NPA exchanges, base of the NPA layers of the USB and
// DOV3 print chains: it takes whole NPA packets coming up from the device,
// reassembles replies and alerts sent as several continued packets (flag
// 0x20), recognises the device's keep-waiting alert, keeps the last
// complete reply and passes every reassembled packet up. A request side
// waiting for a reply (the derived class's exchange) registers the request
// it awaits and waits with awaitReply: each reply and each keep-waiting
// alert of the device gives the request another window, within a total
// limit, and the wait ends as soon as its own reply has come up.
//
// doAccept and acceptPacket run on the adapter's receiving thread, the
// request side on the caller's thread; they meet under the reply lock.
#pragma once

#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "transports/esc/Protocol.h"

#include <cstdint>
#include <memory>
#include <mutex>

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
  // The length of the NPA packet that starts a buffer of at least 3 bytes.
  static int packetLength(const unsigned char* bytes);

 protected:
  // One whole NPA packet from the device: an alert (the keep-waiting one
  // only wakes the request side), or a reply; continued ones are held
  // until their message is whole.
  void acceptPacket(const Data& packet);
  // Forgets the start of a continued message (its connection went).
  void forgetPartialMessages();
  // The request side: starts awaiting the reply to a request (resetting the
  // event, the busy flag and the arrival), and stops awaiting it.
  void beginAwait(const NpaCommand* request);
  void endAwait();
  // Waits for the awaited reply: 0 once it has come up; 1460 when neither
  // it nor another reply nor a keep-waiting alert came within `window` of
  // the request or of the last of them, when `total` ran out, or when the
  // reply event was signalled as failed (a lost connection).
  DWORD awaitReply(DWORD window, DWORD total);
  Event& getReplyEvent() { return replyEvent; }

 private:
  // Clears the event and tells whether the awaited reply has come.
  bool takeArrival();
  void handleAlert(const Data& packet);
  void handleReply(const Data& packet);
  // Adds a packet to a message slot; true (and the message in `complete`)
  // when the message is whole.
  static bool reassemble(std::unique_ptr<Data>& slot, const Data& packet, Data& complete);

  std::unique_ptr<Data> replyUnderReassembly;
  std::unique_ptr<Data> alertUnderReassembly;
  Event replyEvent;
  std::mutex replyLock;
  bool busy = false;
  Data lastReply;
  const NpaCommand* awaited = nullptr;
  bool awaitedArrived = false;
  // Counts the awaits, so that a reply that matched one that has ended
  // meanwhile is not taken for the next one's.
  std::uint64_t awaitNumber = 0;
};
