// The state of an open Cpd printer without a job: it starts jobs (on the
// "print" connection), exchanges NPA packets on "bidi", and its last close
// gives the "bidi" connection back.
#pragma once

#include "service/cpd/CpdPrinterState.h"

class CpdPrinterOpen : public CpdPrinterState {
 public:
  static CpdPrinterOpen& instance();

  DWORD doClose(CpdPrinter& printer) override;
  // Notifies 4, acquires "print", runs the start task; the printer prints
  // (or, when the device rejected the start, is cancelled) afterwards.
  DWORD doStartJob(CpdPrinter& printer, const PrintJobInfo& job) override;
  DWORD doExchangeNpa(CpdPrinter& printer, Data& request, Data& reply) override;
};
