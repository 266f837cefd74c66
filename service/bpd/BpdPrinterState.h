// The base of the Bpd printer's state objects (one shared object per state
// class; the printer is passed to every operation). Here opens and closes
// are counted and every job operation is refused with 1 and a refusal line;
// a Bpd printer always reports the state code 3 (idle).
#pragma once

#include <string>

#include "platform/base/base.h"

class BpdPrinter;
class LinkedComponent;
class Data;
class PrintJobInfo;

class BpdPrinterState {
 public:
  virtual ~BpdPrinterState();

  virtual LONG getStateCode() const { return 3; }
  virtual void doEnterState(BpdPrinter& printer);
  // openCount + 1.
  virtual DWORD doOpen(BpdPrinter& printer);
  // openCount - 1 (when above 0); at 0 the printer is closed. No connection
  // is touched.
  virtual DWORD doClose(BpdPrinter& printer);
  virtual DWORD doStartJob(BpdPrinter& printer, const PrintJobInfo& job);
  virtual DWORD doPrint(BpdPrinter& printer, Data& data);
  virtual DWORD doEndJob(BpdPrinter& printer);
  virtual DWORD doCancelPrint(BpdPrinter& printer);
  virtual DWORD doExchangeNpa(BpdPrinter& printer, Data& request, Data& reply);

  virtual const char* getName() const { return "BpdPrinterState"; }

 protected:
  BpdPrinterState() = default;

  std::string handleText(BpdPrinter& printer) const;
  DWORD refuse(BpdPrinter& printer, const char* operation) const;
  void enterLine(BpdPrinter& printer) const;
  // The end of a job in a job state: the end task on the "print"
  // connection, which is then given back; the printer is open again.
  DWORD endJob(BpdPrinter& printer, bool fromPrinting) const;
  // An NPA exchange on the "bidi" connection (acquired since the open).
  DWORD exchangeNpa(BpdPrinter& printer, Data& request, Data& reply) const;
  // A visitor exchange: the transport's visitor of the name, given the data
  // and the printer, accepted by the connection; the visitor's result.
  static DWORD visit(BpdPrinter& printer, LinkedComponent* connection, const char* visitorName, Data* data);
  // Writes the data on the job's connection: its result code.
  DWORD writeData(BpdPrinter& printer, Data& data) const;
};
