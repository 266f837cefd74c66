// The PrinterInterface of a Cpd printer: it makes its CpdPrinter at
// construction and owns it. Made by CpdPrinterFactory.
#pragma once

#include "service/model/frame/PrinterInterface.h"

class CpdPrinter;

class CpdPrinterInterface : public PrinterInterface {
 public:
  CpdPrinterInterface();
  ~CpdPrinterInterface() override;

  CpdPrinter* getCpdPrinter() const;
};
