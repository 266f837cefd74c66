#include "service/bpd/BpdPrinterClosed.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "protocols/TransportNames.h"
#include "service/bpd/BpdPrinter.h"
#include "service/bpd/BpdPrinterOpen.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/plugins/DiscoveryManager.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"
#include "service/print/DcSummaryTask.h"

BpdPrinterClosed& BpdPrinterClosed::instance() {
  static BpdPrinterClosed state;
  return state;
}

void BpdPrinterClosed::doEnterState(BpdPrinter& printer) { enterLine(printer); }

DWORD BpdPrinterClosed::doOpen(BpdPrinter& printer) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdPrinterClosed::doOpen(handle=" + handleText(printer) + ")", 2, true);
  auto finish = [&](DWORD result) {
    trace.setResult(result);
    return result;
  };
  std::string text = printer.getTransportString();
  LONG unverified = 0;
  if (getLongProperty(text, PropertyKey::Unverified, unverified) == 0) {
    // The device is looked for again and its record read anew (whether it
    // was found, the record's handle tells).
    (void)DiscoveryManager::getInstance()->discoverSpecific(text);
    LONG handle = 0;
    if (getLongProperty(text, PropertyKey::Handle, handle) != 0) handle = 0;
    std::string reloaded;
    if (PersistentDeviceLoader::getInstance()->loadPrinter(static_cast<DWORD>(handle), reloaded) != 0) {
      // A record that cannot be read cannot be verified either.
      return finish(1);
    }
    LONG stillUnverified = 0;
    if (getLongProperty(reloaded, PropertyKey::Unverified, stillUnverified) != 0) stillUnverified = 0;
    if (stillUnverified != 0) return finish(1);
    printer.setTransportString(reloaded);
  }

  LinkedComponent* connection = printer.getConnection(ConnectionName::bidi);
  DWORD result = connection->open();
  if (result != 0) {
    printer.releaseConnection(connection);
    return finish(result);
  }
  static const unsigned char kQuestion[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  Data answer(kQuestion, 4);
  result = visit(printer, connection, VisitorName::getNpaMode, &answer);
  if (result != 0) {
    connection->close();
    printer.releaseConnection(connection);
    return finish(result);
  }
  // An answer shorter than a word counts as "no NPA".
  DWORD word = 0;
  if (answer.size() >= 4) {
    const unsigned char* bytes = answer.getBuffer();
    word = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
           static_cast<DWORD>(bytes[3]) << 24;
  }
  if (word == 0) {
    printer.setBidiAllowed(false);
  } else {
    printer.npaMode.store(true);
    Data request;
    Data reply;
    DcSummaryTask summary(&printer, connection, &request, &reply);
    summary.doExecute();
    printer.setBidiAllowed(true);
  }
  printer.openCount = 1;
  printer.setState(BpdPrinterOpen::instance());
  printer.changeCount(*connection, 1);
  printer.releaseConnection(connection);
  return finish(0);
}
