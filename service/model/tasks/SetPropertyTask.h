// Carries a changed property text to the device: the visitor named by the
// property's key descriptor is given the text and the device and is run on
// the connection (the printers' property writes use the "configuration"
// connection).
#pragma once

#include "service/model/tasks/Task.h"

#include <string>

class SetPropertyTask : public Task {
 public:
  // visitorName is not copied: it must outlive the task.
  SetPropertyTask(Device* device, LinkedComponent* connection, const std::string& propertyText,
                  const char* visitorName);
  ~SetPropertyTask() override;

  // The visitor's result.
  DWORD doExecute() override;

 private:
  Device* device;
  LinkedComponent* connection;
  std::string propertyText;
  const char* visitorName;
};
