#include "service/bpd/BpdPrinter.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"
#include "service/bpd/BpdPrinterClosed.h"
#include "service/bpd/BpdPrinterState.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/settings/ServiceSettings.h"
#include "service/model/tasks/NotificationTask.h"
#include "service/print/PrinterAlertTask.h"

#include <cstring>
#include <new>

namespace {

// The line that carries a job's account number, after a line feed.
constexpr char kAccountMarker[] = "@PJL LJOBINFO ACCOUNTNUMBER = ";
constexpr int kAccountMarkerLength = sizeof kAccountMarker - 1;
constexpr int kMaxAccountLength = 21;

void line(const std::string& text) {
  serviceLog(logChannelServer, 8, [&] { return text; });
}

}  // namespace

BpdPrinter::BpdPrinter() {
  state.store(&BpdPrinterClosed::instance());
  BpdPrinterClosed::instance().doEnterState(*this);
}

BpdPrinter::~BpdPrinter() {
  delete alertTask.exchange(nullptr);
  delete notificationTask.exchange(nullptr);
}

void BpdPrinter::doAccept(Notification& notification) { doDeliverNotification(notification); }

void BpdPrinter::doAccept(Data& data) { notify(data); }

DWORD BpdPrinter::doOpen() {
  CriticalSectionLock guard(stateLock);
  return state.load()->doOpen(*this);
}

DWORD BpdPrinter::doClose() {
  CriticalSectionLock guard(stateLock);
  return state.load()->doClose(*this);
}

DWORD BpdPrinter::doStartJob(const PrintJobInfo& job) {
  CriticalSectionLock guard(stateLock);
  return state.load()->doStartJob(*this, job);
}

DWORD BpdPrinter::doPrint(Data& data) {
  CriticalSectionLock guard(stateLock);
  return state.load()->doPrint(*this, data);
}

DWORD BpdPrinter::writePrintData(Data& data) {
  CriticalSectionLock guard(stateLock);
  return state.load()->doPrint(*this, data);
}

DWORD BpdPrinter::doEndJob() {
  CriticalSectionLock guard(stateLock);
  return state.load()->doEndJob(*this);
}

DWORD BpdPrinter::doCancelPrint() {
  CriticalSectionLock guard(stateLock);
  return state.load()->doCancelPrint(*this);
}

DWORD BpdPrinter::doExchangeNpa(Data& request, Data& reply) {
  CriticalSectionLock guard(stateLock);
  return state.load()->doExchangeNpa(*this, request, reply);
}

DWORD BpdPrinter::doGetCache(Data&) {
  line("BpdPrinter::doGetCache(handle=" + std::to_string(getHandle()) + ") called");
  return 1;
}

DWORD BpdPrinter::doGetCurrentState(LONG& value) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "doGetCurrentState(handle=" + std::to_string(getHandle()) + ")", 2, true);
  value = state.load()->getStateCode();
  trace.setResult("ERROR_SUCCESS, state=" + std::to_string(value));
  return 0;
}

void BpdPrinter::setState(BpdPrinterState& next) {
  CriticalSectionLock guard(stateLock);
  state.store(&next);
  next.doEnterState(*this);
}

PrinterAlertTask* BpdPrinter::getAlertTask() {
  PrinterAlertTask* task = alertTask.load();
  if (task) return task;
  CriticalSectionLock guard(taskLock);
  task = alertTask.load();
  if (!task) {
    task = new (std::nothrow) PrinterAlertTask(*this);
    if (!task) return nullptr;
    alertTask.store(task);
    task->doExecute();
  }
  return task;
}

NotificationTask* BpdPrinter::getNotificationTask() {
  NotificationTask* task = notificationTask.load();
  if (task) return task;
  CriticalSectionLock guard(taskLock);
  task = notificationTask.load();
  if (!task) {
    task = new (std::nothrow) NotificationTask(getHandle());
    if (!task) return nullptr;
    notificationTask.store(task);
    task->doExecute();
  }
  return task;
}

DWORD BpdPrinter::doRegisterForAlerts(const AlertClient& client) {
  PrinterAlertTask* task = getAlertTask();
  if (!task) {
    serviceLog(
        logChannelServer, 1,
        "BpdPrinter::doRegisterForAlerts(handle=" + std::to_string(getHandle()) + ") cannot get PrinterAlertTask");
    return ERROR_INTERNAL_ERROR;
  }
  return task->registerClient(client);
}

DWORD BpdPrinter::doUnregisterForAlerts(DWORD clientId) {
  PrinterAlertTask* task = getAlertTask();
  if (!task) {
    serviceLog(
        logChannelServer, 1,
        "BpdPrinter::doUnregisterForAlerts(handle=" + std::to_string(getHandle()) + ") cannot get PrinterAlertTask");
    return ERROR_INTERNAL_ERROR;
  }
  return task->unregisterClient(clientId);
}

DWORD BpdPrinter::doRegisterForNotifications(const NotificationClient& client) {
  NotificationTask* task = getNotificationTask();
  return task ? task->registerClient(client) : ERROR_INTERNAL_ERROR;
}

DWORD BpdPrinter::doUnregisterForNotifications(DWORD clientId) {
  NotificationTask* task = getNotificationTask();
  return task ? task->unregisterClient(clientId) : ERROR_INTERNAL_ERROR;
}

void BpdPrinter::doDeliverNotification(Notification& notification) {
  if (NotificationTask* task = getNotificationTask()) task->notify(notification);
}

bool BpdPrinter::setBidiAllowed(bool allowed) {
  line(std::string("BpdPrinter::setBidiAllowed(") + (allowed ? "true" : "false") +
       ") handle=" + std::to_string(getHandle()));
  setBidiAllowedFlag(allowed);
  return allowed;
}

DWORD BpdPrinter::getAccountNumber(const Data& data, std::string& account) {
  accountSearchLength = static_cast<LONG>(service_settings::readLong("JobAccountMarker", 500));
  const unsigned char* bytes = data.getBuffer();
  const int size = data.size();
  const std::string handle = std::to_string(getHandle());
  for (LONG i = 0; i <= accountSearchLength && i < size; ++i) {
    if (bytes[i] != 0x0A) continue;
    if (size - (i + 1) < kAccountMarkerLength) continue;
    if (std::memcmp(bytes + i + 1, kAccountMarker, kAccountMarkerLength) != 0) continue;
    // The opening quote is skipped whatever it is.
    int at = static_cast<int>(i) + 1 + kAccountMarkerLength + 1;
    std::string number;
    while (at < size && bytes[at] != '"' && static_cast<int>(number.size()) < kMaxAccountLength) {
      number += static_cast<char>(bytes[at++]);
    }
    account = number;
    line("BpdPrinter::getAccountNumber(handle=" + handle +
         ") @PJL LJOBINFO ACCOUNTNUMBER was found in print data:" + account);
    return 0;
  }
  line("BpdPrinter::getAccountNumber(handle=" + handle + ") @PJL LJOBINFO ACCOUNTNUMBER was NOT found in print data");
  return ERROR_NOT_FOUND;
}
