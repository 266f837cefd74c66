// The DAZ1 layer of every connection, above a UDP adapter: it turns a byte
// stream into sequenced ForwardData frames, one in flight at a time, each
// confirmed by the device's acknowledgement of its sequence number; it
// acknowledges and passes up the device's DeviceData in order; it opens and
// closes the device's single host session, keeps it alive and reports its
// loss upward (a connection-lost visitor that starts the session's
// recovery). Bare, over a UDP or discovery adapter, it sends the cache,
// discovery and configuration frames.
//
// The invariant: a byte counts as sent only when the device acknowledged
// the frame that carried it. A frame whose acknowledgement does not come,
// or that the device refused, is sent again with the same sequence number
// (the device acknowledges a repeat without taking it twice), a bounded
// number of times; a write made while the link is lost waits
// (bounded) for the session to reopen it, and fails when it is not, with its
// unsent bytes left in the buffer.
//
// Threads: open, close, write, get-cache and keep-alive run on their
// callers' threads (the keep-alive on its own) and are serialised by the
// protocol lock, so that at most one frame waits for an answer and an
// answer's sequence number identifies it. The received-frame handlers run
// on the adapter's receiving thread without that lock: they only signal
// events, send DeviceDataAck frames and pass data up. The link state has a
// lock of its own (stateLock), taken inside the protocol lock or alone,
// never the other way round.
#pragma once

#include "export/Common/Event.h"
#include "platform/base/RestartableWorker.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/daz1/core/Daz1Frames.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class Daz1Protocol : public LinkedComponent {
 public:
  enum class Link { Closed, Up, Lost };

  Daz1Protocol();
  ~Daz1Protocol() override;

  // 0; 170 when the device stays unowned or another host (or another port
  // of ours) holds it; 29 when it does not answer; 995 when interrupted.
  DWORD doOpen() override;
  // 0, the write error of the Close frame, or 1460 without an answer.
  DWORD doClose() override;
  // Sends the buffer's bytes and removes what the device acknowledged from
  // its front; the buffer records that count and the status: 0, 29 (the
  // device refused a frame each of the sendTries times it went), 1460 (no
  // acknowledgement after every try), the adapter's socket error, or 1167
  // (the link is closed, or was lost and not reopened within holdTimeout).
  void doWrite(Data& data) override;
  // A datagram from the adapter.
  void doAccept(Data& datagram) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

  // 0 when the device's Reply came; 29 when the request could not be sent;
  // 1460 without a Reply. The cache travels up as an NPA packet.
  DWORD getCache();
  // The write status of one Discover frame.
  DWORD discover();
  // The write status of one Configure frame.
  DWORD configure(const unsigned char mac[daz1::kMacSize], ULONG address, const std::string& nickname);

  // For the session's close: a running open ends (995) and writes waiting
  // for the link fail, until resume.
  void interrupt();
  void resume();
  // Stops the keep-alive for good: called before the layers below go.
  void shutdown();

  Link getLink() const;
  DWORD getChunkSize() const { return chunkSize; }
  bool isChunkSizeFrozen() const { return chunkSizeFrozen; }
  bool isKeepAliveRunning() const { return keepAliveThread.joinable(); }

  // The waits, in milliseconds, and the tries; tests shorten them. The
  // answer's wait is also changed while the link runs (the keep-alive
  // thread reads it).
  std::atomic<DWORD> answerTimeout{4000};
  DWORD cacheTimeout = 2000;
  DWORD keepAliveInterval = 4000;
  DWORD unownedPause = 2000;
  DWORD holdTimeout = 30000;
  int openTries = 5;
  int sendTries = 3;

  static constexpr DWORD kFirstChunkSize = 100;
  static constexpr DWORD kChunkStep = 100;
  static constexpr DWORD kLargestChunkSize = 1400;

 private:
  // The acknowledgement event's failure signal for a Nack.
  static constexpr DWORD kRefusedSignal = ERROR_INSUFFICIENT_BUFFER;

  // Under the protocol lock.
  DWORD openLocked();
  DWORD sendChunkLocked(const unsigned char* bytes, int size);
  void adaptChunkSize(DWORD size, bool succeeded);
  bool isOwnedByUs(const daz1::ReplyInfo& reply);
  // Waits until the link is up: 0, or 1167.
  DWORD awaitLink();
  void setLink(Link link);
  // Marks the link lost and tells the layers above (not under the protocol lock).
  void reportLoss();
  void markLost();
  void sendUp(Data& data);
  void writeDown(Data& frame);

  void handleForwardDataAck(const daz1::Frame& frame);
  void handleForwardDataNack(const daz1::Frame& frame);
  void handleDeviceData(const daz1::Frame& frame);
  void handleReply(const daz1::Frame& frame);

  void startKeepAlive();
  void stopKeepAlive();
  void keepAliveLoop();
  // True when the link was lost by this keep-alive.
  bool keepAliveLocked();

  std::mutex protocolLock;
  // Link state and the interrupt flag; the condition wakes writers that
  // wait for the link.
  mutable std::mutex stateLock;
  std::condition_variable linkChanged;
  Link link = Link::Closed;
  bool interrupted = false;

  std::atomic<unsigned char> nextSequence{1};
  std::atomic<unsigned char> lastReceivedSequence{0};
  // The sequence number whose acknowledgement a write waits for; -1 none.
  std::atomic<int> awaitedSequence{-1};
  std::atomic<bool> keepAliveActive{false};
  int missedKeepAlives = 0;

  DWORD chunkSize = kFirstChunkSize;
  DWORD goodChunkSize = kFirstChunkSize;
  bool chunkSizeFrozen = false;

  std::mutex replyLock;
  bool haveReply = false;
  daz1::ReplyInfo lastReply;

  // Acknowledgements of ForwardData (and keep-alives), Replies (open and
  // close), Replies with cache data (get-cache), the keep-alive's wake and
  // the open's pauses.
  Event ackEvent{true, false};
  Event replyEvent{true, false};
  Event cacheEvent{true, false};
  Event wakeEvent{true, false};
  Event pauseEvent{true, false};
  std::atomic<bool> keepAliveStop{false};
  platform::RestartableWorker keepAliveThread;
};
