#include "service/BpdPrinterInterface.h"

#include "service/BpdPrinter.h"

BpdPrinterInterface::BpdPrinterInterface() { bind(new BpdPrinter()); }

BpdPrinterInterface::~BpdPrinterInterface() = default;

BpdPrinter* BpdPrinterInterface::getBpdPrinter() const { return static_cast<BpdPrinter*>(getPrinter()); }
