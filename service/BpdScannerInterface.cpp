#include "service/BpdScannerInterface.h"

#include "service/BpdScanner.h"

BpdScannerInterface::BpdScannerInterface() { bind(new BpdScanner()); }

BpdScannerInterface::~BpdScannerInterface() = default;

BpdScanner* BpdScannerInterface::getBpdScanner() const { return static_cast<BpdScanner*>(getScanner()); }
