#include "service/model/tasks/Task.h"

#include "service/model/frame/Device.h"
#include "service/model/frame/NullDevice.h"
#include "service/model/frame/Visitor.h"
#include "service/model/plugins/Transports.h"

#include <functional>
#include <memory>

Task::Task() = default;

Task::~Task() = default;

DWORD Task::doExecute() { return 1; }

DWORD Task::runVisitor(Device* device, LinkedComponent* connection, const std::string& visitorName, Data* data) {
  VisitorManager* manager = Transports::getInstance()->getVisitorManager(device->getTransportString());
  Visitor* visitor = manager->doGet(visitorName);
  if (!visitor) return 1;
  // The visitor goes back to its manager however the visit ends.
  std::unique_ptr<Visitor, std::function<void(Visitor*)>> held(visitor, [manager](Visitor* v) { manager->doRelease(v); });
  visitor->setData(data);
  visitor->setTarget(device);
  (connection ? connection : &NullDevice::getInstance())->doAccept(*visitor);
  return visitor->getErrorCode();
}
