// The NPA layer of a DAZ1 print or bidi connection, between the session and
// the protocol: writes pass down, the device's packets pass up, and the
// command exchange of the "npaDataVisitor" sends one NPA request and, for a
// request that asks for a reply (flag 0x10), waits for the packet that
// answers it, up to the "NpaTimeout" setting.
//
// Threads: exchanges come from the core's threads and are serialised by the
// exchange lock; received packets arrive on the adapter's receiving thread
// and only look at the awaited request under the reply lock.
#pragma once

#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "service/model/frame/LinkedComponent.h"

#include <memory>
#include <mutex>

class NpaCommand;

class Daz1NpaProtocol : public LinkedComponent {
 public:
  Daz1NpaProtocol();
  ~Daz1NpaProtocol() override;

  // The counted open and close of the layer below.
  DWORD doOpen() override;
  DWORD doClose() override;
  void doWrite(Data& data) override;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

  // Sends the request; its status is the write's, or 1460 when a reply it
  // asks for does not come. The reply (when one came) is kept.
  DWORD exchange(Data& request);
  Data getLastReply();

  DWORD npaTimeout;

 private:
  std::mutex exchangeLock;
  std::mutex replyLock;
  const NpaCommand* awaited = nullptr;
  Data lastReply;
  Event replyEvent{true, false};
};
