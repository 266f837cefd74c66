#include "transports/usb1/scan/Usb1BpdScanAdapter.h"

#include "export/Common/Data.h"
#include "export/Common/Thread.h"
#include "platform/base/errornames.h"
#include "platform/kernel/kernel.h"
#include "service/model/frame/Visitor.h"
#include "service/model/tasks/ThreadRunnable.h"
#include "transports/usb1/core/Usb1AdapterLock.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/scan/Usb1BpdScanAdapterClosed.h"
#include "transports/usb1/scan/Usb1BpdScanAdapterOpen.h"
#include "transports/usb1/scan/Usb1BpdScanControlReadEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanControlWriteEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanDataReadEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanPacket.h"

#include <vector>

namespace {

void log(unsigned level, const std::string& text) { usb1Log(logChannelUsb1Transport, level, text); }

}  // namespace

Usb1BpdScanAdapter::Usb1BpdScanAdapter(const UsbDevice& record)
    : device(record),
      shutdownEvent(true, false),
      controlSettleTime(Usb1BpdScanControlReadEndPoint::kSettleTime) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapter::init() "; });
  changeState(Usb1BpdScanAdapterClosed::getInstance());
}

Usb1BpdScanAdapter::~Usb1BpdScanAdapter() {
  // The owner closes first; an adapter deleted while open still stops and
  // joins its readers, which would otherwise run on a deleted object.
  if (state == &Usb1BpdScanAdapterOpen::getInstance() || dataThread || controlThread) {
    Usb1AdapterLock lock(mutex_, INFINITE);
    if (state == &Usb1BpdScanAdapterOpen::getInstance())
      state->doClose(*this);
    else
      stopReading();
  }
}

void Usb1BpdScanAdapter::doAccept(Data& data) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapter::doAccept(Data) "; });
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    trace.log("Unable to acquire mutex");
    data.setErrorCode(ERROR_TIMEOUT);
    return;
  }
  state->doAccept(*this, data);
}

void Usb1BpdScanAdapter::doAccept(Visitor& visitor) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapter::doAccept(Visitor) "; });
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    trace.log("Unable to acquire mutex");
    visitor.setErrorCode(ERROR_TIMEOUT);
    return;
  }
  state->doAccept(*this, visitor);
}

void Usb1BpdScanAdapter::doWrite(Data& data) {
  if (data.size() == 0) {
    log(4, "Usb1BpdScanAdapter::doWrite() no data to write");
    data.setTransferred(0);
    return;
  }
  auto trace = usb1Trace(4, [] { return "Usb1BpdScanAdapter::doWrite() "; });
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    log(4, "Usb1BpdScanAdapter::doWrite() unable to acquire mutex");
    data.setErrorCode(ERROR_TIMEOUT);
    return;
  }
  usb1Log(logChannelUsb1Transport, 4, [&] { return "Usb1BpdScanAdapter::doWrite() calling " + state->getName(); });
  state->doWrite(*this, data);
}

DWORD Usb1BpdScanAdapter::doOpen() {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapter::doOpen() "; });
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    trace.log("Unable to acquire mutex");
    trace.setResult(ERROR_TIMEOUT);
    return ERROR_TIMEOUT;
  }
  const DWORD result = state->doOpen(*this);
  trace.setResult(result);
  return result;
}

DWORD Usb1BpdScanAdapter::doClose() {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapter::doClose: "; });
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    trace.log("Unable to acquire mutex");
    trace.setResult(ERROR_TIMEOUT);
    return ERROR_TIMEOUT;
  }
  const DWORD result = state->doClose(*this);
  trace.setResult(result);
  return result;
}

void Usb1BpdScanAdapter::changeState(Usb1BpdScanAdapterState& next) {
  auto trace = usb1Trace(2, [&] { return "Usb1BpdScanAdapter::changeState(" + next.getName() + "): "; });
  Usb1AdapterLock lock(mutex_, mutexWait);
  if (!lock.isLocked()) {
    trace.log("Unable to acquire mutex_, state unchanged");
    trace.setResult(ERROR_TIMEOUT);
    return;
  }
  state = &next;
}

void Usb1BpdScanAdapter::setControlReadEndpoint(std::unique_ptr<Usb1BpdScanControlReadEndPoint> endPoint) {
  controlReadEndpoint_ = std::move(endPoint);
}

void Usb1BpdScanAdapter::setReadEndpoint(std::unique_ptr<Usb1BpdScanDataReadEndPoint> endPoint) {
  readEndpoint_ = std::move(endPoint);
}

void Usb1BpdScanAdapter::setWriteEndpoint(std::unique_ptr<Usb1BpdScanControlWriteEndPoint> endPoint) {
  writeEndpoint_ = std::move(endPoint);
}

void Usb1BpdScanAdapter::setPauses(DWORD startDelayValue, DWORD recoveryPauseValue, DWORD controlSettleTimeValue) {
  startDelay = startDelayValue;
  recoveryPause = recoveryPauseValue;
  controlSettleTime = controlSettleTimeValue;
}

UsbDevice Usb1BpdScanAdapter::getDeviceRecord() {
  Usb1AdapterLock lock(mutex_, INFINITE);
  return device;
}

bool Usb1BpdScanAdapter::isReading() const { return dataThread != nullptr || controlThread != nullptr; }

void Usb1BpdScanAdapter::setContinueReadingOff() {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapter::setContinueReadingOff()  "; });
  continueReading = false;
  shutdownEvent.set();
}

void Usb1BpdScanAdapter::startReading() {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapter::startReading: "; });
  continueReading = true;
  // A close before this open left the event set: without the reset the
  // readers of this open would take their first failure for a shutdown and
  // never recover.
  shutdownEvent.reset();
  dataRunnable = std::make_unique<MethodRunnable<Usb1BpdScanAdapter>>(this, &Usb1BpdScanAdapter::readScanData);
  dataThread = std::make_unique<Thread>(dataRunnable.get());
  dataThread->start();
  controlRunnable = std::make_unique<MethodRunnable<Usb1BpdScanAdapter>>(this, &Usb1BpdScanAdapter::readControl);
  controlThread = std::make_unique<Thread>(controlRunnable.get());
  controlThread->start();
}

void Usb1BpdScanAdapter::joinReader(Thread& thread, DWORD bound, const char* lateText, unsigned lateLevel,
                                    Usb1BpdScanReadEndPoint* endPoint) {
  if (thread.wait(bound)) return;
  // A reader inside a rediscovery ends when the cycle does; its memory
  // must outlive it, so the wait goes on once the delay is logged.
  log(lateLevel, lateText);
  if (endPoint) endPoint->abort();
  thread.wait(INFINITE);
}

void Usb1BpdScanAdapter::stopReading() {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapter::stopReading: "; });
  setContinueReadingOff();
  if (readEndpoint_) readEndpoint_->abort();
  if (controlReadEndpoint_) controlReadEndpoint_->abort();
  if (dataThread)
    joinReader(*dataThread, kDataThreadWait, "Usb1BpdScanAdapter::stopReading: timeout terminating data thread", 8,
               readEndpoint_.get());
  if (controlThread)
    joinReader(*controlThread, kControlThreadWait,
               "Usb1BpdScanAdapter::stopReading: timeout terminating control thread", 1, controlReadEndpoint_.get());
  // The readers have ended: nobody else touches the read pipes now.
  if (controlReadEndpoint_) controlReadEndpoint_->close();
  if (readEndpoint_) readEndpoint_->close();
  controlThread.reset();
  controlRunnable.reset();
  dataThread.reset();
  dataRunnable.reset();
}

bool Usb1BpdScanAdapter::waitForShutdown(DWORD milliseconds) {
  if (milliseconds == 0) return !continueReading;
  return WaitForSingleObject(shutdownEvent.getHandle(), milliseconds) == WAIT_OBJECT_0 || !continueReading;
}

bool Usb1BpdScanAdapter::lockForReader() {
  // The closing thread holds the mutex while it joins this thread.
  return Usb1AdapterLock::acquireForReader(mutex_, continueReading);
}

void Usb1BpdScanAdapter::unlockForReader() { mutex_.unlock(); }

void Usb1BpdScanAdapter::handUp(Data& data) {
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

DWORD Usb1BpdScanAdapter::readControl() {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapter::readControl() "; });
  return readPackets(controlReadEndpoint_.get(), false, trace);
}

DWORD Usb1BpdScanAdapter::readScanData() {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapter::readScanData: "; });
  return readPackets(readEndpoint_.get(), true, trace);
}

DWORD Usb1BpdScanAdapter::readPackets(Usb1BpdScanReadEndPoint* endPoint, bool dataThreadLoop, FunctionTrace& trace) {
  if (!endPoint) {
    trace.log(dataThreadLoop ? "readEndpoint_ = NULL" : "controlReadEndpoint_ = NULL");
    trace.setResult(0);
    return 0;
  }
  std::vector<unsigned char> buffer(kReadBufferSize);
  constexpr DWORD kHeader = static_cast<DWORD>(Usb1BpdScanPacket::kHeaderSize);
  if (waitForShutdown(startDelay)) {
    trace.setResult(platform::errorName(ERROR_SUCCESS));
    return 0;
  }
  while (continueReading) {
    DWORD count = 0;
    DWORD payloadRead = 0;
    DWORD rc = endPoint->readComplete(buffer.data(), kHeader, count);
    if (!continueReading) break;
    const bool headerRead = rc == 0;
    bool whole = false;
    if (rc == 0 && !Usb1BpdScanPacket::isValidHeader(buffer.data(), count)) {
      if (trace.isEnabled())
        trace.log("valid packet error=true length=" +
                  std::to_string(count >= kHeader ? Usb1BpdScanPacket::payloadLength(buffer.data()) : 0));
      // No header here: the pipe is inside a packet, as when a reader of
      // another process died between a header and its payload. Dropping
      // eight bytes at a time would never find the packets again; the rest
      // of this transfer is dropped instead, so the next read starts where
      // the device starts a packet.
      rc = dropRestOfTransfer(*endPoint, buffer, count, whole);
      if (!continueReading) break;
      if (rc == 0 && !whole) continue;
    }
    if (rc == 0 && !whole) {
      rc = endPoint->readComplete(buffer.data() + kHeader, Usb1BpdScanPacket::payloadLength(buffer.data()),
                                  payloadRead);
      count = payloadRead + kHeader;
      if (dataThreadLoop && !continueReading) break;
    }
    if (rc == 0) {
      Data packet(buffer.data(), static_cast<int>(count));
      handUp(packet);
      continue;
    }
    // The image bytes of a data packet cut short by the failure were read
    // from the device: they go up, before the failure, as a packet whose
    // length counts them. What arrived of any other packet would be taken
    // for the whole one and is dropped.
    if (headerRead && payloadRead > 0 && buffer[0] == Usb1BpdScanPacket::kScanData) {
      Usb1BpdScanPacket::setPayloadLength(buffer.data(), payloadRead);
      Data packet(buffer.data(), static_cast<int>(count));
      handUp(packet);
    }
    if (!recover(*endPoint, rc, trace)) break;
  }
  trace.setResult(platform::errorName(ERROR_SUCCESS));
  return 0;
}

DWORD Usb1BpdScanAdapter::dropRestOfTransfer(Usb1BpdScanReadEndPoint& endPoint, std::vector<unsigned char>& buffer,
                                             DWORD& count, bool& whole) {
  whole = false;
  count = 0;
  // One read takes at most what is left of the transfer. When the bad
  // header ended its transfer, that read is the next transfer: a whole
  // packet, which goes up.
  DWORD got = 0;
  const DWORD rc = endPoint.read(buffer.data(), static_cast<DWORD>(buffer.size()), got);
  if (rc != 0) return rc;
  constexpr DWORD kHeader = static_cast<DWORD>(Usb1BpdScanPacket::kHeaderSize);
  if (Usb1BpdScanPacket::isValidHeader(buffer.data(), got) &&
      got == kHeader + Usb1BpdScanPacket::payloadLength(buffer.data())) {
    whole = true;
    count = got;
  }
  return 0;
}

bool Usb1BpdScanAdapter::recover(Usb1BpdScanReadEndPoint& endPoint, DWORD rc, FunctionTrace& trace) {
  trace.log("Error (sleep, enumerate, open) rc=YVQ_" + platform::errorName(rc));
  Data failure;
  failure.setErrorCode(rc);
  handUp(failure);
  endPoint.close();
  if (waitForShutdown(recoveryPause)) {
    trace.log("Shutdown while waiting for discovery retry");
    return false;
  }
  if (!lockForReader()) return false;
  const int handle = device.getHandle();
  const int portNumber = device.getPortNumber();
  unlockForReader();
  try {
    Usb1DiscovererManager::getInstance()->doDiscover("");
  } catch (...) {
    // A failed cycle is a scanner not found this time.
  }
  const UsbDevice found = UsbDevices::getInstance()->get(handle);
  if (found.getHandle() == 0 || found.getDevicePath().empty()) {
    trace.log("Unable to find device on port USB00" + std::to_string(portNumber));
    return continueReading;
  }
  if (!lockForReader()) return false;
  // Writers read the same records under the mutex: none sees half a copy.
  device = found;
  if (writeEndpoint_) writeEndpoint_->setDevice(found);
  unlockForReader();
  endPoint.setDevice(found);
  if (!continueReading) return false;
  // A failed open shows as a failing read in the next pass.
  endPoint.open();
  return continueReading;
}
