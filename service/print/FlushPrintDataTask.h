// Asks the transport to flush the print data it still holds for the device
// ("flushPrintBufferVisitor"). Used at the end and cancel of a print job.
#pragma once

#include "service/model/tasks/Task.h"

class FlushPrintDataTask : public Task {
 public:
  FlushPrintDataTask(Device* device, LinkedComponent* connection);
  ~FlushPrintDataTask() override;

  // The visitor's result.
  DWORD doExecute() override;

 private:
  Device* device;
  LinkedComponent* connection;
};
