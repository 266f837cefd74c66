#include "service/CpdPrinterInterface.h"

#include "service/CpdPrinter.h"

CpdPrinterInterface::CpdPrinterInterface() { bind(new CpdPrinter()); }

CpdPrinterInterface::~CpdPrinterInterface() = default;

CpdPrinter* CpdPrinterInterface::getCpdPrinter() const { return static_cast<CpdPrinter*>(getPrinter()); }
