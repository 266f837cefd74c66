/*
 * Hands the base class this pipe's log name, path suffix and settle time; it adds no behaviour.
 */
#include "transports/usb1/scan/Usb1BpdScanControlReadEndPoint.h"

Usb1BpdScanControlReadEndPoint::Usb1BpdScanControlReadEndPoint(const UsbDevice& record)
    : Usb1BpdScanReadEndPoint(record, "Usb1BpdScanControlReadEndPoint", kSuffix, kSettleTime) {}

Usb1BpdScanControlReadEndPoint::~Usb1BpdScanControlReadEndPoint() = default;
