#include "transports/usb1/scan/AccumulatingBufferTarget.h"

#include <cstring>

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Data.h"
#include "export/Common/Thread.h"
#include "export/Common/Win32Exception.h"
#include "platform/kernel/kernel.h"
#include "transports/usb1/core/Usb1Log.h"

namespace {

// Runs monitorBuffer() on the monitor thread.
class MonitorRunnable : public Runnable {
 public:
  explicit MonitorRunnable(AccumulatingBufferTarget* target) : target(target) {}
  DWORD run() override { return target->monitorBuffer(); }

 private:
  AccumulatingBufferTarget* target;
};

}  // namespace

AccumulatingBufferTarget::AccumulatingBufferTarget(int maxAllowedSize, bool useMonitorThread, DWORD monitorInterval)
    : stopEvent(true, false),
      buffer(static_cast<std::size_t>(maxAllowedSize > 0 ? maxAllowedSize : 0)),
      maxAllowedSize(maxAllowedSize > 0 ? maxAllowedSize : 0),
      monitorInterval(monitorInterval),
      useMonitorThread_(useMonitorThread) {
  if (useMonitorThread) startMonitorThread();
}

AccumulatingBufferTarget::~AccumulatingBufferTarget() {
  FunctionTrace trace(usb1Logger(), &logChannelUtility, "AccumulatingBufferTarget::~AccumulatingBufferTarget: ", 2,
                      usb1LogEnabled(logChannelUtility, 2));
  endMonitorThread();
  byteCount = 0;
}

void AccumulatingBufferTarget::endMonitorThread() {
  if (stopMonitorThread() == 0) return;
  usb1Log(logChannelUtility, 1, "AccumulatingBufferTarget::endMonitorThread: waiting for the monitor thread to end.");
  monitorThread->wait(INFINITE);
  monitorThread.reset();
  monitorRunnable.reset();
}

DWORD AccumulatingBufferTarget::doWrite(Data& data) {
  const int size = data.size();
  if (size <= 0) return 0;
  if (size > maxAllowedSize) {
    usb1Log(logChannelShared, 1,
            "AccumulatingBufferTarget::doWrite: Discarding data data size=" + std::to_string(size) +
                " max allowed size=" + std::to_string(maxAllowedSize) + ".");
    return ERROR_INSUFFICIENT_BUFFER;
  }
  CriticalSectionLock guard(lock);
  if (byteCount + static_cast<DWORD>(size) > static_cast<DWORD>(maxAllowedSize)) doFlush();
  // A flush that kept its bytes would overflow the buffer: they give way.
  if (byteCount + static_cast<DWORD>(size) > static_cast<DWORD>(maxAllowedSize)) byteCount = 0;
  std::memcpy(buffer.data() + byteCount, data.getBuffer(), static_cast<std::size_t>(size));
  byteCount += static_cast<DWORD>(size);
  lastWriteTime = GetTickCount();
  data.setTransferred(size);
  return 0;
}

DWORD AccumulatingBufferTarget::doFlush() { return ERROR_INVALID_FUNCTION; }

DWORD AccumulatingBufferTarget::flush() {
  CriticalSectionLock guard(lock);
  return doFlush();
}

void AccumulatingBufferTarget::startMonitorThread() {
  try {
    stopFlag = false;
    stopEvent.reset();
    monitorRunnable = std::make_unique<MonitorRunnable>(this);
    monitorThread = std::make_unique<Thread>(monitorRunnable.get());
    monitorThread->start();
  } catch (const Win32Exception& exception) {
    stopFlag = true;
    monitorThread.reset();
    monitorRunnable.reset();
    useMonitorThread_ = false;
    usb1Log(logChannelUtility, 1,
            "AccumulatingBufferTarget::startMonitorThread: Exception caught,  could result in rc=261,"
            "useMonitorThread_ set to false, " +
                exception.getMessage());
  }
}

DWORD AccumulatingBufferTarget::monitorBuffer() {
  try {
    while (!stopFlag) {
      // The pause ends at once when the target stops.
      if (WaitForSingleObject(stopEvent.getHandle(), monitorInterval) == WAIT_OBJECT_0 || stopFlag) break;
      CriticalSectionLock guard(lock);
      if (byteCount > 0 && GetTickCount() - lastWriteTime >= monitorInterval) doFlush();
    }
  } catch (...) {
    usb1Log(logChannelUtility, 1,
            "AccumulatingBufferTarget::monitorBuffer: Exception caught, could result in rc=261, exiting thread.");
  }
  return 0;
}

int AccumulatingBufferTarget::stopMonitorThread() {
  FunctionTrace trace(usb1Logger(), &logChannelUtility, "AccumulatingBufferTarget::stopMonitorThread: ", 2,
                      usb1LogEnabled(logChannelUtility, 2));
  stopFlag = true;
  if (!monitorThread) {
    trace.setResult(0);
    return 0;
  }
  stopEvent.set();
  const DWORD bound = 2 * monitorInterval + 1000;
  if (!monitorThread->wait(bound)) {
    usb1Log(logChannelUtility, 1,
            "AccumulatingBufferTarget::stopMonitorThread: waitForTermination(" + std::to_string(bound) +
                ") rc=false, the monitor thread is still flushing.");
    trace.setResult(ERROR_INVALID_FUNCTION);
    return ERROR_INVALID_FUNCTION;
  }
  monitorThread.reset();
  monitorRunnable.reset();
  trace.setResult(0);
  return 0;
}
