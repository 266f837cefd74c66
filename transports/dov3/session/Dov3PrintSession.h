// The top of a DOV3 printer connection. It keeps the print channel going:
// when the device drops the channel (it closed or reset the connection, or
// stayed silent too long) a recovery thread closes the broken channel and
// opens it again, waiting longer after each failed attempt, and once the
// channel works again tells the core with a power-on-reset alert, as if the
// device had restarted.
//
// Invariant: a write never reports bytes as sent that did not go into an
// open channel. While the channel is down a write waits for it, at most
// writeHoldLimit, and then fails with ERROR_DEVICE_NOT_CONNECTED with all
// its data still in place; it never succeeds with nothing sent. A write
// never runs on from one connection into the next: when the channel is
// lost under it, it ends there with the count of what went and the rest
// left in the data and ERROR_DEVICE_NOT_CONNECTED, and the writer learns
// of the loss before its data go on (after the power-on-reset alert).
//
// A send counts once the TCP stack took it: a channel lost with print data
// of an unfinished job on it (sent after the last end-of-job command) may
// have dropped some of them although their writes succeeded. Unless a
// write on that channel already failed, the next write fails with
// ERROR_DEVICE_NOT_CONNECTED and sends nothing, so that the writer fails
// the job instead of going on with a hole in it. Once a write failed for a
// loss, later writes fail at once while the channel is down (they do not
// wait for it each); the writes after its return go on the new channel.
//
// A loss after a job's data all went (its end-of-job marker with them)
// but before the job is over fails the job too: the NPA layer below is told
// that the job is ending, and a loss then fails the request of the core's
// true-end polling that it hits, or the next one (the device may never have
// had the end). The next job's data, and the core's open and close, end
// that watch.
//
// A close wins over a recovery: it ends the retries, interrupts the attempt
// in flight (its connect and its wait for the device's acknowledgement),
// waits for it at most recoveryWaitLimit, and leaves the channel closed
// even when that attempt opened it.
//
// Threads: the core's threads open, close and write (writes one at a time
// under the write lock); the loss is reported on the adapter's receiving
// thread or the protocol's monitor thread; the recovery runs on its own.
// The state lock guards the link state and the recovery's flags and is
// never held across a call into the chain. The channel lock is held by a
// write for each pass down and by the recovery while it opens the channel
// again, so a write sees each connection whole or not at all. Lock order:
// write lock, channel lock, state lock.
#pragma once

#include "transports/dov3/core/Dov3ConnectionLossHandler.h"
#include "transports/dov3/session/Dov3Session.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class Dov3PrintSession : public Dov3Session, public Dov3ConnectionLossHandler {
 public:
  // NPA power-on-reset alert: length 5, flags 0x40, command 0xFF, data 01 00 00.
  static const unsigned char kPowerOnResetAlert[8];
  // The end-of-job command that closes a job's print data.
  static const unsigned char kEndOfJobMarker[8];

  Dov3PrintSession();
  // Ends a recovery as doClose does.
  ~Dov3PrintSession() override;
  // The close before the connection is taken apart: doClose, then the end
  // of a recovery that outlasted its bound.
  void shutdown();

  DWORD doOpen() override;
  DWORD doClose() override;
  void doAccept(Data& data) override;
  void doWrite(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using Dov3Session::doAccept;

  // Starts the recovery (or makes a running one start over); 0, or
  // ERROR_NOT_ENOUGH_MEMORY when no thread can be had.
  DWORD onConnectionLost() override;

  bool isRecovering();
  // Reopen attempts made by recoveries so far.
  int getReopenAttempts();
  // Waits (bounded) until the channel is up and no recovery runs; until
  // a recovery runs; until this many reopen attempts were made. True when
  // it came.
  bool waitUntilUp(DWORD milliseconds);
  bool waitUntilRecovering(DWORD milliseconds);
  bool waitForReopenAttempts(int count, DWORD milliseconds);

  // Waits in milliseconds; tests shorten them. A failed reopen waits
  // firstRetryWait, doubled after each further failure up to maxRetryWait.
  DWORD firstRetryWait = 500;
  DWORD maxRetryWait = 8000;
  DWORD writeHoldLimit = 30000;
  DWORD recoveryWaitLimit = 5000;

 private:
  enum class Link { Closed, Up, Down };

  // Tells the NPA layer below whether a job's data ended and the job is
  // not over yet (Dov3NpaProtocol::setJobEnding); no lock of this class held.
  // Interrupts (true) or lets again (false) the opens of the chain below.
  void interruptLower(bool on);
  void tellJobEnding(bool ending);
  void tellJobChannelLost();
  void doRecoverSession();
  void joinFinishedRecovery();
  // A new channel (under stateLock): nothing of a job went on it yet.
  void channelOpenedLocked();
  // The current channel is lost (under stateLock).
  void noteLossLocked();
  // What went in one pass down on the current channel (under stateLock).
  void noteSentLocked(const unsigned char* last, int lastSize, bool all);

  std::mutex writeLock;
  std::mutex channelLock;
  std::mutex stateLock;
  std::condition_variable stateChanged;
  Link link = Link::Closed;
  // The lower chain holds one open of this session.
  bool lowerOpen = false;
  bool closing = false;
  bool recoveryRunning = false;
  // A loss reported while a recovery runs: it starts over once more.
  bool lossPending = false;
  int reopenAttempts = 0;
  // Counts the opens of the channel: a write stays on the one it began on.
  unsigned generation = 0;
  // The last bytes sent on the current channel (at most a marker's length)
  // and whether a job's data went on it after its last end-of-job command.
  std::vector<unsigned char> sentTail;
  bool jobDataOnChannel = false;
  // The channel (generation) whose loss a failed write reported last, and
  // the lost channel with job data whose loss the next write reports (0: none).
  unsigned failureReported = 0;
  unsigned lossToReport = 0;
  std::thread recoveryThread;
};
