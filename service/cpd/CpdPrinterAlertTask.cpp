/*
 * Takes each alert packet for a Cpd printer, updates the printer from it where it can, then passes
 * it to the base task. A short alert marks the registrations as needed again, and a status alert
 * has its two fields written into the printer's cache. Other packets change nothing here and are
 * at most logged.
 */
#include "service/cpd/CpdPrinterAlertTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Win32Exception.h"
#include "protocols/CpdPrinterAlert.h"
#include "service/cpd/CpdPrinter.h"
#include "service/model/settings/ServiceLog.h"

CpdPrinterAlertTask::CpdPrinterAlertTask(CpdPrinter& printer) : PrinterAlertTask(printer), cpdPrinter(printer) {}

CpdPrinterAlertTask::~CpdPrinterAlertTask() = default;

void CpdPrinterAlertTask::doUpdate(Data& packet) {
  if (CpdPrinterAlert::isValid(packet)) {
    const std::string bytes = toHexString(packet.getBuffer(), packet.size());
    FunctionTrace trace(
        serviceLogger(), &logChannelServer,
        "CpdPrinterAlertTask::doUpdate(handle=" + std::to_string(cpdPrinter.getHandle()) + ", alert=" + bytes + ")", 2,
        true);
    if (isShortAlert(packet)) {
      trace.log(" POR alert");
      setRegistrationNeeded();
    } else if (isStatusAlert(packet)) {
      trace.log(" status alert");
      try {
        const CpdPrinterAlert alert(packet);
        // An empty cache stays empty: an alert carries just two fields for it, so it can update a
        // stored status but not begin one.
        if (cpdPrinter.readCache().size() == 0) {
          trace.log(" There is no stored cache to update");
        } else {
          trace.log(" updating existing cache");
          // A field that the alert does not yield (nonzero answer) keeps its cached value.
          for (int id : {CpdPrinterAlert::kStatusField, CpdPrinterAlert::kSecondStatusField}) {
            Data value;
            if (alert.getField(id, value) == 0) cpdPrinter.setCacheField(id, value);
          }
          if (trace.isEnabled()) {
            const Data cache = cpdPrinter.readCache();
            trace.log(" new cache=" + toHexString(cache.getBuffer(), cache.size()));
          }
        }
      } catch (const Win32Exception&) {
        // Tested as a status alert above; nothing to fold in otherwise.
      }
    }
  } else if (serviceLogEnabled(logChannelServer, 8) && isNpaAlert(packet)) {
    serviceLog(logChannelServer, 8,
               "The data is not a Cpd Printer Alert= " + toHexString(packet.getBuffer(), packet.size()));
  }
  // Runs for valid and invalid packets alike, and after the cache update, so the cache already
  // holds the new fields when the base task handles the alert.
  PrinterAlertTask::doUpdate(packet);
}
