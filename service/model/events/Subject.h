// The observable side of a device (and of a transport's discoverer): a list
// of attached observers to which every packet, text or numbered event is
// passed on. Tasks that wait for a device's answer attach before they send
// and detach when done; notification runs on the transport's reader thread
// while attach and detach run on the callers' threads.
//
// Observers are called outside the list's lock, from a copy of the list,
// each one only if it is still attached at that moment; so an observer may
// attach or detach (itself included) from inside its update. detach returns
// only when no other thread is still inside an update of that observer, so
// that an observer that has detached is never called again and never in the
// middle of a call: a task's buffers are not written after it has detached.
// So an update must not wait for a lock that a detaching thread may hold.
#pragma once

#include "export/Common/CriticalSection.h"
#include "service/model/events/InFlightCalls.h"

#include <string>
#include <vector>

class Data;
class Observer;

class Subject {
 public:
  Subject();
  // Drops the list without telling the observers.
  virtual ~Subject();
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  // Appends; an observer attached twice is called twice.
  virtual void attach(Observer* observer);
  // Removes the first occurrence (nothing when absent), then waits until no
  // other thread is inside an update of the observer.
  virtual void detach(Observer* observer);
  virtual void notify(int code, const std::string& text);
  virtual void notify(int code, Data& data);
  virtual void notify(const std::string& text);
  virtual void notify(Data& data);

  int getObserverCount();

 protected:
  // Runs when a detach is about to wait for an update in progress.
  virtual void onDetachWaiting(Observer* observer);

 private:
  template <class Update>
  void notifyAll(Update update);

  std::vector<Observer*> observers;
  CriticalSection lock;
  InFlightCalls updates;
};
