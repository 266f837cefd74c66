// The lowest link of a Bpd scanner connection (below Usb1LocalScanProtocol):
// it writes object-store requests through the interface's control write
// pipe and runs two reader threads, one on the control read pipe (replies
// and events) and one on the data read pipe (job and page markers, image
// data); each hands every whole framed packet up on its own thread. A
// failed read is handed up as an empty Data carrying the code, after the
// image bytes read of a data packet it cut short (a packet whose length
// counts what arrived); the thread
// then closes its pipe, waits, rediscovers the scanner and reopens the pipe
// on the record found, so an unplugged (or re-enumerated) scanner is taken
// up again by itself. States: Usb1BpdScanAdapterClosed, Usb1BpdScanAdapterOpen.
//
// Reader threads are never killed: close switches reading off, sets the
// shutdown event (which ends a recovery pause), aborts the pending reads and
// joins both threads; the reader threads take the mutex only while reading
// is on, so the close that holds it cannot deadlock with them.
#pragma once

#include "export/Common/Event.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/usb1/core/Usb1AdapterLock.h"
#include "transports/usb1/core/UsbDevice.h"

#include <atomic>
#include <memory>
#include <vector>

class FunctionTrace;
class Runnable;
class Thread;
class Usb1BpdScanAdapterState;
class Usb1BpdScanControlReadEndPoint;
class Usb1BpdScanControlWriteEndPoint;
class Usb1BpdScanDataReadEndPoint;
class Usb1BpdScanReadEndPoint;

class Usb1BpdScanAdapter : public LinkedComponent {
 public:
  static constexpr DWORD kMutexWait = 4000;
  // A header and the largest payload a header may announce, with room.
  static constexpr DWORD kReadBufferSize = 131088;
  // The pause before a reader's first read and between recovery passes.
  static constexpr DWORD kStartDelay = 500;
  static constexpr DWORD kRecoveryPause = 1000;
  // How long close waits for each reader before it says so in the log.
  static constexpr DWORD kDataThreadWait = 2000;
  static constexpr DWORD kControlThreadWait = 1000;

  explicit Usb1BpdScanAdapter(const UsbDevice& device);
  ~Usb1BpdScanAdapter() override;

  using LinkedComponent::doAccept;
  // Always error code 1: nothing comes from above as data.
  void doAccept(Data& data) override;
  // Taken without a visit: the adapter offers no visitor operation.
  void doAccept(Visitor& visitor) override;
  void doWrite(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;

  void changeState(Usb1BpdScanAdapterState& state);
  void startReading();
  void stopReading();
  void setContinueReadingOff();
  void setContinueReadingOn() { continueReading = true; }
  // The reader threads' bodies.
  DWORD readControl();
  DWORD readScanData();

  Usb1BpdScanControlReadEndPoint* getControlReadEndpoint() { return controlReadEndpoint_.get(); }
  void setControlReadEndpoint(std::unique_ptr<Usb1BpdScanControlReadEndPoint> endPoint);
  Usb1BpdScanDataReadEndPoint* getReadEndpoint() { return readEndpoint_.get(); }
  void setReadEndpoint(std::unique_ptr<Usb1BpdScanDataReadEndPoint> endPoint);
  Usb1BpdScanControlWriteEndPoint* getWriteEndpoint() { return writeEndpoint_.get(); }
  void setWriteEndpoint(std::unique_ptr<Usb1BpdScanControlWriteEndPoint> endPoint);
  DWORD getMutexWait() const { return mutexWait; }
  void setMutexWait(DWORD milliseconds) { mutexWait = milliseconds; }
  // Shorter pauses (tests); the control pipe's settle time applies to the
  // end points made by the next open.
  void setPauses(DWORD startDelay, DWORD recoveryPause, DWORD controlSettleTime);

  // A copy of the adapter's record (taken under the mutex).
  UsbDevice getDeviceRecord();
  const Usb1BpdScanAdapterState& getState() const { return *state; }
  bool isReading() const;

 private:
  friend class Usb1BpdScanAdapterClosed;
  friend class Usb1BpdScanAdapterOpen;

  // The loop of both readers on their end point; `dataThread` tells which.
  DWORD readPackets(Usb1BpdScanReadEndPoint* endPoint, bool dataThread, FunctionTrace& trace);
  // After a header that is none: reads the rest of the pipe's current
  // transfer into `buffer` and drops it; `whole` (with its size in `count`)
  // when that read was a whole packet of its own. 0 or the read's code.
  DWORD dropRestOfTransfer(Usb1BpdScanReadEndPoint& endPoint, std::vector<unsigned char>& buffer, DWORD& count,
                           bool& whole);
  // After a failed read: report it, close, pause, rediscover, reopen. False
  // when the adapter is stopping.
  bool recover(Usb1BpdScanReadEndPoint& endPoint, DWORD rc, FunctionTrace& trace);
  void handUp(Data& data);
  // Takes the mutex for a reader thread, giving up when reading stops.
  bool lockForReader();
  void unlockForReader();
  // Waits for a reader thread to end; the log line names it when it is late.
  void joinReader(Thread& thread, DWORD bound, const char* lateText, unsigned lateLevel,
                  Usb1BpdScanReadEndPoint* endPoint);
  bool waitForShutdown(DWORD milliseconds);

  Usb1BpdScanAdapterState* state = nullptr;
  UsbDevice device;
  std::unique_ptr<Usb1BpdScanControlReadEndPoint> controlReadEndpoint_;
  std::unique_ptr<Usb1BpdScanDataReadEndPoint> readEndpoint_;
  std::unique_ptr<Usb1BpdScanControlWriteEndPoint> writeEndpoint_;
  std::unique_ptr<Runnable> controlRunnable;
  std::unique_ptr<Thread> controlThread;
  std::unique_ptr<Runnable> dataRunnable;
  std::unique_ptr<Thread> dataThread;
  // Recursive for its holder (open changes the state under it).
  Usb1AdapterMutex mutex_;
  DWORD mutexWait = kMutexWait;
  // Set by setContinueReadingOff, reset by startReading: it ends a reader's
  // pause at once when the adapter stops.
  Event shutdownEvent;
  std::atomic<bool> continueReading{false};
  DWORD startDelay = kStartDelay;
  DWORD recoveryPause = kRecoveryPause;
  DWORD controlSettleTime;
};
