#include "transports/usb1/discovery/UsbCpdScanner.h"

UsbCpdScanner::UsbCpdScanner() { setDevice("CpdScanner"); }

void UsbCpdScanner::setPacketSizesFromPipes(const std::string& devicePath) {
  readPipes(devicePath);
  static const PipeSize kSizes[] = {{"\\0", &UsbDevice::setWritePacketSize}, {"\\1", &UsbDevice::setReadPacketSize}};
  setPacketSizes(kSizes, 2);
}
