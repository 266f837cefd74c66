#include "transports/usb1/discovery/UsbCpdPrinter.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "service/model/settings/ServiceLog.h"
#include "transports/usb1/core/Usb1Settings.h"

#include <algorithm>
#include <iterator>

namespace {

// A5 00 07 50 E0 81 00 02 00 16: the serial-number field of the device.
const unsigned char kRequest[] = {0xA5, 0x00, 0x07, 0x50, 0xE0, 0x81, 0x00, 0x02, 0x00, 0x16};
// Bytes 4 to 9 of its reply; byte 10 is the field's length.
const unsigned char kReplyPattern[] = {0xE0, 0x81, 0x00, 0x02, 0x00, 0x16};

FunctionTrace trace(const char* name) {
  return FunctionTrace(serviceLogger(), &logChannelUsb1Transport, name, 2, true);
}

}  // namespace

UsbCpdPrinter::UsbCpdPrinter(const std::string& attributes) : UsbPrinter(attributes) { setUsbName("UsbCpdPrinter"); }

std::string UsbCpdPrinter::getSerialNumber() {
  FunctionTrace query = trace("UsbCpdPrinter::getSerialNumber: ");
  std::string serial = Usb1Settings::getString(Usb1Settings::kDevelopmentCpdSerialNumber);
  if (!serial.empty()) {
    query.log("Usb1DevelopmentCpdSerialNumber set.");
  } else {
    serial = getStoredSerialNumber();
    if (!serial.empty()) {
      query.log("Found in store.");
    } else {
      {
        std::lock_guard guard(mutex);
        serialNumberFromPrinter_.clear();
      }
      if (LinkedComponent* connection = openQueryConnection(*this, query)) {
        try {
          Data request(kRequest, static_cast<int>(sizeof kRequest));
          acceptData_ = true;
          visitWith(*connection, "npaDataVisitor", request, *this);
        } catch (...) {
          // A failing chain leaves the serial number unknown.
        }
        acceptData_ = false;
        closeQueryConnection(connection);
      }
      std::lock_guard guard(mutex);
      serial = serialNumberFromPrinter_;
    }
  }
  {
    std::lock_guard guard(mutex);
    serialNumberFromPrinter_ = serial;
  }
  query.setResult(serial);
  return serial;
}

void UsbCpdPrinter::doAccept(Data& packet) {
  FunctionTrace accept = trace("UsbCpdPrinter::doAccept: ");
  if (!acceptData_) {
    accept.setResult("acceptData==false");
    return;
  }
  if (accept.isEnabled()) accept.log("data=" + hexDump(packet.getBuffer(), packet.size(), true));
  const unsigned char* bytes = packet.getBuffer();
  const int size = packet.size();
  if (size <= 10 || !std::equal(std::begin(kReplyPattern), std::end(kReplyPattern), bytes + 4)) return;
  acceptData_ = false;
  const int length = bytes[10];
  if (size < 11 + length) return;
  // Trailing blanks and zero bytes (anything below "0") are padding; the
  // first character always stays.
  int end = 11 + length;
  while (end > 12 && bytes[end - 1] < 0x30) --end;
  std::string serial(reinterpret_cast<const char*>(bytes) + 11, static_cast<std::size_t>(end - 11));
  // A zero byte ends the text: the serial number is stored in registry
  // texts, which a zero would cut short.
  const std::size_t zero = serial.find('\0');
  if (zero != std::string::npos) serial.erase(zero);
  {
    std::lock_guard guard(mutex);
    serialNumberFromPrinter_ = serial;
  }
  accept.log("serialNumberFromPrinter_ =" + serial + ".");
}
