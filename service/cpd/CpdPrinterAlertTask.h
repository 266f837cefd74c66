// The alert task of a Cpd printer: besides delivering alerts to the
// clients (PrinterAlertTask), it notes the printer's power-on reset (the
// registrations must be sent again) and folds the two fields of a status
// alert into the printer's status cache.
#pragma once

#include "service/print/PrinterAlertTask.h"

class CpdPrinter;

class CpdPrinterAlertTask : public PrinterAlertTask {
 public:
  explicit CpdPrinterAlertTask(CpdPrinter& printer);
  ~CpdPrinterAlertTask() override;

  using PrinterAlertTask::doUpdate;
  void doUpdate(Data& packet) override;

 private:
  CpdPrinter& cpdPrinter;
};
