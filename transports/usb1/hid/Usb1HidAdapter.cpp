/*
 * Keeps a panel's read end point and the thread that drains it, with open and close delegated to
 * the current state object. doOpen leads through Closed to openPanel, which opens the end point,
 * starts the reader and enters Open. The reader then loops in read(), passing reports to peer 0,
 * and moves itself to OpenError and into recoverError when the panel fails. Callers change state
 * under mutex_, while the reader gives up waiting for that mutex once continueReading is cleared,
 * so a close can join it.
 */
#include "transports/usb1/hid/Usb1HidAdapter.h"

#include "export/Common/Data.h"
#include "export/Common/Exception.h"
#include "export/Common/Thread.h"
#include "platform/base/errornames.h"
#include "platform/kernel/kernel.h"
#include "service/model/events/Notification.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/Usb1AdapterLock.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/core/UsbNullDevice.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/hid/Usb1HidAdapterClosed.h"
#include "transports/usb1/hid/Usb1HidAdapterOpen.h"
#include "transports/usb1/hid/Usb1HidAdapterOpenError.h"
#include "transports/usb1/hid/Usb1HidReadEndPoint.h"

namespace {

// Runs the adapter's read() on the reader thread.
class ReaderRunnable : public Runnable {
 public:
  // Holds a plain pointer, so the adapter has to outlive the thread; its destructor sees to that
  // by joining first.
  explicit ReaderRunnable(Usb1HidAdapter* adapter) : adapter(adapter) {}
  DWORD run() override { return adapter->read(); }

 private:
  Usb1HidAdapter* adapter;
};

void log(unsigned level, const std::string& text) { usb1Log(logChannelUsb1TransportHid, level, text); }

FunctionTrace trace(const char* name) {
  const bool on = usb1LogEnabled(logChannelUsb1TransportHid, 2);
  return FunctionTrace(usb1Logger(), &logChannelUsb1TransportHid, on ? name : "", 2, on);
}

}  // namespace

Usb1HidAdapter::Usb1HidAdapter(const UsbDevice& record)
    : device(record), stopEvent(true, false) {
  init();
}

Usb1HidAdapter::~Usb1HidAdapter() {
  // The owner closes first; an adapter deleted while open still stops and
  // joins its reader, which would otherwise run on a deleted object.
  Usb1AdapterLock lock(mutex_, INFINITE);
  Usb1HidAdapterState* current = state.load();
  // OpenError may come with a recovering reader or, after a failed first open, with none;
  // closePanel copes with both.
  if (current == &Usb1HidAdapterOpen::getInstance() || current == &Usb1HidAdapterOpenError::getInstance())
    closePanel();
  else if (readerThread)
    stopReading();
}

void Usb1HidAdapter::init() {
  auto initTrace = trace("Usb1HidAdapter::init(): ");
  // The waits are read before the first changeState, which already locks with mutexWait. Until
  // that change the state pointer is null.
  mutexWait = Usb1Settings::getLong(Usb1Settings::kMutexWait, Usb1Settings::kDefaultMutexWait);
  terminateWait = Usb1Settings::getLong(Usb1Settings::kTerminateThreadWait, Usb1Settings::kDefaultTerminateThreadWait);
  changeState(Usb1HidAdapterClosed::getInstance());
}

DWORD Usb1HidAdapter::doOpen() {
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    log(8, "Usb1HidAdapter::doOpen() Unable to acquire mutex_, rc=" + platform::errorName(ERROR_TIMEOUT));
    return ERROR_TIMEOUT;
  }
  return state.load()->doOpen(*this);
}

DWORD Usb1HidAdapter::doClose() {
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) return ERROR_TIMEOUT;
  return state.load()->doClose(*this);
}

void Usb1HidAdapter::changeState(Usb1HidAdapterState& next) {
  // doOpen, doClose and the destructor already hold mutex_ when they get here, so the mutex must
  // let its owner take it again.
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    log(8, "Usb1HidAdapter::changeState: Unable to acquire mutex_, state unchanged.");
    return;
  }
  log(8, "Usb1HidAdapter::changeState(" + next.getName() + ")");
  state = &next;
  next.enter(*this);
}

void Usb1HidAdapter::changeStateFromReader(Usb1HidAdapterState& next) {
  // A close that came first has the last word.
  if (!Usb1AdapterLock::acquireForReader(mutex_, continueReading)) {
    log(8, "Usb1HidAdapter::changeState: Unable to acquire mutex_, state unchanged.");
    return;
  }
  log(8, "Usb1HidAdapter::changeState(" + next.getName() + ")");
  // Runs with mutex_ held, so entering the state cannot overlap an open or close by another
  // thread.
  state = &next;
  next.enter(*this);
  mutex_.unlock();
}

void Usb1HidAdapter::notify(DWORD id) {
  LinkedComponent* upper = getPeer(0);
  if (!upper) return;
  Notification notification;
  notification.setCategory(kHidNotification);
  notification.setId(id);
  upper->doAccept(notification);
}

UsbDevice Usb1HidAdapter::getDeviceRecord() const {
  std::lock_guard guard(recordLock);
  return device;
}

DWORD Usb1HidAdapter::openPanel() {
  auto openTrace = trace("Usb1HidAdapterClosed::doOpen()");
  std::unique_ptr<Usb1HidReadEndPoint> endPoint;
  try {
    endPoint = std::make_unique<Usb1HidReadEndPoint>(getDeviceRecord());
  } catch (const std::bad_alloc&) {
    openTrace.setResult(ERROR_NOT_ENOUGH_MEMORY);
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (const Exception&) {
    // The events of the end point could not be made.
    const DWORD error = GetLastError() != 0 ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY;
    // Never 0, because callers take 0 for an open panel: with no last error set,
    // ERROR_NOT_ENOUGH_MEMORY is returned instead.
    openTrace.setResult(error);
    return error;
  }
  const DWORD rc = endPoint->open();
  if (rc != 0) {
    endPoint.reset();
    changeState(Usb1HidAdapterOpenError::getInstance());
    openTrace.setResult(rc);
    return rc;
  }
  // The end point must be in place before the thread starts, since read() returns at once without
  // one. Should the reader fail immediately, its change to OpenError waits for the mutex doOpen
  // holds, and so comes after Open.
  readEndpoint_ = std::move(endPoint);
  startReading();
  changeState(Usb1HidAdapterOpen::getInstance());
  openTrace.setResult(0);
  return 0;
}

DWORD Usb1HidAdapter::closePanel() {
  // The end point is freed only after stopReading has joined the reader, which uses it without a
  // lock.
  changeState(Usb1HidAdapterClosed::getInstance());
  stopReading();
  readEndpoint_.reset();
  return 0;
}

void Usb1HidAdapter::startReading() {
  auto startTrace = trace("Usb1HidAdapter::startReading: ");
  continueReading = true;
  // The event stays set after an earlier stop; left so, the first pause() of the new reader would
  // return false and end it.
  stopEvent.reset();
  readerRunnable = std::make_unique<ReaderRunnable>(this);
  readerThread = std::make_unique<Thread>(readerRunnable.get());
  readerThread->start();
}

void Usb1HidAdapter::stopReading() {
  auto stopTrace = trace("Usb1HidAdapter::stopReading: ");
  // The flag is cleared before the events are set, so that a reader woken by either finds it off
  // and does not reopen the panel. Must not be called on the reader thread, as it waits for that
  // thread to end.
  continueReading = false;
  stopEvent.set();
  if (readEndpoint_) readEndpoint_->setContinueReadingOff();
  if (readerThread) {
    // Every step of the reader is bounded (a read by its second, a pause by
    // the stop event, a rediscovery by its own waits), so it does end; a
    // slow one is logged, never killed.
    while (!readerThread->wait(terminateWait))
      usb1Log(logChannelUsb1TransportHid, 1,
              "waitForTermination(" + std::to_string(terminateWait) + ") rc=false, waiting for the reader to end.");
  }
  if (readEndpoint_) readEndpoint_->close();
  // The thread goes before the runnable it was given by plain pointer.
  readerThread.reset();
  readerRunnable.reset();
}

bool Usb1HidAdapter::pause(DWORD milliseconds) {
  // The stop event cuts the wait short; after a full wait the flag still decides.
  if (WaitForSingleObject(stopEvent.getHandle(), milliseconds) == WAIT_OBJECT_0) return false;
  return continueReading;
}

DWORD Usb1HidAdapter::read() {
  auto readTrace = trace("Usb1HidAdapter::read()");
  if (!readEndpoint_) {
    readTrace.log("readEndpoint_ = NULL");
    return 0;
  }
  while (continueReading) {
    // Every report is read on a freshly opened handle.
    Data data;
    readEndpoint_->read(data);
    readEndpoint_->close();
    const DWORD code = data.getErrorCode();
    bool reopened = false;
    if (code == 0) {
      if (data.size() > 0) {
        // The peer runs on the reader thread without mutex_, and the next read waits until it
        // returns.
        if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
      } else if (!pause(kEmptyReadPause)) {
        // Nothing came: a stop, or a device that answers with nothing.
        break;
      }
      if (!continueReading) break;
      reopened = readEndpoint_->open() == 0;
    } else if (code == ERROR_TIMEOUT) {
      // No report within the read's second: not an error.
      Sleep(0);
      if (!continueReading) break;
      reopened = readEndpoint_->open() == 0;
    }
    if (reopened) continue;
    if (!continueReading) break;
    // Reached on any other error code or when reopening failed. For example, code 0 with a report
    // delivers it first, and only a failed open() then leads here. recoverError returns either
    // with the end point open again or with reading stopped, and the loop condition tells which.
    changeStateFromReader(Usb1HidAdapterOpenError::getInstance());
    recoverError();
  }
  readTrace.setResult(0);
  return 0;
}

void Usb1HidAdapter::recoverError() {
  auto recoverTrace = trace("Usb1HidAdapter::recoverError()");
  while (continueReading) {
    // Pausing first means that even the first search comes a full interval after the loss, 5000 ms
    // by default.
    if (!pause(recoveryInterval)) return;
    const UsbDevice lost = getDeviceRecord();
    std::string parameters;
    setStringProperty(parameters, PropertyKey::Device, "CpdHid");
    setLongProperty(parameters, PropertyKey::Vid, lost.getVid());
    setLongProperty(parameters, PropertyKey::Pid, lost.getPid());
    setStringProperty(parameters, PropertyKey::SerialNumber, lost.getSerialNumber());
    try {
      Usb1DiscovererManager::getInstance()->doDiscover(parameters);
    } catch (...) {
      // A failed cycle is a panel not found this time.
    }
    if (!continueReading) return;
    // The lost record's handle is the key, so the panel may come back with a different device
    // path.
    const UsbDevice found = UsbDevices::getInstance()->get(lost.getHandle());
    if (found.isSameDevice(UsbNullDevice()) || found.getDevicePath().empty()) {
      recoverTrace.log("Unable to find device on port USB00" + std::to_string(lost.getPortNumber()));
      continue;
    }
    {
      // Locked just for the copy, because getDeviceRecord takes the same lock. The record is kept
      // even if the open below fails, so the next round and a later openPanel start from it.
      std::lock_guard guard(recordLock);
      device = found;
    }
    readEndpoint_->updateRecord(found);
    if (readEndpoint_->open() == 0) {
      changeStateFromReader(Usb1HidAdapterOpen::getInstance());
      return;
    }
  }
}
