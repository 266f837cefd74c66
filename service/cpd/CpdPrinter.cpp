/*
 * Hands the open, job and exchange calls to the current state object under stateLock, and keeps
 * what outlasts a state: the writer, the status cache and the two client tasks. doStartJob chooses
 * the route of the job's data and doPrint follows it, either straight to the state or into the
 * writer, whose thread comes back through writePrintData. doEndJob empties that route before the
 * state ends the job. A cache request is served by the device where possible and by the stored
 * copy otherwise. Registrations and notifications go to tasks that are built on first need.
 */
#include "service/cpd/CpdPrinter.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"
#include "protocols/CpdPrinterCache.h"
#include "protocols/NpaCommands.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdPrinterAlertTask.h"
#include "service/cpd/CpdPrinterClosed.h"
#include "service/cpd/CpdPrinterOpen.h"
#include "service/cpd/CpdPrinterState.h"
#include "service/model/events/Notification.h"
#include "service/model/events/NotificationIds.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/settings/ServiceSettings.h"
#include "service/model/tasks/NotificationTask.h"
#include "service/print/CacheTask.h"

namespace {

// The NPA header in front of a cache block's payload.
constexpr int kNpaHeaderSize = 8;

}  // namespace

// The initializer sets the state, so getState has an object to return from the start. The state's
// entry is run directly, without setState and its lock.
CpdPrinter::CpdPrinter() : state(&CpdPrinterClosed::instance()) {
  writer.setPrinter(this);
  CpdPrinterClosed::instance().doEnterState(*this);
}

CpdPrinter::~CpdPrinter() {
  // The writer thread calls back into this printer: it ends first.
  writer.shutdown();
  // Resetting both tasks in the body ends them while the printer's locks and cache still exist;
  // the alert task was built on a reference to this printer.
  alertTask.reset();
  notificationTask.reset();
}

void CpdPrinter::doAccept(Data& data) { notify(data); }

void CpdPrinter::doWrite(Data& data) {
  if (LinkedComponent* peer = getPeer(0)) peer->doWrite(data);
}

// The new state is stored before its entry runs, so code called from doEnterState already sees it
// through getState. A state that switches inside a call such as doOpen arrives with stateLock held
// by its own thread, so that lock must allow re-entry.
void CpdPrinter::setState(CpdPrinterState& next) {
  CriticalSectionLock guard(stateLock);
  state.store(&next);
  next.doEnterState(*this);
}

DWORD CpdPrinter::doOpen() {
  CriticalSectionLock guard(stateLock);
  return getState().doOpen(*this);
}

DWORD CpdPrinter::doClose() {
  CriticalSectionLock guard(stateLock);
  return getState().doClose(*this);
}

DWORD CpdPrinter::doStartJob(const PrintJobInfo& job) {
  // Read anew for each job, so a changed setting takes effect at the next start. Without the
  // setting the writer is used; 0 turns it off.
  useWriter.store(service_settings::readLong("CpdPrinterMwo", 1) != 0);
  CriticalSectionLock guard(stateLock);
  // Cleared before the state starts the job: otherwise the last bytes of the previous job could
  // join the first of this one and pass for an end-of-job marker.
  sentTail.clear();
  jobChannelLost = false;
  const DWORD result = getState().doStartJob(*this, job);
  // Without a job, data goes to the state, which refuses it.
  if (result != 0) useWriter.store(false);
  return result;
}

DWORD CpdPrinter::doPrint(Data& data) {
  if (useWriter.load()) return writer.print(data);
  CriticalSectionLock guard(stateLock);
  return getState().doPrint(*this, data);
}

// Takes stateLock on the writer's thread. Whoever waits for the writer must therefore not hold
// that lock, or the two would wait for each other.
DWORD CpdPrinter::writePrintData(Data& data) {
  CriticalSectionLock guard(stateLock);
  return getState().doPrint(*this, data);
}

DWORD CpdPrinter::doEndJob() {
  // Stopped before stateLock is taken, since the writer needs that lock to get its remaining data
  // out.
  const DWORD written = useWriter.load() ? writer.stop() : 0;
  DWORD result = 0;
  {
    CriticalSectionLock guard(stateLock);
    result = getState().doEndJob(*this);
    // The route is closed only when the printer is back in the open state. In another state the
    // flag stays, and a later doEndJob stops the writer again.
    if (&getState() == &CpdPrinterOpen::instance()) useWriter.store(false);
  }
  // Data that never reached the printer fails the job, whatever its end
  // command answered: the lost data is the first cause.
  if (written != 0) {
    serviceLog(logChannelServer, 1,
               "CpdPrinter::doEndJob() handle=" + std::to_string(getHandle()) +
                   " queued print data did not reach the printer, rc=" + std::to_string(written));
    return written;
  }
  return result;
}

DWORD CpdPrinter::doCancelPrint() {
  CriticalSectionLock guard(stateLock);
  return getState().doCancelPrint(*this);
}

DWORD CpdPrinter::doExchangeNpa(Data& request, Data& reply) {
  CriticalSectionLock guard(stateLock);
  const DWORD result = getState().doExchangeNpa(*this, request, reply);
  CacheRequestCommand cacheRequest;
  const Data& cacheBytes = cacheRequest.getPacket();
  // Only a byte-for-byte match counts as a cache request; other packets are neither answered from
  // the cache nor stored in it.
  const bool isCacheRequest = request.size() == cacheBytes.size() && request == cacheBytes;
  if (result == 1) {
    // The state refuses exchanges (printing, closed): a cache request is
    // answered from the stored cache when the reply buffer can hold it.
    if (!isCacheRequest) return 1;
    const Data cache = readCache();
    reply.putBytes(cache.getBuffer(), cache.size());
    return 0;
  }
  // Only a successful answer replaces the stored cache, so a failed exchange leaves the last good
  // one in place.
  if (result == 0 && isCacheRequest) storeCache(reply);
  return result;
}

DWORD CpdPrinter::doGetCache(Data& cache) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinter::doGetCache() handle=" + std::to_string(getHandle()), 2, true);
  DWORD result = 1;
  {
    LinkedComponent* connection = doGetConnection(ConnectionName::cache);
    {
      // The inner block ends the task before the connection it uses is released.
      CacheTask task(this, connection, &cache);
      result = task.doExecute();
    }
    releaseConnection(connection);
  }
  // Only 1 leads on to the exchange below; 0 and every other code are final.
  if (result != 1) {
    trace.setResult(result);
    return result;
  }
  if (trace.isEnabled()) trace.log(" sending NPA to get cache");
  {
    // Held from open to close, so no other thread's job or exchange can slip in between.
    CriticalSectionLock guard(stateLock);
    CpdPrinterState& current = getState();
    current.doOpen(*this);
    CacheRequestCommand request;
    // The state may change on open (a closed printer opens): ask it again.
    result = getState().doExchangeNpa(*this, request.getPacket(), cache);
    if (result == 0) storeCache(cache);
    // Reading back what is stored covers both outcomes: after a good exchange it is the fresh
    // block, after a failed one the older copy, which turns the error into 0. The error survives
    // only when nothing was ever stored.
    const Data stored = readCache();
    if (stored.size() != 0) {
      cache = stored;
      result = 0;
    }
    getState().doClose(*this);
  }
  // A block that starts with 0xA5 still has its header: of 108 bytes the caller gets the last 100.
  // Other data is passed on unchanged.
  if (cache.size() > 0 && cache.getBuffer()[0] == 0xA5) cache.consume(kNpaHeaderSize, false);
  trace.setResult(result);
  return result;
}

DWORD CpdPrinter::doRegisterForAlerts(const AlertClient& client) {
  CpdPrinterAlertTask* task = getAlertTask();
  if (!task) {
    serviceLog(logChannelServer, 1, "CpdPrinter::doRegisterForAlerts() cannot get PrinterAlertTask");
    return ERROR_INTERNAL_ERROR;
  }
  return task->registerClient(client);
}

// getAlertTask builds the task if there is none, so even an unregistration that comes first
// creates it.
DWORD CpdPrinter::doUnregisterForAlerts(DWORD clientId) {
  CpdPrinterAlertTask* task = getAlertTask();
  if (!task) {
    serviceLog(logChannelServer, 1, "CpdPrinter::doUnregisterForAlerts() cannot get PrinterAlertTask");
    return ERROR_INTERNAL_ERROR;
  }
  return task->unregisterClient(clientId);
}

DWORD CpdPrinter::doRegisterForNotifications(const NotificationClient& client) {
  NotificationTask* task = getNotificationTask();
  if (!task) {
    serviceLog(logChannelServer, 1, "CpdPrinter::doRegisterForNotifications() cannot get NotificationTask");
    return ERROR_INTERNAL_ERROR;
  }
  return task->registerClient(client);
}

DWORD CpdPrinter::doUnregisterForNotifications(DWORD clientId) {
  NotificationTask* task = getNotificationTask();
  if (!task) {
    serviceLog(logChannelServer, 1, "CpdPrinter::doUnregisterForNotifications() cannot get NotificationTask");
    return ERROR_INTERNAL_ERROR;
  }
  return task->unregisterClient(clientId);
}

DWORD CpdPrinter::doGetCurrentState(LONG& code) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CpdPrinter::doGetCurrentState() handle=" + std::to_string(getHandle()), 2, true);
  // A single atomic read, which does not wait behind a long write under stateLock; the state may
  // have moved on by the time the caller looks.
  code = static_cast<LONG>(getState().getStateCode());
  if (trace.isEnabled()) trace.setResult("ERROR_SUCCESS, state=" + std::to_string(code));
  return 0;
}

void CpdPrinter::doDeliverNotification(Notification& notification) {
  // When the task cannot be made, the notification is dropped.
  if (NotificationTask* task = getNotificationTask()) task->notify(notification);
}

bool CpdPrinter::setBidiAllowed(bool allowed) {
  serviceLog(logChannelServer, 8, [&] {
    return std::string("CpdPrinter::setBidiAllowed(") + (allowed ? "true" : "false") +
           ") handle=" + std::to_string(getHandle());
  });
  setBidiAllowedFlag(allowed);
  return isBidiAllowed();
}

// No handle is set, since NotificationTask reports the one it was built with.
void CpdPrinter::sendNotification(DWORD id) {
  Notification notification;
  notification.setCategory(kPrinterNotification);
  notification.setId(id);
  doDeliverNotification(notification);
}

CpdPrinterAlertTask* CpdPrinter::getAlertTask() {
  if (alertTaskCreated.load()) return alertTask.get();
  CriticalSectionLock guard(taskLock);
  // Looked at again under the lock, because another thread may have built the task while this one
  // waited.
  if (alertTaskCreated.load()) return alertTask.get();
  std::unique_ptr<CpdPrinterAlertTask> task;
  try {
    task = std::make_unique<CpdPrinterAlertTask>(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Set up in full before the flag lets other threads use it unlocked.
  task->doExecute();
  alertTask = std::move(task);
  // The flag follows the pointer: a thread that sees it true reads alertTask without a lock. After
  // a failed allocation it stays false, so the next call tries again.
  alertTaskCreated.store(true);
  return alertTask.get();
}

NotificationTask* CpdPrinter::getNotificationTask() {
  if (notificationTaskCreated.load()) return notificationTask.get();
  CriticalSectionLock guard(taskLock);
  if (notificationTaskCreated.load()) return notificationTask.get();
  const std::string text = getTransportString();
  LONG handle = 0;
  // The handle comes from the transport string. If it is missing, the flag stays false and a later
  // call reads the string again.
  if (getLongProperty(text, PropertyKey::Handle, handle) != 0) {
    serviceLog(logChannelServer, 1, "TransportString does not contain handle:" + text);
    return nullptr;
  }
  std::unique_ptr<NotificationTask> task;
  try {
    task = std::make_unique<NotificationTask>(static_cast<DWORD>(handle));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  task->doExecute();
  notificationTask = std::move(task);
  notificationTaskCreated.store(true);
  return notificationTask.get();
}

// Returns a Data by value, so the caller works on it after the lock is released.
Data CpdPrinter::readCache() {
  std::lock_guard<std::mutex> guard(cacheLock);
  return getCache();
}

void CpdPrinter::storeCache(const Data& cache) {
  std::lock_guard<std::mutex> guard(cacheLock);
  setCache(cache);
}

// Reads, changes and writes back under one hold of cacheLock, so a block stored meanwhile by
// another thread is not overwritten with older data. It must not call readCache or storeCache,
// which would lock the same std::mutex twice. CpdEndPrintJobTask uses it to set field 17 to a
// single zero byte.
DWORD CpdPrinter::setCacheField(int id, const Data& value) {
  std::lock_guard<std::mutex> guard(cacheLock);
  if (!CpdPrinterCache::isValid(getCache())) return ERROR_INVALID_PARAMETER;
  CpdPrinterCache cache(getCache());
  const DWORD result = cache.setField(id, value);
  // Written back only on success, so a refused field leaves the stored cache as it was.
  if (result == 0) setCache(cache.getData());
  return result;
}
