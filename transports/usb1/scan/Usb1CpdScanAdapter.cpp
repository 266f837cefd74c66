/*
 * Moves raw bytes between a scanner's bulk pipes and the component above: a reader thread hands up
 * what bulk-in delivers, and doWrite() sends blocks through bulk-out. doOpen() proves both pipes
 * and starts the reader; doClose() and the destructor stop it. openLock covers opening and
 * closing, writeLock covers bulk-out, and where both are held openLock is taken first. stopFlag
 * lets the reader tell a shutdown from a lost device.
 */
#include "transports/usb1/scan/Usb1CpdScanAdapter.h"

#include "export/Common/Data.h"
#include "export/Common/Thread.h"
#include "export/Common/Win32Exception.h"
#include "platform/base/errornames.h"
#include "transports/usb1/core/OverlappedFile.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/scan/Usb1ConnectionLostVisitor.h"

#include <algorithm>

namespace {

// Runs the adapter's readThread() on the reader thread.
class ReaderRunnable : public Runnable {
 public:
  explicit ReaderRunnable(Usb1CpdScanAdapter* adapter) : adapter(adapter) {}
  DWORD run() override { return adapter->readThread(); }

 private:
  Usb1CpdScanAdapter* adapter;
};

void log(unsigned level, const std::string& text) { usb1Log(logChannelUsb1Transport, level, text); }

}  // namespace

Usb1CpdScanAdapter::Usb1CpdScanAdapter(const std::string& transportString) {
  writeTimeout = Usb1Settings::getLong(Usb1Settings::kEscWriteTimeout, Usb1Settings::kDefaultEscWriteTimeout);
  const UsbDevice device(transportString);
  // The first bulk-in and the first bulk-out endpoint are taken and later ones ignored. A missing
  // one leaves its pointer null, which doOpen() answers with ERROR_INVALID_HANDLE.
  for (const UsbEndpoint& endpoint : device.getEndpoints()) {
    const std::string path = device.getDevicePath() + endpoint.getDevicePathSuffix();
    if (endpoint.getType() == UsbEndpoint::BULK_IN && !bulkIn) {
      // A read of nothing would come back at once for ever.
      readSize = endpoint.getMaxPacketSize() > 0 ? endpoint.getMaxPacketSize()
                                                 : static_cast<int>(Usb1Settings::kDefaultReadSize);
      bulkIn = std::make_unique<OverlappedFile>(path);
      readBuffer.resize(static_cast<std::size_t>(readSize));
    } else if (endpoint.getType() == UsbEndpoint::BULK_OUT && !bulkOut) {
      bulkOut = std::make_unique<OverlappedFile>(path);
    }
  }
}

Usb1CpdScanAdapter::~Usb1CpdScanAdapter() {
  std::lock_guard guard(openLock);
  // A flag already set means there is no stop left to request, but a reader that outlasted an
  // earlier stop may still be running, hence the separate wait below.
  if (!stopFlag) stopReadThread();
  if (readerThread && !readerThread->wait(0)) {
    // The reader runs on this object: it must end before the object goes.
    log(1, "Usb1CpdScanAdapter::~Usb1CpdScanAdapter: waiting for the read thread to end.");
    readerThread->wait(INFINITE);
  }
  readerThread.reset();
  readerRunnable.reset();
  if (bulkIn) bulkIn->close();
  if (bulkOut) {
    std::lock_guard writing(writeLock);
    bulkOut->close();
  }
}

// wait(0) does not block; it only tells whether the thread has ended.
bool Usb1CpdScanAdapter::isReading() const { return readerThread && !readerThread->wait(0); }

DWORD Usb1CpdScanAdapter::doOpen() {
  std::lock_guard guard(openLock);
  if (!bulkOut || !bulkIn) {
    log(8,
        "Usb1CpdScanAdapter::doOpen: bulkOut or bulkIn endpoint null, rc=" + platform::errorName(ERROR_INVALID_HANDLE));
    return ERROR_INVALID_HANDLE;
  }
  {
    // Writes open the bulk-out pipe for each packet; this proves it opens.
    std::lock_guard writing(writeLock);
    const DWORD rc = bulkOut->open();
    if (rc != 0) {
      log(8, "Usb1CpdScanAdapter::doOpen: endpoint bulkOut->open, rc=YVQ_" + platform::errorName(rc));
      return rc;
    }
    bulkOut->close();
  }
  const DWORD rc = bulkIn->open();
  if (rc != 0) {
    log(8, "Usb1CpdScanAdapter::doOpen: endpoint bulkIn->open, rc=YVQ_" + platform::errorName(rc));
    return rc;
  }
  return startReadThread();
}

// Also serves to restart reading after a failed read has ended the previous reader. A reader that
// still runs is kept and the call answers 0.
DWORD Usb1CpdScanAdapter::startReadThread() {
  const DWORD rc = bulkIn ? bulkIn->open() : ERROR_INVALID_HANDLE;
  if (rc != 0) {
    log(8, "Usb1CpdScanAdapter::startReadThread: could not open bulkIn endpoint, rc=YVQ_" + platform::errorName(rc));
    return rc;
  }
  if (readerThread) {
    if (!readerThread->wait(0)) {
      log(8, "Usb1CpdScanAdapter::read: The read thread already running.");
      return 0;
    }
    // A reader that ended on a failed read makes room for a new one.
    releaseReader();
  }
  try {
    readerRunnable = std::make_unique<ReaderRunnable>(this);
    readerThread = std::make_unique<Thread>(readerRunnable.get());
    // Cleared before start(), because the new thread tests the flag first and would otherwise end
    // at once.
    stopFlag = false;
    readerThread->start();
  } catch (const Win32Exception& exception) {
    // Back to the stopped state, so that doClose() and the destructor do not try to stop a reader
    // that never started.
    stopFlag = true;
    readerThread.reset();
    readerRunnable.reset();
    log(1, "Usb1CpdScanAdapter::read: exception " + exception.getMessage());
    bulkIn->close();
    return exception.getCode() != 0 ? exception.getCode() : ERROR_GEN_FAILURE;
  }
  return 0;
}

// Call only once the thread has ended. The thread goes before the runnable, to which it was given
// a plain pointer.
void Usb1CpdScanAdapter::releaseReader() {
  readerThread.reset();
  readerRunnable.reset();
}

void Usb1CpdScanAdapter::stopReadThread() {
  // The flag must be set before the cancel. In the other order the reader could get
  // ERROR_OPERATION_ABORTED, find the flag still clear and begin another read that nobody cancels.
  stopFlag = true;
  if (bulkIn) bulkIn->cancelIo();
  bool ended = true;
  if (readerThread) {
    // The wait is bounded because the reader may be inside a call to the component above, which
    // cancelIo() does not end.
    ended = readerThread->wait(kReaderEndWait);
    if (!ended)
      log(1, "Usb1CpdScanAdapter::stopReadThread: waitForTermination(" + std::to_string(kReaderEndWait) +
                 ") rc=false, the read thread is still handing data up.");
  }
  // The pipe is closed only under a reader that has ended: the handle must
  // not go (and be reused) beneath a read. A reader still busy above closes
  // nothing and is joined by the next open or the destructor.
  if (ended && bulkIn) {
    const DWORD rc = bulkIn->close();
    // An invalid handle only means that the pipe was closed already, so it is not logged.
    if (rc != 0 && rc != ERROR_INVALID_HANDLE)
      log(8, "Usb1CpdScanAdapter::stopReadThread: CloseHandle error lastErr=YVQ_" + platform::errorName(rc) + ".");
  }
}

DWORD Usb1CpdScanAdapter::doClose() {
  std::lock_guard guard(openLock);
  if (!stopFlag) stopReadThread();
  // A reader that outlasted the bounded wait still uses its thread and runnable objects, so they
  // are kept for now.
  if (readerThread && readerThread->wait(0)) releaseReader();
  return 0;
}

// Runs on the reader thread, so isReading() still answers true while the components above handle
// the visitor. The visitor lives on this stack frame and is gone when the call returns.
void Usb1CpdScanAdapter::reportConnectionLost() {
  LinkedComponent* upper = getPeer(0);
  if (!upper) return;
  Usb1ConnectionLostVisitor visitor;
  visitor.setTarget(this);
  upper->doAccept(visitor);
}

// One block is read and handed up at a time: the next read starts only after the component above
// has returned, so a slow receiver holds up the pipe. The result is 0 after a stop, or the code of
// the read that ended the loop.
DWORD Usb1CpdScanAdapter::readThread() {
  DWORD rc = 0;
  int emptyReads = 0;
  while (!stopFlag) {
    DWORD transferred = 0;
    rc = bulkIn->read(readBuffer.data(), static_cast<DWORD>(readSize), transferred, readTimeout);
    // A cancelled read goes back to the loop condition: after a stop the loop ends there,
    // otherwise the read is simply repeated.
    if (rc == ERROR_OPERATION_ABORTED) continue;
    if (rc == 0 && transferred == 0) {
      // Reaching the limit turns the empty reads into an error, which then takes the same path as
      // a failed read. A read with data starts the count again.
      if (++emptyReads < kMaxEmptyReads) continue;
      rc = ERROR_GEN_FAILURE;
      log(1, "Usb1CpdScanAdapter::readThread: bulkIn answers nothing, " + std::to_string(emptyReads) +
                 " empty reads in a row.");
    }
    if (rc != 0) {
      // A read that ends because the adapter is closing is no lost device.
      if (stopFlag) break;
      log(8, "Usb1CpdScanAdapter::readThread: bulkIn->read: failed, rc=YVQ_" + platform::errorName(rc));
      reportConnectionLost();
      return rc;
    }
    emptyReads = 0;
    usb1Log(logChannelUsb1Transport, 8, [&] {
      const int shown = std::min(static_cast<int>(transferred), 32);
      return "Usb1CpdScanAdapter::readThread: " + hexDump(readBuffer.data(), shown, true) + " ...(" +
             std::to_string(transferred) + " bytes).";
    });
    // A block that arrives together with a stop is dropped instead of being handed up during the
    // close.
    if (stopFlag) break;
    Data data(readBuffer.data(), static_cast<int>(transferred));
    if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
  }
  return 0;
}

// The outcome is left in the data's error code, which this method sets only on failure.
void Usb1CpdScanAdapter::doWrite(Data& data) {
  if (!bulkOut) {
    data.setErrorCode(ERROR_INVALID_HANDLE);
    log(8, "Usb1CpdScanAdapter::doWrite: bulkOut endpoint null, rc=" + platform::errorName(ERROR_INVALID_HANDLE));
    return;
  }
  // Held from open to close, so that neither another writer nor the test in doOpen() closes the
  // pipe in the middle of a write.
  std::lock_guard writing(writeLock);
  DWORD rc = bulkOut->open();
  if (rc != 0) {
    data.setErrorCode(rc);
    return;
  }
  rc = bulkOut->write(data, writeTimeout);
  if (rc != 0) {
    log(8, "Usb1CpdScanAdapter::doWrite: failed, rc=YVQ_" + platform::errorName(rc));
    data.setErrorCode(rc);
  } else {
    usb1Log(logChannelUsb1Transport, 8, [&] {
      const int shown = std::min(data.getTransferred(), 64);
      return "Usb1CpdScanAdapter::doWrite: " + hexDump(data.getBuffer(), shown, true) + " ...(" +
             std::to_string(data.getTransferred()) + " bytes)";
    });
  }
  // Reached after a failed write too, so the pipe does not stay open between packets.
  bulkOut->close();
}
