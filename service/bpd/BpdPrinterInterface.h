// The printer interface of a Bpd printer: makes its BpdPrinter and binds it;
// everything else is the PrinterInterface's. Made by BpdPrinterFactory.
#pragma once

#include "service/model/frame/PrinterInterface.h"

class BpdPrinter;

class BpdPrinterInterface : public PrinterInterface {
 public:
  BpdPrinterInterface();
  ~BpdPrinterInterface() override;

  BpdPrinter* getBpdPrinter() const;
};
