#include "transports/usb1/discovery/UsbBpdPrinter.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/discovery/UsbDcSummaryCommand.h"
#include "transports/usb1/discovery/UsbNpaModeCommand.h"

namespace {

FunctionTrace trace(const char* name) {
  return FunctionTrace(serviceLogger(), &logChannelUsb1Transport, name, 2, true);
}

}  // namespace

UsbBpdPrinter::UsbBpdPrinter(const std::string& attributes) : UsbPrinter(attributes) { setUsbName("UsbBpdPrinter"); }

std::string UsbBpdPrinter::getSerialNumber() {
  FunctionTrace query = trace("UsbBpdPrinter::getSerialNumber: ");
  std::string serial = Usb1Settings::getString(Usb1Settings::kDevelopmentBpdSerialNumber);
  if (serial.empty()) {
    serial = getStoredSerialNumber();
    if (!serial.empty()) {
      query.log("Found in store.");
    } else {
      {
        std::lock_guard guard(mutex);
        printerSerialNumber_.clear();
      }
      if (LinkedComponent* connection = openQueryConnection(*this, query)) {
        try {
          // The printer answers NPA requests only in NPA mode.
          UsbNpaModeCommand npaMode;
          Data modePacket = npaMode.getPacket();
          if (visitWith(*connection, "startNpaModeVisitor", modePacket, *this) == 0) {
            UsbDcSummaryCommand request;
            Data summary = request.getPacket();
            acceptData_ = true;
            visitWith(*connection, "npaDataVisitor", summary, *this);
          }
        } catch (...) {
          // A failing chain leaves the serial number unknown.
        }
        acceptData_ = false;
        closeQueryConnection(connection);
      }
      std::lock_guard guard(mutex);
      serial = printerSerialNumber_;
    }
  }
  {
    std::lock_guard guard(mutex);
    printerSerialNumber_ = serial;
  }
  query.setResult(serial);
  return serial;
}

void UsbBpdPrinter::doAccept(Data& packet) {
  FunctionTrace accept = trace("UsbBpdPrinter::doAccept: ");
  if (!acceptData_) {
    accept.setResult("acceptData==false");
    return;
  }
  if (accept.isEnabled()) accept.log("data=" + hexDump(packet.getBuffer(), packet.size(), true));
  const UsbDcSummaryCommand request;
  if (packet.size() <= 5 || !request.matchesReply(packet)) return;
  acceptData_ = false;
  std::string serial;
  request.getSerialNumber(packet, serial);
  {
    std::lock_guard guard(mutex);
    printerSerialNumber_ = serial;
  }
  accept.log("printerSerialNumber_ =" + serial + ".");
}
