#include "transports/usb1/discovery/UsbBpdScanner.h"

UsbBpdScanner::UsbBpdScanner() { setDevice("BpdScanner"); }

void UsbBpdScanner::setPacketSizesFromPipes(const std::string& devicePath) {
  readPipes(devicePath);
  static const PipeSize kSizes[] = {{"\\0", &UsbDevice::setWritePacketSize},
                                    {"\\1", &UsbDevice::setReadPacketSize},
                                    {"\\2", &UsbDevice::setReadPacketSize2}};
  setPacketSizes(kSizes, 3);
}
