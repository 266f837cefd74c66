#include "service/cpd/CpdScannerInterface.h"

#include "service/cpd/CpdScanner.h"

CpdScannerInterface::CpdScannerInterface() { bind(new CpdScanner()); }

CpdScannerInterface::~CpdScannerInterface() = default;

CpdScanner* CpdScannerInterface::getCpdScanner() const { return static_cast<CpdScanner*>(getScanner()); }
