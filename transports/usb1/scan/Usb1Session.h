// The top link of a Cpd scanner connection: the core's scanner writes
// through it and receives every packet from below unchanged. When the
// adapter loses the scanner (Usb1ConnectionLostVisitor), the session closes
// the chain below it, looks for the same scanner every 2 seconds (a
// rediscovery of "CpdScanner" with its Vid, Pid and serial number, then the
// device cache) and opens the chain again once the scanner is back, so an
// unplugged and re-plugged scanner works again without the core reopening
// it.
//
// The session holds at most one counted open of the chain below, whoever
// made it (its own open or a recovery), and gives back exactly that one;
// at most one recovery thread runs, and close ends it (through its stop
// event) and joins it with a bounded wait.
#pragma once

#include "export/Common/Event.h"
#include "transports/usb1/core/Session.h"
#include "transports/usb1/core/UsbDevice.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class Runnable;
class Thread;

class Usb1Session : public Session {
 public:
  static constexpr DWORD kRecoveryPause = 2000;
  // How long close waits for the recovery thread.
  static constexpr DWORD kRecoveryEndWait = 5000;

  explicit Usb1Session(const std::string& transportString);
  ~Usb1Session() override;

  using LinkedComponent::doAccept;
  // Passes the data up.
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  void doWrite(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;

  // Starts looking for the lost scanner, unless a recovery already runs or
  // the session is not open. Returns once the recovery thread runs.
  void startRecovery();
  // Ends a recovery and joins its thread (bounded; without limit only when
  // `mustEnd`, for an owner about to go). True when no recovery thread runs.
  bool stopRecovery(bool mustEnd = false);
  // The recovery thread's body: 0 when the chain was opened again, else the
  // last close or open code.
  DWORD doRecoverSession();

  // The pause between two rediscoveries (tests shorten it).
  void setRecoveryPause(DWORD milliseconds) { recoveryPause = milliseconds; }
  bool isRecovering();
  // Waits for the recovery thread, if any, to end; true when none runs then.
  bool waitForRecovery(DWORD milliseconds);
  // Whether the session holds its counted open of the chain below.
  bool holdsChain();
  const UsbDevice& getDeviceRecord() const { return device; }

 private:
  // Looks for the scanner once; true when the cache knows it again.
  bool rediscover();

  std::atomic<bool> recoveryWanted{false};
  // True from startRecovery until the recovery thread has finished its work.
  bool recovering = false;
  bool open = false;
  bool chainHeld = false;
  // Guards the flags above and every open and close of the chain below
  // made by the session.
  std::mutex lock;
  // Ends the recovery's pause when the session closes.
  Event stopEvent;
  std::unique_ptr<Runnable> recoveryRunnable;
  std::unique_ptr<Thread> recoveryThread;
  UsbDevice device;
  std::atomic<DWORD> recoveryPause{kRecoveryPause};
};
