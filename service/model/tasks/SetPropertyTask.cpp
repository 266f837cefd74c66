#include "service/model/tasks/SetPropertyTask.h"

#include "export/Common/Data.h"

SetPropertyTask::SetPropertyTask(Device* device, LinkedComponent* connection, const std::string& propertyText,
                                 const char* visitorName)
    : device(device), connection(connection), propertyText(propertyText), visitorName(visitorName) {}

SetPropertyTask::~SetPropertyTask() = default;

DWORD SetPropertyTask::doExecute() {
  Data text(propertyText);
  return runVisitor(device, connection, visitorName ? visitorName : "", &text);
}
