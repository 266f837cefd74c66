#include "service/model/events/Observer.h"

#include "export/Common/Win32Exception.h"
#include "service/model/events/Subject.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>

Observer::Observer() = default;

Observer::~Observer() { detachFromAll(); }

void Observer::doUpdate(int, const std::string&) {}

void Observer::doUpdate(int, Data&) {}

void Observer::doUpdate(const std::string&) {}

void Observer::doUpdate(Data&) {}

void Observer::attached(Subject*) {}

void Observer::detached(Subject*) {}

void Observer::attachTo(Subject* subject) {
  subject->attach(this);
  {
    std::lock_guard<std::mutex> guard(lock);
    subjects.push_back(subject);
  }
  attached(subject);
}

void Observer::detachFrom(Subject* subject) {
  {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = std::find(subjects.begin(), subjects.end(), subject);
    if (found == subjects.end()) return;
    subjects.erase(found);
  }
  try {
    subject->detach(this);
  } catch (const Win32Exception&) {
    serviceLog(logChannelServer, 8, [&] { return "Exception in Observer::detachFrom()"; });
    std::lock_guard<std::mutex> guard(lock);
    subjects.push_back(subject);
    return;
  }
  detached(subject);
}

void Observer::detachFromAll() {
  std::vector<Subject*> all;
  {
    std::lock_guard<std::mutex> guard(lock);
    all.swap(subjects);
  }
  for (Subject* subject : all) {
    try {
      subject->detach(this);
      detached(subject);
    } catch (const Win32Exception&) {
      serviceLog(logChannelServer, 8, [&] { return "Exception in Observer::detachFromAll()"; });
    }
  }
}

int Observer::getSubjectCount() {
  std::lock_guard<std::mutex> guard(lock);
  return static_cast<int>(subjects.size());
}
