// The base of the job states of a Cpd printer (closed, open, printing,
// printing after a write error, print cancelled). One object of each state
// class serves every printer of the process; all that varies per printer
// (open count, connections, flags) is in the printer, which each operation
// receives first. A state's operations run under the printer's state lock.
// Here: the state code 3, the state notification on entry, counted opens
// and closes, and a refusal (1, with its trace line) of the job, print,
// cancel and exchange operations.
#pragma once

#include "platform/base/base.h"

#include <string>

class CpdPrinter;
class Data;
class PrintJobInfo;

// The code a Cpd printer reports for its state, by doGetCurrentState and as
// the id of its state notification: values the clients know.
enum class CpdPrinterStateCode : LONG {
  Printing = 1,
  Error = 2,
  Idle = 3,
};

class CpdPrinterState {
 public:
  virtual ~CpdPrinterState();

  // What CpdPrinter::doGetCurrentState reports.
  virtual CpdPrinterStateCode getStateCode() const;
  // Sends the state notification (the state code).
  virtual void doEnterState(CpdPrinter& printer);
  // Counts an open.
  virtual DWORD doOpen(CpdPrinter& printer);
  // Counts a close; the last one closes the printer without touching any
  // connection.
  virtual DWORD doClose(CpdPrinter& printer);
  virtual DWORD doStartJob(CpdPrinter& printer, const PrintJobInfo& job);
  virtual DWORD doPrint(CpdPrinter& printer, Data& data);
  virtual DWORD doEndJob(CpdPrinter& printer);
  virtual DWORD doCancelPrint(CpdPrinter& printer);
  virtual DWORD doExchangeNpa(CpdPrinter& printer, Data& request, Data& reply);

 protected:
  CpdPrinterState();
  CpdPrinterState(const CpdPrinterState&) = delete;
  CpdPrinterState& operator=(const CpdPrinterState&) = delete;

  // The refusal of an operation that the state does not accept: 1, traced
  // as "CpdPrinterState::<operation>(handle=<handle>)".
  static DWORD refuse(CpdPrinter& printer, const char* operation);
  // The end of a job in the printing states: the end-of-job task on the
  // "print" connection, whose counted use ends; the printer is open again
  // afterwards whatever the task answered.
  static DWORD endJob(CpdPrinter& printer);
  // Writes job data on the printer's print connection (6 without one):
  // result code and transferred count in the data, from which the
  // connection has consumed what went out. Those bytes extend the printer's
  // sent tail, and the job counts as complete while the tail is the
  // end-of-job marker.
  static void writeJobData(CpdPrinter& printer, Data& data);
  // The level 8 line "<state>::<operation>(handle=<handle>)<tail>".
  static void logLine(CpdPrinter& printer, const char* name, const std::string& tail = {});
};
