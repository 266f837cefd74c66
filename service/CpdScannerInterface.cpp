#include "service/CpdScannerInterface.h"

#include "service/CpdScanner.h"

CpdScannerInterface::CpdScannerInterface() { bind(new CpdScanner()); }

CpdScannerInterface::~CpdScannerInterface() = default;

CpdScanner* CpdScannerInterface::getCpdScanner() const { return static_cast<CpdScanner*>(getScanner()); }
