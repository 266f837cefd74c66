// The receiving side of a Subject: the tasks that wait for a device's
// packets, the discovery manager that hears of found devices, and the
// transports' own observers. It remembers the subjects it is attached to.
// An observer detaches from its subjects before it ends (the destructor
// detaches from any it is still attached to); a subject outlives every
// observer attached to it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class Data;
class Subject;

class Observer {
 public:
  Observer();
  virtual ~Observer();
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  // All four do nothing here.
  virtual void doUpdate(int code, const std::string& text);
  virtual void doUpdate(int code, Data& data);
  virtual void doUpdate(const std::string& text);
  virtual void doUpdate(Data& data);
  // Told after attaching to and detaching from a subject; nothing here.
  virtual void attached(Subject* subject);
  virtual void detached(Subject* subject);

  void attachTo(Subject* subject);
  // Detaches from the first recorded occurrence of subject; nothing when the
  // subject is not recorded. A Win32Exception of the subject keeps the entry.
  void detachFrom(Subject* subject);
  // Detaches from every recorded subject.
  void detachFromAll();

  int getSubjectCount();

 private:
  std::vector<Subject*> subjects;
  // Guards subjects only; never held while a subject is called, because a
  // detach waits for updates that may themselves detach.
  std::mutex lock;
};
