/*
 * Runs one request through the transport's visitor on a thread and picks the matching reply out of
 * the packets the device gives its observers. startRun launches runMethod, which attaches the
 * task, runs the visitor and turns the outcome into an exit code; doUpdate, called meanwhile on
 * another thread, stores the reply. The two share the fields under the lock. That lock is not held
 * across attachTo or detachFrom: detaching waits for a running doUpdate, which needs the same lock
 * to finish.
 */
#include "service/bpd/ObjectStoreBidiTask.h"

#include "export/Common/Data.h"
#include "export/Common/Exception.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Thread.h"
#include "objectstore/ObjectStoreCommand.h"
#include "platform/base/base.h"
#include "protocols/TransportNames.h"
#include "service/model/frame/Device.h"
#include "service/model/settings/ServiceLog.h"

#include <exception>

ObjectStoreBidiTask::ObjectStoreBidiTask(Device* device, LinkedComponent* connection, int requestId,
                                         const std::string& request, std::string* reply)
    : device(device),
      requestId(requestId),
      request(request),
      reply(reply),
      connection(connection),
      runnable(this, &ObjectStoreBidiTask::runMethod) {}

ObjectStoreBidiTask::~ObjectStoreBidiTask() { shutdownThread(); }

void ObjectStoreBidiTask::startRun(bool waitForEnd) {
  // The old run must be over before the flags are reset, or it would lose its stop mark and could
  // still write into the reply.
  shutdownThread();
  {
    std::lock_guard<std::mutex> guard(lock);
    stopRequested = false;
  }
  // Set before the launch because the run clears it itself; set afterwards, it could overwrite a
  // quick run's false and make a finished task look busy.
  running.store(true);
  thread = std::make_unique<Thread>(&runnable);
  try {
    if (waitForEnd) thread->startAndWait();
    else thread->launch();
  } catch (...) {
    running.store(false);
    if (!waitForEnd) thread.reset();
    throw;
  }
}

DWORD ObjectStoreBidiTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelBidi, "ObjectStoreBidiTask::doExecute()", 2, true);
  startRun(true);
  DWORD code = 0;
  if (!thread->getExitCode(code)) code = 0;
  trace.setResult(code);
  return code;
}

DWORD ObjectStoreBidiTask::doExecuteBackground() {
  FunctionTrace trace(serviceLogger(), &logChannelBidi, "ObjectStoreBidiTask::doExecuteBackground()", 2, true);
  startRun(false);
  trace.setResult(0);
  return 0;
}

void ObjectStoreBidiTask::abandon() {
  {
    std::lock_guard<std::mutex> guard(lock);
    // Marked before detaching, so that a packet already inside doUpdate finds the flag and leaves
    // the reply alone.
    stopRequested = true;
  }
  // Waits for an answer being delivered right now on another thread; after
  // it the reader thread no longer reaches this task.
  detachFrom(device);
}

DWORD ObjectStoreBidiTask::shutdownThread() {
  FunctionTrace trace(serviceLogger(), &logChannelBidi, "ObjectStoreBidiTask::shutdownThread()", 2, true);
  if (thread) {
    if (running.load()) {
      serviceLog(logChannelBidi, 8, [&] { return "Need to stop thread"; });
      abandon();
    }
    // Waits for the run to leave the transport's visit.
    thread.reset();
  }
  running.store(false);
  trace.setResult(0);
  return 0;
}

bool ObjectStoreBidiTask::isFinished() { return !thread || !running.load() || thread->wait(0); }

bool ObjectStoreBidiTask::waitUntilFinished(DWORD milliseconds) { return !thread || thread->wait(milliseconds); }

bool ObjectStoreBidiTask::isErrorReply() {
  std::lock_guard<std::mutex> guard(lock);
  return errorReply;
}

DWORD ObjectStoreBidiTask::runMethod() {
  // Clears running on every way out of the run, the early returns and a throwing visitor alike.
  struct Finish {
    std::atomic<bool>& running;
    ~Finish() { running.store(false); }
  } finish{running};
  {
    std::lock_guard<std::mutex> guard(lock);
    if (stopRequested) return ERROR_OPERATION_ABORTED;  // stopped before it sent anything
    // Emptied at the start, so that a run without an answer leaves an empty reply and not the text
    // of an earlier one.
    reply->clear();
    errorReply = false;
    answered = false;
  }
  // Attached before the request goes out; a quick answer would otherwise pass unseen.
  attachTo(device);
  bool stopped = false;
  {
    std::lock_guard<std::mutex> guard(lock);
    stopped = stopRequested;
  }
  if (stopped) {
    // A stop that came before the attachment detached nothing.
    detachFrom(device);
    return ERROR_OPERATION_ABORTED;
  }
  Data data(request);
  serviceLog(logChannelBidi, 8, [&] {
    return "ObjectStoreBidiTask::runMethod: RequestId(" + std::to_string(requestId) + ") sent: " + request;
  });
  DWORD visitResult = 1;
  try {
    visitResult = runVisitor(device, connection, VisitorName::objectStoreData, &data);
  } catch (...) {
    detachFrom(device);
    throw;
  }
  // Detaching waits for an answer being delivered right now: after it the
  // reader thread no longer touches the reply.
  detachFrom(device);
  bool exception = false;
  {
    std::lock_guard<std::mutex> guard(lock);
    exception = errorReply;
  }
  // The exception answer is checked first and gives 87 whatever the visitor returned. Next comes
  // the visitor's own error, and last the error code left in data, which covers a request that was
  // sent but not answered.
  if (exception) return ERROR_INVALID_PARAMETER;
  if (visitResult != 0) {
    serviceLog(logChannelBidi, 8,
               "ObjectStoreBidiTask::runMethod: RequestId(" + std::to_string(requestId) + ") could not send request");
    return visitResult;
  }
  if (data.getErrorCode() != 0) {
    serviceLog(logChannelBidi, 8,
               "ObjectStoreBidiTask::runMethod: RequestId(" + std::to_string(requestId) + ") received no response");
    return data.getErrorCode();
  }
  return 0;
}

void ObjectStoreBidiTask::doUpdate(Data& packet) {
  if (packet.size() == 0) return;
  bool isException = false;
  try {
    ObjectStoreCommand command(requestId);
    if (!command.isReply(packet, isException)) return;
  } catch (const std::exception&) {
    // An answer that cannot be read is no answer.
    return;
  }
  const std::string text(reinterpret_cast<const char*>(packet.getBuffer()), static_cast<std::size_t>(packet.size()));
  {
    std::lock_guard<std::mutex> guard(lock);
    // The first match wins: with answered set, a second packet with the same id changes nothing,
    // even if it was on its way before the detach.
    if (stopRequested || answered) return;
    *reply = text;
    errorReply = isException;
    answered = true;
  }
  // Later packets are no longer looked at.
  detachFrom(device);
  if (serviceLogEnabled(logChannelBidi, 8)) {
    const std::string handle = std::to_string(device->getHandle());
    // Logs the local copy, since the caller's reply is touched only under the lock.
    serviceLog(logChannelBidi, 8, "Device(" + handle + ") command correlation:\n " + text);
    if (isException) serviceLog(logChannelBidi, 8, "Device(" + handle + ") error returned");
  }
}
