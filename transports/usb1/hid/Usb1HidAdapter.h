// The lowest (and only) link of a USB operator-panel connection: it reads
// the panel's input reports on a reader thread of its own and hands each one
// up to the component above (the core's HID device), tells that component
// through notifications (category 2) when the panel becomes usable (id 1) or
// is lost (id 2), and, while it is lost, looks for it again by a
// rediscovery cycle every five seconds. It never writes. Made by
// Usb1AlertHidConnectionFactory. States: Usb1HidAdapterClosed,
// Usb1HidAdapterOpen, Usb1HidAdapterOpenError; open, close and state
// changes are serialised by one mutex, waited for "MutexWait" ms.
//
// The reader thread is never killed: stopping it clears its flag, sets the
// adapter's stop event (which ends the recovery pause) and the end point's
// (which ends a pending read); every step of the thread is bounded, and
// close joins it, logging each "TerminateThreadWait" that passes first.
#pragma once

#include "export/Common/Event.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/usb1/core/Usb1AdapterLock.h"
#include "transports/usb1/core/UsbDevice.h"

#include <atomic>
#include <memory>
#include <mutex>

class Runnable;
class Thread;
class Usb1HidAdapterState;
class Usb1HidReadEndPoint;

class Usb1HidAdapter : public LinkedComponent {
 public:
  // The pause between rediscoveries of a lost panel.
  static constexpr DWORD kRecoveryInterval = 5000;
  // The pause after a read that brought nothing, so that a device answering
  // empty reports cannot spin the reader.
  static constexpr DWORD kEmptyReadPause = 100;

  explicit Usb1HidAdapter(const UsbDevice& device);
  ~Usb1HidAdapter() override;

  // The state's open and close under the mutex; 1460 when it cannot be had.
  DWORD doOpen() override;
  DWORD doClose() override;

  // Reads "MutexWait" and "TerminateThreadWait", enters Closed.
  void init();
  // Under the mutex: makes the state current and enters it (so open and
  // error notifications go up with the mutex held).
  void changeState(Usb1HidAdapterState& state);
  void startReading();
  void stopReading();
  // The reader thread's body.
  DWORD read();
  // On the reader thread: rediscovers until the panel opens again or reading
  // stops.
  void recoverError();

  // Shortens the pause between rediscoveries (tests).
  void setRecoveryInterval(DWORD milliseconds) { recoveryInterval = milliseconds; }
  DWORD getMutexWait() const { return mutexWait; }
  DWORD getTerminateWait() const { return terminateWait; }
  const Usb1HidAdapterState& getState() const { return *state.load(); }
  bool isReading() const { return readerThread != nullptr; }
  UsbDevice getDeviceRecord() const;

 private:
  friend class Usb1HidAdapterClosed;
  friend class Usb1HidAdapterOpen;
  friend class Usb1HidAdapterOpenError;

  // The open of the Closed state (also a retry from OpenError without a
  // reader): 0 or the end point's error.
  DWORD openPanel();
  // The close of Open and OpenError.
  DWORD closePanel();
  void notify(DWORD id);
  // The reader's state change: it waits for the mutex only while reading is
  // on (the closing thread holds the mutex while it joins the reader).
  void changeStateFromReader(Usb1HidAdapterState& state);
  // Waits on the stop event; false when reading stops.
  bool pause(DWORD milliseconds);

  UsbDevice device;
  mutable std::mutex recordLock;
  std::atomic<Usb1HidAdapterState*> state{nullptr};
  std::unique_ptr<Usb1HidReadEndPoint> readEndpoint_;
  std::atomic<bool> continueReading{false};
  std::unique_ptr<Runnable> readerRunnable;
  std::unique_ptr<Thread> readerThread;
  Usb1AdapterMutex mutex_;
  DWORD mutexWait = 4000;
  DWORD terminateWait = 7000;
  // Manual reset: ends the reader's pauses when reading stops.
  Event stopEvent;
  std::atomic<DWORD> recoveryInterval{kRecoveryInterval};
};
