// The DOV3 layer of every connection, between the session or NPA layer
// above and an adapter below. It opens a TCP channel with the channel-open
// frame and waits for the device's tickle, reassembles the device's framed
// stream and hands each frame's payload up, acts on the DOV3 messages that
// arrive whole (cache replies, scan-host registration replies, panel scan
// requests), sends the host's requests and waits for their answers, and on
// print and scan channels reports a silence of more than the limit upward
// as a lost connection.
//
// An answer completes only the request it answers. The open waits for the
// channel's tickle. A scan-host registration carries a request word of its
// own, which the device copies into its reply; on a datagram connection
// (the HID report listener, one socket for every device) the reply must
// also come from the device asked. A late reply to an earlier registration,
// or any frame of another device, is dropped instead of completing the
// registration under way.
//
// Threads: requests (open, close, write, cache, registration) come from the
// core's threads and are serialised by the request lock. Received data, the
// stream reassembly and the message handlers run on the adapter's receiving
// thread without that lock: they only signal events, write replies down and
// pass data up, so a request waiting under the lock is woken by them. The
// stream buffer and the current source are touched by the receiving thread
// only; the awaited answer is shared under the answer lock (a leaf). The
// monitor thread reads the last receive time and its flag.
#pragma once

#include "export/Common/Event.h"
#include "platform/base/RestartableWorker.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/dov3/core/Dov3StreamReader.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class Dov3Protocol : public LinkedComponent {
 public:
  // ChannelId from the "ChannelId" property: 1 print, 2 scan, 4 HID.
  explicit Dov3Protocol(const std::string& propertyText);
  ~Dov3Protocol() override;

  // 0; 31 when the lower open or the open frame fails; 170 when the device
  // does not acknowledge within openTimeout.
  DWORD doOpen() override;
  DWORD doClose() override;
  // Passes the data down and removes from its front what was sent; the
  // write result stays in the data.
  void doWrite(Data& data) override;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;

  // 0 (or the request's write result) when the cache reply came; 1460 when
  // not. The cache itself travels up as an NPA packet.
  DWORD getCache();
  // 0, 52, 122, 1796 or 31 from the reply; 1460 without one. On a datagram
  // connection `device` is the address asked, whose answer alone counts
  // (0 on a connection to one device).
  DWORD registerScanHost(const std::string& pcName, const std::string& pin, int codePage,
                         const unsigned char uniqueId[6], ULONG device = 0);
  // 0, or the code of a refusing reply (also 0 without one).
  DWORD unregisterScanHost(const std::string& pcName, const std::string& pin, int codePage,
                           const unsigned char uniqueId[6], ULONG device = 0);
  DWORD onConnectionLost();
  // Ends an open's wait for the acknowledgement under way and fails the
  // opens that follow, until interrupted again with false.
  void interrupt(bool on);
  // Datagram connections: the data that follow come from this source, and
  // are reassembled apart from every other source's (a frame cut short by
  // one device never joins another's).
  void selectStream(ULONG address, USHORT port);
  // Sources with a reassembly of their own at most; beyond it the ones
  // with nothing pending are dropped first.
  static constexpr std::size_t kMaxStreams = 256;

  DWORD getChannelId() const { return channelId; }
  bool isMonitorRunning() const { return monitorThread.joinable() && monitorRunning; }

  // The waits, in milliseconds; tests shorten them.
  DWORD openTimeout = 10000;
  DWORD requestTimeout = 4000;
  DWORD monitorTick = 5000;
  DWORD silenceLimit = 20000;

 private:
  void handleReceivedData(const Data& data);
  void handleRequestScan(const Data& data);
  void handleCacheReply(const Data& data);
  void handleRegisterReply(const Data& data);
  void handleSignal(const Data& data);
  DWORD sendScanHostFrame(const std::string& pcName, const std::string& pin, int codePage,
                          const unsigned char uniqueId[6], bool registerHost, ULONG device);
  // What the response event waits for, set before the request goes out.
  enum class Awaiting { Nothing, Tickle, Registration };
  void await(Awaiting what, ULONG device = 0, DWORD requestWord = 0);
  // Whether a message of the current source with this request word answers
  // the registration under way.
  bool answersRegistration(const Data& message);
  void sendSetConnected(bool connected);
  void passUp(Data& data);
  bool monitorsSilence() const;
  void startMonitorThread();
  void stopMonitorThread();
  void monitorConnection();

  DWORD channelId = 0;
  Dov3StreamReader receiveBuffer;
  // Per source (address << 16 | port) on datagram connections; the
  // current one, or receiveBuffer on a stream.
  std::map<std::uint64_t, Dov3StreamReader> sourceStreams;
  Dov3StreamReader* currentStream = &receiveBuffer;
  ULONG currentSource = 0;
  std::mutex answerLock;
  Awaiting awaiting = Awaiting::Nothing;
  ULONG awaitedDevice = 0;
  bool interrupted = false;
  DWORD awaitedWord = 0;
  // The request word of the next registration; never 0, which a reply to
  // no request of ours carries.
  std::atomic<DWORD> nextRequestWord{1};
  std::mutex requestLock;
  Event responseEvent{true, false};
  Event cacheEvent{true, false};
  Event monitorWake{true, false};
  platform::RestartableWorker monitorThread;
  std::atomic<DWORD> lastReceiveTime{0};
  std::atomic<bool> monitorRunning{true};
};
