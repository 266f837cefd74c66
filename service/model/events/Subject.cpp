#include "service/model/events/Subject.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Exception.h"
#include "service/model/events/Observer.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>
#include <exception>
#include <memory>

Subject::Subject() = default;

Subject::~Subject() = default;

void Subject::attach(Observer* observer) {
  CriticalSectionLock guard(lock);
  observers.push_back(observer);
}

void Subject::detach(Observer* observer) {
  {
    CriticalSectionLock guard(lock);
    const auto found = std::find(observers.begin(), observers.end(), observer);
    if (found != observers.end()) observers.erase(found);
  }
  updates.waitUntilIdle(reinterpret_cast<InFlightCalls::Key>(observer), [&] { onDetachWaiting(observer); });
}

void Subject::onDetachWaiting(Observer*) {}

int Subject::getObserverCount() {
  CriticalSectionLock guard(lock);
  return static_cast<int>(observers.size());
}

template <class Update>
void Subject::notifyAll(Update update) {
  std::vector<Observer*> copy;
  {
    CriticalSectionLock guard(lock);
    copy = observers;
  }
  for (Observer* observer : copy) {
    std::unique_ptr<InFlightCalls::Call> call;
    {
      CriticalSectionLock guard(lock);
      if (std::find(observers.begin(), observers.end(), observer) == observers.end()) continue;
      call = std::make_unique<InFlightCalls::Call>(updates, reinterpret_cast<InFlightCalls::Key>(observer));
    }
    try {
      update(observer);
    } catch (const Exception& e) {
      // A failing observer ends the pass; the reader thread goes on.
      serviceLog(logChannelServer, 1, "Subject::notify() observer failed: " + e.toString());
      return;
    } catch (const std::exception& e) {
      serviceLog(logChannelServer, 1, std::string("Subject::notify() observer failed: ") + e.what());
      return;
    } catch (...) {
      serviceLog(logChannelServer, 1, "Subject::notify() observer failed");
      return;
    }
  }
}

void Subject::notify(int code, const std::string& text) {
  notifyAll([&](Observer* o) { o->doUpdate(code, text); });
}

void Subject::notify(int code, Data& data) {
  notifyAll([&](Observer* o) { o->doUpdate(code, data); });
}

void Subject::notify(const std::string& text) {
  notifyAll([&](Observer* o) { o->doUpdate(text); });
}

void Subject::notify(Data& data) {
  notifyAll([&](Observer* o) { o->doUpdate(data); });
}
