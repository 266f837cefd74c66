/*
 * Reads at the device path itself: empty suffix and no settling pause after opening.
 */
#include "transports/usb1/scan/Usb1BpdScanDataReadEndPoint.h"

Usb1BpdScanDataReadEndPoint::Usb1BpdScanDataReadEndPoint(const UsbDevice& record)
    : Usb1BpdScanReadEndPoint(record, "Usb1BpdScanDataReadEndPoint", "", 0) {}

Usb1BpdScanDataReadEndPoint::~Usb1BpdScanDataReadEndPoint() = default;
