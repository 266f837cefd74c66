// The request and reply engine of the object-store channel (base of the Bpd
// scanner chain's Usb1ObjectStoreProtocol): a request goes down, and the
// caller waits until the reply with the request's id (a response or an
// exception) has come up; every reply that is not the awaited one starts
// the wait again. Replies reach the layer above whatever happens here.
#pragma once

#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "transports/esc/Protocol.h"

#include <mutex>

class ObjectStoreProtocol : public Protocol {
 public:
  // How long a request waits for an object-store reply.
  static constexpr DWORD kReplyWait = 6000;

  ObjectStoreProtocol();
  ~ObjectStoreProtocol() override;

  using LinkedComponent::doAccept;
  // Passes the packet up; keeps it as the last reply (and wakes the
  // request side) when it is a response or an exception.
  void doAccept(Data& packet) override;
  // The request's error code tells the outcome: unchanged (0 after a good
  // write) when the reply came, 1460 when it did not, or the write's code.
  virtual void doWriteObjectStore(Data& request);

  // Whether the packet was taken as a reply (the last doAccept).
  static bool isObjectStoreReply(const Data& packet);
  // The requestID attribute of a request's text; 0 when it has none.
  static int requestIdOf(const Data& request);

  void setReplyWait(DWORD milliseconds) { replyWait = milliseconds; }

 private:
  Event replyEvent;
  std::mutex replyLock;
  Data lastReply;
  DWORD replyWait = kReplyWait;
};
