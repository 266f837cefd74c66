/*
 * Creates the BpdScanner behind the interface, which is what makes getBpdScanner's downcast valid.
 */
#include "service/bpd/BpdScannerInterface.h"

#include "service/bpd/BpdScanner.h"

BpdScannerInterface::BpdScannerInterface() { bind(new BpdScanner()); }

BpdScannerInterface::~BpdScannerInterface() = default;

BpdScanner* BpdScannerInterface::getBpdScanner() const { return static_cast<BpdScanner*>(getScanner()); }
