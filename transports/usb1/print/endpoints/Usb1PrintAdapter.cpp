#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"

#include "export/Common/Data.h"
#include "export/Common/Thread.h"
#include "platform/base/errornames.h"
#include "platform/kernel/kernel.h"
#include "service/model/frame/Visitor.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/Usb1AdapterLock.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapterClosed.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapterOpen.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPoint.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPoint.h"

namespace {

// Runs the adapter's read() on the reader thread.
class ReaderRunnable : public Runnable {
 public:
  explicit ReaderRunnable(Usb1PrintAdapter* adapter) : adapter(adapter) {}
  DWORD run() override { return adapter->read(); }

 private:
  Usb1PrintAdapter* adapter;
};

void log(unsigned level, const std::string& text) { usb1Log(logChannelUsb1Transport, level, text); }

}  // namespace

const unsigned char Usb1PrintAdapter::kReadBreak[15] = {0xA5, 0x00, 0x0C, 0x50, 0x03, 0x04, 'R', 'e',
                                                        'a',  'd',  'B',  'r',  'e',  'a',  'k'};

Usb1PrintAdapter::Usb1PrintAdapter(const UsbDevice& record)
    : device(record), stopEvent(true, false), readIssued_(true, false) {
  changeState(Usb1PrintAdapterClosed::getInstance());
}

Usb1PrintAdapter::~Usb1PrintAdapter() {
  // The owner closes first; an adapter deleted while open still stops and
  // joins its reader, which would otherwise run on a deleted object.
  if (state == &Usb1PrintAdapterOpen::getInstance() || readerThread) {
    Usb1AdapterLock lock(mutex_, INFINITE);
    if (state == &Usb1PrintAdapterOpen::getInstance())
      state->doClose(*this);
    else
      stopReading();
  }
}

void Usb1PrintAdapter::doAccept(Data& data) {
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    log(8, "Usb1PrintAdapter::doAccept(Data): Unable to acquire mutex_ set Data.ErrorCode=" +
               platform::errorName(ERROR_TIMEOUT) + ".");
    data.setErrorCode(ERROR_TIMEOUT);
    return;
  }
  state->doAccept(*this, data);
}

void Usb1PrintAdapter::doAccept(Visitor& visitor) {
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    log(8, "Usb1PrintAdapter::doAccept(Visitor): Unable to acquire mutex_ set Visitor.ErrorCode=" +
               platform::errorName(ERROR_TIMEOUT) + ".");
    visitor.setErrorCode(ERROR_TIMEOUT);
    return;
  }
  state->doAccept(*this, visitor);
}

void Usb1PrintAdapter::doWrite(Data& data) {
  if (data.size() == 0) {
    data.setTransferred(0);
    log(8, "Usb1PrintAdapter::doWrite(data): No data to write.");
    return;
  }
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    log(8, "Usb1PrintAdapter::doWrite(data): Unable to acquire mutex_.");
    data.setErrorCode(ERROR_TIMEOUT);
    return;
  }
  state->doWrite(*this, data);
}

void Usb1PrintAdapter::write(Data& data, unsigned timeout) {
  if (data.size() == 0) {
    data.setTransferred(0);
    log(8, "Usb1PrintAdapter::write(data,timeout): No data to write.");
    return;
  }
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    log(4, "Usb1PrintAdapter::write(data,timeout): Unable to acquire mutex_.");
    data.setErrorCode(ERROR_TIMEOUT);
    return;
  }
  state->write(*this, data, timeout);
}

DWORD Usb1PrintAdapter::doOpen() {
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    log(8, "Usb1PrintAdapter::doOpen: Unable to acquire mutex_, rc=" + platform::errorName(ERROR_TIMEOUT) + ".");
    return ERROR_TIMEOUT;
  }
  return state->doOpen(*this);
}

DWORD Usb1PrintAdapter::doClose() {
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    log(8, "Usb1PrintAdapter::doClose: Unable to acquire mutex_, rc=" + platform::errorName(ERROR_TIMEOUT) + ".");
    return ERROR_TIMEOUT;
  }
  return state->doClose(*this);
}

void Usb1PrintAdapter::changeState(Usb1PrintAdapterState& next) {
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    log(8, "Usb1PrintAdapter::changeState: Unable to acquire mutex_, state unchanged.");
    return;
  }
  usb1Log(logChannelUsb1Transport, 8, [&] { return "Usb1PrintAdapter::changeState(" + next.getName() + "): "; });
  state = &next;
}

UsbDevice Usb1PrintAdapter::getDeviceRecord() {
  Usb1AdapterLock lock(mutex_, INFINITE);
  return device;
}

bool Usb1PrintAdapter::isReading() const { return readerThread != nullptr; }

bool Usb1PrintAdapter::waitUntilReadIssued(DWORD milliseconds) { return readIssued_.wait(milliseconds); }

void Usb1PrintAdapter::startReading() {
  auto trace = usb1Trace(2, [] { return "Usb1PrintAdapter::startReading: "; });
  continueReading = true;
  stopEvent.reset();
  readIssued_.reset();
  readerRunnable = std::make_unique<ReaderRunnable>(this);
  readerThread = std::make_unique<Thread>(readerRunnable.get());
  // Not waited for: the open goes on while the reader comes up; its end is
  // joined by the thread's handle whether or not it ran yet.
  readerThread->launch();
}

void Usb1PrintAdapter::setContinueReadingOff() {
  auto trace = usb1Trace(2, [] { return "Usb1PrintAdapter::setContinueReadingOff(): "; });
  continueReading = false;
}

void Usb1PrintAdapter::stopReading(bool echoComing) {
  auto trace = usb1Trace(2, [] { return "Usb1PrintAdapter::stopReading: "; });
  setContinueReadingOff();
  if (readerThread) {
    // A device that echoed the read-break packet has already ended the
    // pending read; one that stays silent has it ended by the stop event.
    if (alwaysTerminate_ || !echoComing || !readerThread->wait(kReaderEndWait)) {
      trace.log("waitForTermination(" + std::to_string(kReaderEndWait) + ") rc=false, stopping the pending read.");
      stopEvent.set();
      readerThread->wait(INFINITE);
    }
  }
  if (readEndpoint_) readEndpoint_->close();
  readerThread.reset();
  readerRunnable.reset();
}

bool Usb1PrintAdapter::lockForReader() {
  // The closing thread holds the mutex while it joins this thread.
  return Usb1AdapterLock::acquireForReader(mutex_, continueReading);
}

void Usb1PrintAdapter::unlockForReader() { mutex_.unlock(); }

bool Usb1PrintAdapter::recover(DWORD rc) {
  auto trace = usb1Trace(2, [] { return "Usb1PrintAdapter::read: "; });
  trace.log(" Error (close,sleep,enumerate,open) rc=" + std::to_string(rc));
  readEndpoint_->close();
  // The pause ends early when the adapter stops.
  if (WaitForSingleObject(stopEvent.getHandle(), kRecoveryPause) == WAIT_OBJECT_0 || !continueReading) return false;

  std::string parameters;
  std::string portname;
  LONG portNumber = 0;
  int handle = 0;
  if (!lockForReader()) return false;
  portname = device.getPortname();
  portNumber = device.getPortNumber();
  handle = device.getHandle();
  unlockForReader();
  setStringProperty(parameters, PropertyKey::Device, "CpdPrinter");
  setStringProperty(parameters, PropertyKey::Portname, portname);
  try {
    Usb1DiscovererManager::getInstance()->doDiscover(parameters);
  } catch (...) {
    // A failed cycle is a printer not found this time.
  }
  const UsbDevice found = UsbDevices::getInstance()->get(handle);
  if (found.getHandle() == 0 || found.getDevicePath().empty()) {
    trace.log(" Unable to find device on port USB00" + std::to_string(portNumber));
    return continueReading;
  }
  if (!lockForReader()) return false;
  // Writers read the same records under the mutex: none sees half a copy.
  device = found;
  readEndpoint_->updateRecord(found);
  if (writeEndpoint_) {
    // A write pipe still open on the lost path stays open: its next write
    // fails as the device went, so that a job written through it hears of
    // the loss instead of going on at the device that came back (data it
    // was told were written went with the device). That failure closes the
    // pipe; the write after opens the path found.
    writeEndpoint_->updateRecord(found);
  }
  unlockForReader();
  readEndpoint_->open();
  return continueReading;
}

DWORD Usb1PrintAdapter::read() {
  auto trace = usb1Trace(2, [] { return "Usb1PrintAdapter::read: "; });
  if (!readEndpoint_) {
    trace.log("readEndpoint_ = NULL");
    return 0;
  }
  readEndpoint_->setStopEvent(stopEvent.getHandle());
  Data data;
  bool issued = false;
  while (continueReading) {
    if (!issued) {
      // Past the last look at continueReading: a close from now on has a
      // read to end, by the echo or by the stop event.
      readIssued_.set();
      issued = true;
    }
    const DWORD rc = readEndpoint_->read(data);
    if (rc != 0) {
      // A read ended by the stop is no lost printer.
      if (!continueReading || !recover(rc)) break;
      continue;
    }
    if (data.size() > 0) {
      data.setErrorCode(rc);
      if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
      data.clear();
    }
  }
  trace.setResult(0);
  return 0;
}
