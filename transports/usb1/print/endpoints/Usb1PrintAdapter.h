// The lowest link of every USB print connection: it drives the printer
// interface's write pipe (print data, NPA requests, command packets; the
// pipe stays open while the adapter is open, and a failed write closes it
// so that the next one opens it afresh) and
// read pipe (replies and alerts, handed up on its own reader thread), and
// finds its printer again by rediscovery when reads fail. Made by the print
// connection factories under the trace file protocol; visitors that reach it
// run under its mutex. States: Usb1PrintAdapterClosed, Usb1PrintAdapterOpen.
//
// The reader thread is never killed: it ends when reading is switched off
// and either the device echoes the read-break packet or the adapter's stop
// event ends the pending read; close joins it, and so does the destructor of
// an adapter that is still open.
#pragma once

#include <atomic>
#include <memory>

#include "export/Common/Event.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/usb1/core/Usb1AdapterLock.h"
#include "transports/usb1/core/UsbDevice.h"

class Runnable;
class Thread;
class Usb1PrintAdapterState;
class Usb1PrintReadEndPoint;
class Usb1PrintWriteEndPoint;

class Usb1PrintAdapter : public LinkedComponent {
 public:
  static constexpr DWORD kMutexWait = 4000;
  // How long close waits for the reader thread to see the read-break echo
  // before it stops the pending read itself.
  static constexpr DWORD kReaderEndWait = 3000;
  // How long the read-break packet may take to go out.
  static constexpr DWORD kReadBreakWriteWait = 1000;
  // The pause between rediscoveries of a lost printer.
  static constexpr DWORD kRecoveryPause = 2000;
  // A5 00 0C 50 03 04 "ReadBreak": the device sends it back on the read pipe.
  static const unsigned char kReadBreak[15];

  explicit Usb1PrintAdapter(const UsbDevice& device);
  ~Usb1PrintAdapter() override;

  using LinkedComponent::doAccept;
  // Always error code 1: nothing comes from above as data.
  void doAccept(Data& data) override;
  // The visitor's adapter visit, under the mutex.
  void doAccept(Visitor& visitor) override;
  // One transfer on the write pipe: error code and transferred count (the
  // bytes the device took) in the data, which it does not consume (the raw
  // print protocol above does).
  void doWrite(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;

  // A write with a time-out (the non-blocking write visitor's).
  void write(Data& data, unsigned timeout);
  void changeState(Usb1PrintAdapterState& state);
  void startReading();
  // Ends and joins the reader. It is given a while to see the echo of the
  // read-break packet unless `echoComing` is false (the packet did not go
  // out: the device is gone), when its pending read is stopped at once.
  void stopReading(bool echoComing = true);
  void setContinueReadingOff();
  // The reader thread's body.
  DWORD read();
  void setAlwaysTerminate(bool value) { alwaysTerminate_ = value; }
  bool getAlwaysTerminate() const { return alwaysTerminate_; }

  // A copy of the adapter's record (taken under the mutex).
  UsbDevice getDeviceRecord();
  const Usb1PrintAdapterState& getState() const { return *state; }
  bool isReading() const;
  // Waits until the reader thread of this opening has gone into its first
  // read of the device, so that a close finds a read to end (what the close
  // does with a silent printer depends on it); false after `milliseconds`.
  bool waitUntilReadIssued(DWORD milliseconds);

 private:
  friend class Usb1PrintAdapterState;
  friend class Usb1PrintAdapterClosed;
  friend class Usb1PrintAdapterOpen;

  // One pass of the reader's recovery after a failed read: false when the
  // adapter is stopping.
  bool recover(DWORD rc);
  // Takes the mutex for the reader thread, giving up when reading stops.
  bool lockForReader();
  void unlockForReader();

  UsbDevice device;
  Usb1PrintAdapterState* state = nullptr;
  std::unique_ptr<Usb1PrintReadEndPoint> readEndpoint_;
  std::unique_ptr<Usb1PrintWriteEndPoint> writeEndpoint_;
  std::atomic<bool> continueReading{false};
  std::unique_ptr<Runnable> readerRunnable;
  std::unique_ptr<Thread> readerThread;
  // Recursive for its holder: a visitor run under it writes
  // through the adapter again. Local to the process: it is taken for every
  // piece of print data.
  Usb1AdapterMutex mutex_;
  DWORD mutexWait = kMutexWait;
  std::atomic<bool> alwaysTerminate_{false};
  // Ends the reader's pending read and its recovery pause.
  Event stopEvent;
  // Set by the reader as it goes into its first read; reset by startReading.
  Event readIssued_;
};
