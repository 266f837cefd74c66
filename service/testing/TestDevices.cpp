/*
 * Test devices that record calls and return scripted or fixed results, but pass data on through
 * the model's own connections, tasks and managers. An interface object creates its device, gives
 * it the transport string and binds it; a factory returns either such an interface or a bare
 * device prepared the same way. The printer's opening and its exchanges share one bidi connection,
 * fetched by whichever comes first.
 */
#include "service/testing/TestDevices.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdScannerAsyncDataManager.h"
#include "service/model/events/HidNotificationManager.h"
#include "service/model/events/HidReportManager.h"
#include "service/model/events/Notification.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/tasks/BidiTask.h"

TestPrinter::TestPrinter() = default;

TestPrinter::~TestPrinter() {
  // Gives back the connection fetched by doOpen or doExchangeNpa. doClose closes it but keeps the
  // pointer, so a later open uses the same one.
  if (bidi) releaseConnection(bidi);
}

void TestPrinter::doAccept(Data& data) { notify(data); }

namespace {

// A record without a transport is driven without connections.
bool hasTransport(Device& device) {
  std::string name;
  // Zero means the property was found; the name itself is not needed.
  return getStringProperty(device.getTransportString(), PropertyKey::Transport, name) == 0;
}

}  // namespace

DWORD TestPrinter::doOpen() {
  calls.push_back("open");
  // A scripted error comes after the call is recorded and before any connection is touched.
  if (openResult != 0) return openResult;
  if (!hasTransport(*this)) return 0;
  if (!bidi) bidi = getConnection(ConnectionName::bidi);
  const DWORD result = bidi->open();
  if (result != 0) return result;
  // Reached only after the connection has opened; a record without a transport returns earlier and
  // leaves the flag as it was.
  setBidiAllowedFlag(true);
  return 0;
}

DWORD TestPrinter::doClose() {
  calls.push_back("close");
  // With no connection fetched there is nothing to close, and the call succeeds.
  return bidi ? bidi->close() : 0;
}

DWORD TestPrinter::doStartJob(const PrintJobInfo& job) {
  calls.push_back("start " + job.getJobName());
  // A scripted refusal leaves the job information of the previous job in place.
  if (startResult == 0) getJobInfo().copyFrom(job);
  return startResult;
}

DWORD TestPrinter::doPrint(Data& data) {
  calls.push_back("print " + std::to_string(data.size()));
  return 0;
}

DWORD TestPrinter::doEndJob() {
  calls.push_back("end");
  return endResult;
}

DWORD TestPrinter::doCancelPrint() {
  calls.push_back("cancel");
  return 0;
}

DWORD TestPrinter::doExchangeNpa(Data& request, Data& reply) {
  // An exchange may come without an earlier doOpen, so the connection is fetched here too. The
  // task is local and is run by a direct call.
  if (!bidi) bidi = getConnection(ConnectionName::bidi);
  BidiTask task(this, bidi, &request, &reply);
  return task.doExecute();
}

DWORD TestPrinter::doRegisterForNotifications(const NotificationClient& client) {
  // Made at the first registration and shared by later clients. Until then unregistering returns
  // ERROR_INTERNAL_ERROR and deliveries are dropped.
  if (!notificationTask) notificationTask = std::make_unique<NotificationTask>(getHandle());
  return notificationTask->registerClient(client);
}

DWORD TestPrinter::doUnregisterForNotifications(DWORD clientId) {
  return notificationTask ? notificationTask->unregisterClient(clientId) : ERROR_INTERNAL_ERROR;
}

void TestPrinter::doDeliverNotification(Notification& notification) {
  if (notificationTask) notificationTask->notify(notification);
}

DWORD TestPrinter::doGetCurrentState(LONG& state) {
  state = 3;
  return 0;
}

DWORD TestPrinter::onConnectionLost() {
  ++connectionLost;
  return 0;
}

TestPrinterInterface::TestPrinterInterface(const std::string& transportString) {
  auto* device = new TestPrinter();
  device->setTransportString(transportString);
  bind(device);
}

void TestScanner::doAccept(Data& data) { CpdScannerAsyncDataManager::getInstance()->accept(getHandle(), data); }

DWORD TestScanner::doStartJob(DWORD clientId, const char* parameters) {
  // Null parameters are recorded as empty text: client 7 gives "start 7 " with the space kept.
  calls.push_back("start " + std::to_string(clientId) + " " + (parameters ? parameters : ""));
  return 0;
}

DWORD TestScanner::doEndJob(DWORD clientId) {
  calls.push_back("end " + std::to_string(clientId));
  return 0;
}

DWORD TestScanner::doCancelJob(DWORD clientId) {
  calls.push_back("cancel " + std::to_string(clientId));
  return 0;
}

DWORD TestScanner::doExchangeData(DWORD, Data& request, Data& reply) {
  // The request comes back as the reply, so a test can compare the two.
  reply = request;
  return 0;
}

DWORD TestScanner::doRegisterForAsyncData(const AlertClient& client) {
  return CpdScannerAsyncDataManager::getInstance()->registerForAsyncData(getHandle(), client);
}

DWORD TestScanner::doUnregisterForAsyncData(DWORD clientId) {
  return CpdScannerAsyncDataManager::getInstance()->unregisterForAsyncData(getHandle(), clientId);
}

DWORD TestScanner::doGetCurrentState(LONG& state) {
  state = 0;
  return 0;
}

TestScannerInterface::TestScannerInterface(const std::string& transportString) {
  auto* device = new TestScanner();
  device->setTransportString(transportString);
  bind(device);
}

void TestHid::doAccept(Data& report) { HidReportManager::getInstance()->accept(getHandle(), report); }

void TestHid::doAccept(Notification& notification) {
  notification.setHandle(getHandle());
  HidNotificationManager::getInstance()->acceptNotification(notification);
  // The notification's id becomes the panel state: after id 5, doGetCurrentState gives 5.
  doSetCurrentState(static_cast<LONG>(notification.getId()));
}

DWORD TestHid::doGetCurrentState(LONG& state) {
  state = panelState;
  return 0;
}

DWORD TestHid::doSetCurrentState(LONG state) {
  panelState = state;
  return 0;
}

void TestHid::doUpdate() {
  // The result of the update goes to the log only, as doUpdate has no way to return it.
  PersistentDeviceLoader::logStoreFailure("TestHid::doUpdate()",
                                          PersistentDeviceLoader::getInstance()->updateHid(getTransportString()));
}

TestHidInterface::TestHidInterface(const std::string& transportString) {
  auto* device = new TestHid();
  device->setTransportString(transportString);
  bind(device);
}

PrinterInterface* TestPrinterFactory::doMakePrinter(const std::string& transportString) {
  // Counts the interfaces made; bare devices from doMakeDevice are not included.
  ++made;
  return new TestPrinterInterface(transportString);
}

Device* TestPrinterFactory::doMakeDevice(const std::string& transportString) {
  auto* device = new TestPrinter();
  device->setTransportString(transportString);
  return device;
}

ScannerInterface* TestScannerFactory::doMakeScanner(const std::string& transportString) {
  return new TestScannerInterface(transportString);
}

Device* TestScannerFactory::doMakeDevice(const std::string& transportString) {
  auto* device = new TestScanner();
  device->setTransportString(transportString);
  return device;
}

HidInterface* TestHidFactory::doMakeHid(const std::string& transportString) {
  return new TestHidInterface(transportString);
}

Device* TestHidFactory::doMakeDevice(const std::string& transportString) {
  auto* device = new TestHid();
  device->setTransportString(transportString);
  return device;
}
