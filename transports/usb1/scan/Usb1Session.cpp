/*
 * Passes packets between the core (peer 0) and the chain below (peer 1), and reopens that chain
 * after the scanner was lost. startRecovery() starts a thread that runs doRecoverSession(): it
 * closes the chain, then pauses and rediscovers in turn until an open succeeds or the session is
 * stopped. The flag chainHeld, changed under the lock, says whether there is an open to give back.
 * doClose() stops the recovery first and only then closes the chain, so a recovery that just
 * succeeded is undone too.
 */
#include "transports/usb1/scan/Usb1Session.h"

#include "export/Common/Data.h"
#include "export/Common/Thread.h"
#include "export/Common/Win32Exception.h"
#include "platform/base/base.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Visitor.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"

namespace {

// Runs the session's doRecoverSession() on the recovery thread.
class RecoveryRunnable : public Runnable {
 public:
  explicit RecoveryRunnable(Usb1Session* session) : session(session) {}
  DWORD run() override { return session->doRecoverSession(); }

 private:
  Usb1Session* session;
};


void log(unsigned level, const std::string& text) { usb1Log(logChannelUsb1Transport, level, text); }

}  // namespace

Usb1Session::Usb1Session(const std::string& transportString) : stopEvent(true, false), device(transportString) {}

// The recovery thread works on this object through a raw pointer, so the destructor waits for it
// without limit.
Usb1Session::~Usb1Session() { stopRecovery(true); }

void Usb1Session::doAccept(Data& data) {
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

void Usb1Session::doAccept(Visitor& visitor) {
  if (Usb1Visitor* usb1 = asUsb1Visitor(visitor))
    usb1->doAtUsb1Session(*this, getPeer(0));
  else
    visitor.doAtSession(*this, getPeer(0));
}

void Usb1Session::doWrite(Data& data) {
  auto trace = usb1Trace(2, [] { return "Usb1Session::doWrite(data)"; });
  if (LinkedComponent* lower = getPeer(1))
    lower->doWrite(data);
  else
    data.setErrorCode(ERROR_INTERNAL_ERROR);
  // The method returns nothing; the outcome travels in the data's error code, also when there is
  // no lower peer.
  trace.setResult(data.getErrorCode());
}

DWORD Usb1Session::doOpen() {
  log(8, "Usb1Session::doOpen()");
  LinkedComponent* lower = getPeer(1);
  if (!lower) return ERROR_INTERNAL_ERROR;
  std::lock_guard<std::mutex> guard(lock);
  // Two doOpen() calls in a row open the chain below once, which matches the single close in
  // doClose(). A failed open leaves both flags as they were, so a later call tries again.
  if (!chainHeld) {
    const DWORD rc = lower->open();
    if (rc != 0) return rc;
    chainHeld = true;
  }
  open = true;
  return 0;
}

DWORD Usb1Session::doClose() {
  auto trace = usb1Trace(2, [] { return "Usb1Session::doClose: "; });
  // Running out of time is only logged and the close goes on. The recovery thread tests
  // recoveryWanted again under the lock before it opens, so it cannot reopen the chain afterwards.
  if (!stopRecovery()) trace.log("waitForTermination(" + std::to_string(kRecoveryEndWait) + ") rc=false, the recovery thread is still running.");
  bool held = false;
  {
    // Read and cleared in one locked step, as in doRecoverSession(), so a close and a recovery
    // running at the same time cannot both give back the same open.
    std::lock_guard<std::mutex> guard(lock);
    held = chainHeld;
    chainHeld = false;
  }
  // Only the open the session holds is given back: after a recovery that
  // closed the chain and did not reopen it there is none.
  DWORD rc = 0;
  if (held)
    if (LinkedComponent* lower = getPeer(1)) rc = lower->close();
  trace.setResult(rc);
  return rc;
}

bool Usb1Session::stopRecovery(bool mustEnd) {
  Thread* thread = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock);
    // With open false, a loss reported after this point starts no new recovery. If the recovery is
    // inside lower->open(), the lock makes this call wait until chainHeld shows the result.
    open = false;
    recoveryWanted = false;
    stopEvent.set();
    thread = recoveryThread.get();
  }
  // Waited for without the lock: the recovery takes it.
  if (!thread || thread->wait(kRecoveryEndWait)) return true;
  if (!mustEnd) return false;
  log(1, "Usb1Session::stopRecovery: waiting for the recovery thread to end.");
  thread->wait(INFINITE);
  return true;
}

bool Usb1Session::isRecovering() {
  std::lock_guard<std::mutex> guard(lock);
  return recovering;
}

bool Usb1Session::waitForRecovery(DWORD milliseconds) {
  Thread* thread = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock);
    thread = recoveryThread.get();
  }
  return !thread || thread->wait(milliseconds);
}

bool Usb1Session::holdsChain() {
  std::lock_guard<std::mutex> guard(lock);
  return chainHeld;
}

void Usb1Session::startRecovery() {
  std::lock_guard<std::mutex> guard(lock);
  if (!open) {
    log(8, "Usb1Session::startRecovery: the session is not open, no recovery.");
    return;
  }
  if (recovering) {
    log(8, "Usb1Session::startRecovery: a recovery is already running.");
    return;
  }
  // The finished thread object stays here until the next recovery. Waiting with the lock held
  // works because the thread takes the lock for the last time when it clears recovering.
  if (recoveryThread) {
    // The earlier recovery has done its work and only returns.
    if (!recoveryThread->wait(kRecoveryEndWait)) {
      log(1, "Usb1Session::startRecovery: the earlier recovery thread has not ended, no recovery.");
      return;
    }
    // The thread goes before the runnable it was given a pointer to.
    recoveryThread.reset();
    recoveryRunnable.reset();
  }
  recoveryWanted = true;
  recovering = true;
  // An earlier stop may have left the event set; the first pause would then end at once and the
  // recovery would give up.
  stopEvent.reset();
  try {
    recoveryRunnable = std::make_unique<RecoveryRunnable>(this);
    recoveryThread = std::make_unique<Thread>(recoveryRunnable.get());
    recoveryThread->start();
  } catch (const Win32Exception& exception) {
    // Undoes the whole start, so a later loss report can try again instead of finding a recovery
    // that never ran.
    recoveryThread.reset();
    recoveryRunnable.reset();
    recoveryWanted = false;
    recovering = false;
    log(1, "Usb1Session::startRecovery: exception " + exception.getMessage());
  }
}

// Runs one discovery cycle narrowed to this scanner's Vid, Pid and serial number, then asks the
// cache for the handle the session was created with.
bool Usb1Session::rediscover() {
  std::string parameters;
  setStringProperty(parameters, PropertyKey::Device, "CpdScanner");
  setLongProperty(parameters, PropertyKey::Vid, device.getVid());
  setLongProperty(parameters, PropertyKey::Pid, device.getPid());
  setStringProperty(parameters, PropertyKey::SerialNumber, device.getSerialNumber());
  try {
    if (Usb1DiscovererManager::getInstance()->doDiscover(parameters) != 0) return false;
    // The cache answers the null record while it knows no device under the
    // handle.
    const UsbDevice found = UsbDevices::getInstance()->get(device.getHandle());
    // The test against 0 matters when the session's own handle is 0: the null record would
    // otherwise count as a match.
    return found.getHandle() != 0 && found.getHandle() == device.getHandle();
  } catch (...) {
    // A failed cycle is a scanner not found this time.
    return false;
  }
}

DWORD Usb1Session::doRecoverSession() {
  auto trace = usb1Trace(2, [] { return "Usb1Session::doRecoverSession()"; });
  LinkedComponent* lower = getPeer(1);
  DWORD result = 0;
  bool held = false;
  {
    std::lock_guard<std::mutex> guard(lock);
    held = chainHeld;
    chainHeld = false;
  }
  // Closing the chain stops the adapter's reader, which may still be on its
  // way up from reporting the loss: no lock is held here.
  if (held && lower) result = lower->close();
  while (recoveryWanted && lower) {
    // The pause comes before the first search too: with the default of 2000 ms, the first
    // rediscovery starts two seconds after the close. A set stop event ends the pause early and
    // leaves the loop.
    if (stopEvent.wait(recoveryPause) || !recoveryWanted) break;
    if (!rediscover()) continue;
    std::lock_guard<std::mutex> guard(lock);
    // A close that came meanwhile wins: nothing is opened after it.
    if (!recoveryWanted) break;
    // Opened with the lock held, so a concurrent close sees either no open or a finished one with
    // chainHeld set. A failed open leads to another pause and search.
    result = lower->open();
    if (result == 0) {
      chainHeld = true;
      log(8, "Usb1Session::session recovered");
      break;
    }
  }
  {
    std::lock_guard<std::mutex> guard(lock);
    // From here on startRecovery() accepts a new loss, even though this thread still has to
    // return.
    recovering = false;
  }
  trace.setResult(result);
  return result;
}
