#include "transports/dov3/session/Dov3PrintSession.h"

#include "export/Common/Data.h"
#include "transports/dov3/channel/Dov3InterruptOpenVisitor.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/session/Dov3NpaProtocol.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

const unsigned char Dov3PrintSession::kPowerOnResetAlert[8] = {0xA5, 0x00, 0x05, 0x40, 0xFF, 0x01, 0x00, 0x00};
const unsigned char Dov3PrintSession::kEndOfJobMarker[8] = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

namespace {

std::string hex(const unsigned char* bytes, int size) {
  std::string text;
  char two[4];
  for (int i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02X", bytes[i]);
    text += two;
  }
  return text;
}

}  // namespace

Dov3PrintSession::Dov3PrintSession() = default;

Dov3PrintSession::~Dov3PrintSession() {
  {
    std::lock_guard<std::mutex> hold(stateLock);
    closing = true;
  }
  stateChanged.notify_all();
  if (recoveryThread.joinable()) recoveryThread.join();
}

void Dov3PrintSession::shutdown() {
  doClose();
  // Interrupted by the close, a recovery still running ends promptly; the
  // layers it reopens go only after it.
  if (recoveryThread.joinable() && recoveryThread.get_id() != std::this_thread::get_id()) recoveryThread.join();
}

DWORD Dov3PrintSession::doOpen() {
  auto trace = dov3Trace(2, [] { return "Dov3PrintSession::doOpen()"; });
  // A recovery that a close left behind was interrupted and ends at once.
  if (recoveryThread.joinable() && recoveryThread.get_id() != std::this_thread::get_id()) recoveryThread.join();
  interruptLower(false);
  LinkedComponent* lower = getPeer(1);
  const DWORD result = lower ? lower->open() : ERROR_GEN_FAILURE;
  {
    std::lock_guard<std::mutex> hold(stateLock);
    closing = false;
    lossPending = false;
    lowerOpen = result == 0;
    // A fresh open starts a new job: an earlier loss is no longer its.
    lossToReport = 0;
    if (result == 0) {
      ++generation;
      channelOpenedLocked();
    }
    link = result == 0 ? Link::Up : Link::Closed;
  }
  stateChanged.notify_all();
  tellJobEnding(false);
  trace.setResult(result);
  return result;
}

DWORD Dov3PrintSession::doClose() {
  auto trace = dov3Trace(2, [] { return "Dov3PrintSession::doClose()"; });
  {
    std::lock_guard<std::mutex> hold(stateLock);
    closing = true;
  }
  stateChanged.notify_all();
  // The recovery ends at its next look at the flag: at once while it waits
  // between attempts; the attempt in flight (a connect that could take its
  // full time, the wait for the device's acknowledgement) is interrupted.
  // The close waits for it within its bound; a recovery still running
  // then is joined at the next open, and has left the channel closed.
  // (A close that the recovery's own alert led to does not wait for it.)
  interruptLower(true);
  if (recoveryThread.get_id() != std::this_thread::get_id()) {
    bool ended = false;
    {
      std::unique_lock<std::mutex> hold(stateLock);
      ended = stateChanged.wait_for(hold, std::chrono::milliseconds(recoveryWaitLimit),
                                    [this] { return !recoveryRunning; });
    }
    if (ended && recoveryThread.joinable()) recoveryThread.join();
    if (!ended) dov3Log(1, "Dov3PrintSession::doClose() the channel's recovery did not end in time");
  }
  bool wasOpen = false;
  {
    std::lock_guard<std::mutex> hold(stateLock);
    wasOpen = lowerOpen;
    lowerOpen = false;
    link = Link::Closed;
  }
  stateChanged.notify_all();
  LinkedComponent* lower = getPeer(1);
  const DWORD result = wasOpen && lower ? lower->close() : 0;
  tellJobEnding(false);
  trace.setResult(result);
  return result;
}

void Dov3PrintSession::interruptLower(bool on) {
  LinkedComponent* lower = getPeer(1);
  if (!lower) return;
  Dov3InterruptOpenVisitor visitor(on);
  visitor.setTarget(this);
  lower->doAccept(visitor);
}

void Dov3PrintSession::tellJobEnding(bool ending) {
  if (auto* npa = dynamic_cast<Dov3NpaProtocol*>(getPeer(1))) npa->setJobEnding(ending);
}

void Dov3PrintSession::tellJobChannelLost() {
  if (auto* npa = dynamic_cast<Dov3NpaProtocol*>(getPeer(1))) npa->noteJobChannelLost();
}

void Dov3PrintSession::doAccept(Data& data) {
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

void Dov3PrintSession::doWrite(Data& data) {
  std::lock_guard<std::mutex> writing(writeLock);
  data.setTransferred(0);
  unsigned connection = 0;
  {
    std::unique_lock<std::mutex> hold(stateLock);
    // Once a failure told the writer of this loss, the job's later writes
    // fail at once instead of each waiting for the channel.
    stateChanged.wait_for(hold, std::chrono::milliseconds(writeHoldLimit), [this] {
      return link != Link::Down || closing || lossToReport != 0 || failureReported == generation;
    });
    if (lossToReport != 0 && !closing) {
      if (dov3LogEnabled(8)) dov3Log(8, "Dov3PrintSession::doWrite() job data lost with the channel, nothing sent");
      failureReported = lossToReport;
      lossToReport = 0;
      data.setErrorCode(ERROR_DEVICE_NOT_CONNECTED);
      return;
    }
    if (link != Link::Up || closing) {
      if (dov3LogEnabled(8)) dov3Log(8, "Dov3PrintSession::doWrite() channel down, nothing sent");
      if (link == Link::Down) failureReported = generation;
      data.setErrorCode(ERROR_DEVICE_NOT_CONNECTED);
      return;
    }
    connection = generation;
  }
  LinkedComponent* lower = getPeer(1);
  if (!lower) {
    data.setErrorCode(ERROR_DEVICE_NOT_CONNECTED);
    return;
  }
  // The layers below take from the front what went out; a short send is
  // followed by another for the rest until all went, one fails, or the
  // connection it began on is gone.
  int sent = 0;
  for (;;) {
    std::lock_guard<std::mutex> channel(channelLock);
    {
      std::lock_guard<std::mutex> hold(stateLock);
      if (generation != connection || link != Link::Up || closing) {
        data.setErrorCode(ERROR_DEVICE_NOT_CONNECTED);
        break;
      }
    }
    const int before = data.size();
    unsigned char last[sizeof kEndOfJobMarker];
    const int lastSize = std::min<int>(before, sizeof last);
    std::copy(data.getBuffer() + before - lastSize, data.getBuffer() + before, last);
    data.setErrorCode(0);
    lower->doWrite(data);
    const int went = before - data.size();
    sent += std::max(0, went);
    bool told = false, ending = false, lostMeanwhile = false;
    {
      std::lock_guard<std::mutex> hold(stateLock);
      if (went > 0 && generation == connection) {
        noteSentLocked(last, lastSize, went == before);
        // Lost while this pass went: its data may be gone with the rest.
        if (link == Link::Down) noteLossLocked();
        told = true;
        ending = !jobDataOnChannel;
        lostMeanwhile = link == Link::Down;
      }
    }
    // The job's data ended with its marker: until the job is over, a loss
    // fails its requests below (the true-end polling); more data: a new job.
    if (told) tellJobEnding(ending);
    if (ending && lostMeanwhile) tellJobChannelLost();
    // A send fails only on a broken channel, whatever number the socket gave.
    if (data.getErrorCode() != 0) {
      data.setErrorCode(ERROR_DEVICE_NOT_CONNECTED);
      break;
    }
    if (data.size() == 0) break;
    if (went <= 0) {
      data.setErrorCode(ERROR_DEVICE_NOT_CONNECTED);
      break;
    }
  }
  if (data.getErrorCode() != 0) {
    // This failure tells the writer of the channel's loss.
    std::lock_guard<std::mutex> hold(stateLock);
    failureReported = connection;
    if (lossToReport == connection) lossToReport = 0;
  }
  data.setTransferred(sent);
}

void Dov3PrintSession::channelOpenedLocked() {
  sentTail.clear();
  jobDataOnChannel = false;
}

void Dov3PrintSession::noteLossLocked() {
  if (jobDataOnChannel && failureReported != generation) lossToReport = generation;
}

void Dov3PrintSession::noteSentLocked(const unsigned char* last, int lastSize, bool all) {
  if (!all) {
    // The write's end did not go: the job goes on.
    sentTail.clear();
    jobDataOnChannel = true;
    return;
  }
  sentTail.insert(sentTail.end(), last, last + lastSize);
  if (sentTail.size() > sizeof kEndOfJobMarker)
    sentTail.erase(sentTail.begin(), sentTail.end() - static_cast<std::ptrdiff_t>(sizeof kEndOfJobMarker));
  jobDataOnChannel = !(sentTail.size() == sizeof kEndOfJobMarker &&
                       std::equal(sentTail.begin(), sentTail.end(), std::begin(kEndOfJobMarker)));
}

void Dov3PrintSession::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3PrintSession(*this, getPeer(0));
  else visitor.doAtSession(*this, getPeer(0));
}

void Dov3PrintSession::joinFinishedRecovery() {
  bool finished = false;
  {
    std::lock_guard<std::mutex> hold(stateLock);
    finished = !recoveryRunning;
  }
  // A thread that cleared its flag does nothing more: joining is at once.
  if (finished && recoveryThread.joinable() && recoveryThread.get_id() != std::this_thread::get_id())
    recoveryThread.join();
}

DWORD Dov3PrintSession::onConnectionLost() {
  auto trace = dov3Trace(2, [] { return "Dov3PrintSession::onConnectionLost()"; });
  joinFinishedRecovery();
  DWORD result = 0;
  {
    std::lock_guard<std::mutex> hold(stateLock);
    if (closing) {
      // Closing: nothing to recover.
    } else if (recoveryRunning) {
      // Also a loss of the channel the recovery has just opened: it starts
      // over once more.
      lossPending = true;
      link = Link::Down;
      noteLossLocked();
    } else if (!lowerOpen) {
      // Closed: nothing to recover.
    } else {
      link = Link::Down;
      noteLossLocked();
      recoveryRunning = true;
      try {
        recoveryThread = std::thread([this] { doRecoverSession(); });
      } catch (const std::system_error&) {
        recoveryRunning = false;
        result = ERROR_NOT_ENOUGH_MEMORY;
      }
    }
  }
  stateChanged.notify_all();
  // The NPA layer heard of the loss first, maybe before this session told
  // it that a job was ending.
  tellJobChannelLost();
  trace.setResult(result);
  return result;
}

void Dov3PrintSession::doRecoverSession() {
  auto trace = dov3Trace(2, [] { return "Dov3PrintSession::doRecoverSession()"; });
  LinkedComponent* lower = getPeer(1);
  DWORD result = 0;
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(stateLock);
      lossPending = false;
      lowerOpen = false;
    }
    // Closes the broken channel (protocol and adapter).
    if (lower) result = lower->close();
    DWORD wait = firstRetryWait;
    bool opened = false;
    for (;;) {
      {
        std::lock_guard<std::mutex> hold(stateLock);
        if (closing) break;
        ++reopenAttempts;
      }
      stateChanged.notify_all();
      {
        std::lock_guard<std::mutex> channel(channelLock);
        result = lower ? lower->open() : ERROR_GEN_FAILURE;
        if (result == 0) {
          std::lock_guard<std::mutex> hold(stateLock);
          ++generation;
          channelOpenedLocked();
        }
      }
      if (result == 0) {
        opened = true;
        break;
      }
      std::unique_lock<std::mutex> hold(stateLock);
      if (stateChanged.wait_for(hold, std::chrono::milliseconds(wait), [this] { return closing; })) break;
      wait = std::min(maxRetryWait, wait * 2);
    }
    if (!opened) break;
    bool closeCame = false;
    {
      std::lock_guard<std::mutex> hold(stateLock);
      closeCame = closing;
      if (!closeCame) {
        lowerOpen = true;
        link = lossPending ? Link::Down : Link::Up;
      }
    }
    if (closeCame) {
      // The close won while this attempt was opening: the channel does not
      // stay open behind it.
      lower->close();
      break;
    }
    stateChanged.notify_all();
    Data alert(kPowerOnResetAlert, sizeof kPowerOnResetAlert);
    if (dov3LogEnabled(8))
      dov3Log(8, "Dov3PrintSession::doRecoverSession() sending POR alert=" + hex(alert.getBuffer(), alert.size()));
    if (LinkedComponent* upper = getPeer(0)) upper->doAccept(alert);
    std::lock_guard<std::mutex> hold(stateLock);
    if (!lossPending || closing) break;
  }
  {
    std::lock_guard<std::mutex> hold(stateLock);
    recoveryRunning = false;
    if (link == Link::Down && !lowerOpen) link = Link::Closed;
  }
  stateChanged.notify_all();
  trace.setResult(result);
}

bool Dov3PrintSession::isRecovering() {
  std::lock_guard<std::mutex> hold(stateLock);
  return recoveryRunning;
}

int Dov3PrintSession::getReopenAttempts() {
  std::lock_guard<std::mutex> hold(stateLock);
  return reopenAttempts;
}

bool Dov3PrintSession::waitUntilUp(DWORD milliseconds) {
  std::unique_lock<std::mutex> hold(stateLock);
  return stateChanged.wait_for(hold, std::chrono::milliseconds(milliseconds),
                               [this] { return link == Link::Up && !recoveryRunning; });
}

bool Dov3PrintSession::waitUntilRecovering(DWORD milliseconds) {
  std::unique_lock<std::mutex> hold(stateLock);
  return stateChanged.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] { return recoveryRunning; });
}

bool Dov3PrintSession::waitForReopenAttempts(int count, DWORD milliseconds) {
  std::unique_lock<std::mutex> hold(stateLock);
  return stateChanged.wait_for(hold, std::chrono::milliseconds(milliseconds),
                               [this, count] { return reopenAttempts >= count; });
}
