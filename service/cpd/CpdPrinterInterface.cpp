/*
 * Binds a CpdPrinter at construction; the static downcast in getCpdPrinter relies on that type.
 */
#include "service/cpd/CpdPrinterInterface.h"

#include "service/cpd/CpdPrinter.h"

CpdPrinterInterface::CpdPrinterInterface() { bind(new CpdPrinter()); }

CpdPrinterInterface::~CpdPrinterInterface() = default;

CpdPrinter* CpdPrinterInterface::getCpdPrinter() const { return static_cast<CpdPrinter*>(getPrinter()); }
