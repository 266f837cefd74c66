/*
 * Brings up the set of transport objects that printer discovery needs and takes it down again. The
 * constructor makes the device cache, then the factories, visitors and authorization filters, and
 * last one discoverer per requested kind. The destructor releases each group by hand, because the
 * managers are singletons that have to go between the groups.
 */
#include "transports/usb1/testing/PrinterDiscoveryStack.h"

#include "transports/usb1/authorization/Usb1AuthorizationManager.h"
#include "transports/usb1/authorization/Usb1BpdPrinterAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdPrinterAuthorization.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1ConnectionManager.h"
#include "transports/usb1/core/Usb1VisitorManager.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/discovery/Usb1DiscovererManager.h"
#include "transports/usb1/discovery/Usb1PrinterDiscoverer.h"
#include "transports/usb1/print/Usb1ActivateNpaModePrintVisitor.h"
#include "transports/usb1/print/Usb1BidiPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1NonBlockingWriteVisitor.h"
#include "transports/usb1/print/Usb1NpaBidiPrintConnectionFactory.h"
#include "transports/usb1/print/Usb1NpaPrintVisitor.h"

#include <memory>

namespace usb1_testing {

struct PrinterDiscoveryStack::Objects {
  // Members are initialised in declaration order, so the factories exist before the visitors, the
  // visitors before the filters, and the discoverers come after them all.
  std::unique_ptr<Usb1BidiPrintConnectionFactory> bidi = std::make_unique<Usb1BidiPrintConnectionFactory>();
  std::unique_ptr<Usb1NpaBidiPrintConnectionFactory> npaBidi = std::make_unique<Usb1NpaBidiPrintConnectionFactory>();
  std::unique_ptr<Usb1NpaPrintVisitor> npaData = std::make_unique<Usb1NpaPrintVisitor>();
  std::unique_ptr<Usb1ActivateNpaModePrintVisitor> startNpaMode = std::make_unique<Usb1ActivateNpaModePrintVisitor>();
  std::unique_ptr<Usb1NonBlockingWriteVisitor> nonBlockingWrite = std::make_unique<Usb1NonBlockingWriteVisitor>();
  std::unique_ptr<Usb1BpdPrinterAuthorization> bpdPrinters = std::make_unique<Usb1BpdPrinterAuthorization>();
  std::unique_ptr<Usb1CpdPrinterAuthorization> cpdPrinters = std::make_unique<Usb1CpdPrinterAuthorization>();
  std::vector<std::unique_ptr<Usb1PrinterDiscoverer>> discoverers;
};

PrinterDiscoveryStack::PrinterDiscoveryStack(std::vector<std::string> discovererKinds) {
  // Called only for its effect; the returned instance is not kept.
  UsbDevices::getInstance();
  objects = new Objects();
  // An empty list makes no discoverers, and a kind named twice gets two.
  for (const std::string& kind : discovererKinds)
    objects->discoverers.push_back(std::make_unique<Usb1PrinterDiscoverer>(kind));
}

PrinterDiscoveryStack::~PrinterDiscoveryStack() {
  // The transport's stop: connections, factories, visitors, the cache,
  // filters, discoverers, each group followed by its manager.
  Usb1ConnectionManager::destroy();
  // The reset is explicit because leaving it to the delete at the end would destroy the factories
  // after their manager.
  objects->bidi.reset();
  objects->npaBidi.reset();
  Usb1ConnectionFactoryManager::destroyInstance();
  objects->npaData.reset();
  objects->startNpaMode.reset();
  objects->nonBlockingWrite.reset();
  Usb1VisitorManager::destroyInstance();
  UsbDevices::destroyInstance();
  // The filters go in the reverse of the order in which they were made.
  objects->cpdPrinters.reset();
  objects->bpdPrinters.reset();
  Usb1AuthorizationManager::destroyInstance();
  objects->discoverers.clear();
  Usb1DiscovererManager::destroyInstance();
  // All members are empty by now, so this frees just the holder and runs no component's destructor
  // after its manager has gone.
  delete objects;
}

}  // namespace usb1_testing
