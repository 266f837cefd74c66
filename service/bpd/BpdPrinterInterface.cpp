#include "service/bpd/BpdPrinterInterface.h"

#include "service/bpd/BpdPrinter.h"

BpdPrinterInterface::BpdPrinterInterface() { bind(new BpdPrinter()); }

BpdPrinterInterface::~BpdPrinterInterface() = default;

BpdPrinter* BpdPrinterInterface::getBpdPrinter() const { return static_cast<BpdPrinter*>(getPrinter()); }
