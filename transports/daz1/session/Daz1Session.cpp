#include "transports/daz1/session/Daz1Session.h"

#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/core/Daz1Visitor.h"
#include "transports/daz1/protocol/Daz1Protocol.h"

#include <algorithm>
#include <chrono>

Daz1Session::Daz1Session() = default;

// The layers below may be gone already (stacks are unmade from the
// bottom); whoever unmakes the stack calls shutdown first.
Daz1Session::~Daz1Session() {
  {
    std::lock_guard<std::mutex> hold(sessionLock);
    closed = true;
    recovering = false;
  }
  stopEvent.set();
  joinRecovery();
}

void Daz1Session::shutdown() {
  {
    std::lock_guard<std::mutex> hold(sessionLock);
    closed = true;
    recovering = false;
  }
  stopEvent.set();
  if (protocol) protocol->interrupt();
  joinRecovery();
}

DWORD Daz1Session::doOpen() {
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1Session::doOpen()");
  if (protocol) protocol->resume();
  {
    std::lock_guard<std::mutex> hold(sessionLock);
    closed = false;
  }
  LinkedComponent* lower = getPeer(1);
  const DWORD result = lower ? lower->open() : ERROR_GEN_FAILURE;
  std::lock_guard<std::mutex> hold(sessionLock);
  lowerOpen = result == 0;
  return result;
}

DWORD Daz1Session::doClose() {
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1Session::doClose()");
  {
    std::lock_guard<std::mutex> hold(sessionLock);
    closed = true;
    recovering = false;
  }
  // The close wins: an open of the recovery ends now, its pause too.
  stopEvent.set();
  if (protocol) protocol->interrupt();
  joinRecovery();
  bool wasOpen = false;
  {
    std::lock_guard<std::mutex> hold(sessionLock);
    wasOpen = lowerOpen;
    lowerOpen = false;
  }
  LinkedComponent* lower = getPeer(1);
  return wasOpen && lower ? lower->close() : 0;
}

void Daz1Session::joinRecovery() {
  platform::RestartableWorker ending;
  {
    std::lock_guard<std::mutex> hold(sessionLock);
    // A close reached on the recovery thread itself (through the recovery
    // packet it sent up) cannot wait for itself: that thread sees the close
    // and ends as soon as the call returns.
    if (recoveryThread.onWorkerThread()) return;
    ending = std::move(recoveryThread);
  }
  ending.finish();
}

void Daz1Session::doWrite(Data& data) {
  auto trace = daz1Trace(2, [] { return "Daz1Session::doWrite(data)"; });
  if (LinkedComponent* lower = getPeer(1)) lower->doWrite(data);
  else data.setErrorCode(ERROR_GEN_FAILURE);
  trace.setResult(data.getErrorCode());
}

void Daz1Session::doAccept(Data& data) {
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

void Daz1Session::doAccept(Visitor& visitor) {
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1Session(*this, getPeer(0));
  else visitor.doAtSession(*this, getPeer(0));
}

bool Daz1Session::isRecovering() {
  std::lock_guard<std::mutex> hold(sessionLock);
  return recoveryRunning;
}

void Daz1Session::startRecovery() {
  platform::RestartableWorker finished;
  {
    std::lock_guard<std::mutex> hold(sessionLock);
    if (closed) return;
    recovering = true;
    if (recoveryRunning) {
      recoverAgain = true;
      return;
    }
    recoveryRunning = true;
    stopEvent.reset();
    // The thread of an earlier recovery has ended its work (it cleared
    // recoveryRunning last); it is finished, outside the lock, before the
    // new one starts.
    finished = std::move(recoveryThread);
  }
  finished.finish();
  std::lock_guard<std::mutex> hold(sessionLock);
  try {
    recoveryThread.start([this] { recoveryLoop(); });
  } catch (const std::exception&) {
    recoveryRunning = false;
    daz1Log(1, "Daz1Session::startRecovery() exception=" + std::to_string(ERROR_NOT_ENOUGH_MEMORY));
  }
}

void Daz1Session::recoveryLoop() {
  for (;;) {
    doSessionRecovery();
    std::lock_guard<std::mutex> hold(sessionLock);
    if (!recoverAgain || closed) {
      recoveryRunning = false;
      return;
    }
    recoverAgain = false;
  }
}

DWORD Daz1Session::doSessionRecovery() {
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1Session::doSessionRecovery()");
  LinkedComponent* lower = getPeer(1);
  if (!lower) return ERROR_GEN_FAILURE;
  {
    std::lock_guard<std::mutex> hold(sessionLock);
    if (!lowerOpen) return ERROR_GEN_FAILURE;
    lowerOpen = false;
  }
  lower->close();
  DWORD result = ERROR_WRITE_FAULT;
  DWORD pause = firstBackOff;
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(sessionLock);
      if (!recovering) return result;
    }
    const auto started = std::chrono::steady_clock::now();
    result = lower->open();
    if (result == 0) break;
    // A device that refuses at once (held by another host, no route) is not
    // asked again without a pause. An open that waited out its answer time
    // (a silent device) has paused already: the next goes at once, so that
    // a device that comes back is found within one open's wait.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    if (took.count() < pause) {
      stopEvent.wait(pause - static_cast<DWORD>(took.count()));
      pause = std::min(pause * 2, largestBackOff);
    }
  }
  {
    std::lock_guard<std::mutex> hold(sessionLock);
    lowerOpen = true;
    // A close that came meanwhile closes what this open opened.
    if (!recovering) return result;
  }
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1Session::session recovered");
  Data packet(kRecoveryPacket, static_cast<int>(sizeof kRecoveryPacket));
  doAccept(packet);
  return result;
}

DWORD Daz1ConfigurationSession::doOpen() {
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1ConfigurationSession::doOpen() return YVQ_ERROR_BUSY");
  return ERROR_BUSY;
}

DWORD Daz1ConfigurationSession::doClose() {
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1ConfigurationSession::doClose() return YVQ_ERROR_BUSY");
  return ERROR_BUSY;
}

void Daz1ConfigurationSession::doWrite(Data& data) { data.setErrorCode(ERROR_INVALID_FUNCTION); }

void Daz1ConfigurationSession::doAccept(Data&) {}

void Daz1ConfigurationSession::doAccept(Visitor& visitor) {
  if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1ConfigurationSession(*this, getPeer(0));
  else visitor.doAtSession(*this, getPeer(0));
}
