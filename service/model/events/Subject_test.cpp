#include "service/model/events/Subject.h"

#include "export/Common/Data.h"
#include "export/Common/Event.h"
#include "export/Common/Win32Exception.h"
#include "service/model/events/Observer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kWait = 10000;

// Records what reaches it and runs an optional action inside the update.
class RecordingObserver : public Observer {
 public:
  using Observer::doUpdate;
  void doUpdate(int code, const std::string& text) override { seen.push_back(std::to_string(code) + ":" + text); }
  void doUpdate(int code, Data& data) override { seen.push_back(std::to_string(code) + ":" + std::to_string(data.size())); }
  void doUpdate(const std::string& text) override { seen.push_back("text:" + text); }
  void doUpdate(Data& data) override {
    seen.push_back("data:" + std::to_string(data.size()));
    if (action) action();
  }
  std::vector<std::string> seen;
  std::function<void()> action;
};

class SignallingSubject : public Subject {
 public:
  Event detachWaiting{true, false};

 protected:
  void onDetachWaiting(Observer*) override { detachWaiting.set(); }
};

TEST(SubjectTest, EachFormReachesItsUpdate) {
  Subject subject;
  RecordingObserver observer;
  observer.attachTo(&subject);
  Data data(3, 0);
  subject.notify(5, std::string("ready"));
  subject.notify(6, data);
  subject.notify(std::string("<Handle>1</Handle>"));
  subject.notify(data);
  EXPECT_EQ(observer.seen, (std::vector<std::string>{"5:ready", "6:3", "text:<Handle>1</Handle>", "data:3"}));
  observer.detachFrom(&subject);
}

TEST(SubjectTest, ObserverDetachingItselfIsCalledOnceThatPass) {
  Subject subject;
  RecordingObserver observer;
  observer.attachTo(&subject);
  observer.action = [&] { observer.detachFrom(&subject); };
  Data data(1, 0);
  subject.notify(data);
  subject.notify(data);
  EXPECT_EQ(observer.seen.size(), 1u);
  EXPECT_EQ(subject.getObserverCount(), 0);
}

TEST(SubjectTest, ObserverDetachedByAnEarlierOneIsNotCalledInThatPass) {
  Subject subject;
  RecordingObserver first;
  RecordingObserver second;
  first.attachTo(&subject);
  second.attachTo(&subject);
  first.action = [&] { second.detachFrom(&subject); };
  Data data(1, 0);
  subject.notify(data);
  EXPECT_EQ(first.seen.size(), 1u);
  EXPECT_TRUE(second.seen.empty());
  first.detachFrom(&subject);
}

TEST(SubjectTest, ObserverAttachedDuringAPassIsCalledFromTheNextPass) {
  Subject subject;
  RecordingObserver first;
  RecordingObserver late;
  first.attachTo(&subject);
  first.action = [&] {
    if (late.getSubjectCount() == 0) late.attachTo(&subject);
  };
  Data data(1, 0);
  subject.notify(data);
  EXPECT_TRUE(late.seen.empty());
  subject.notify(data);
  EXPECT_EQ(late.seen.size(), 1u);
  first.detachFrom(&subject);
  late.detachFrom(&subject);
}

TEST(SubjectTest, ObserverAttachedTwiceIsCalledTwiceAndOneDetachRemovesOne) {
  Subject subject;
  RecordingObserver observer;
  observer.attachTo(&subject);
  observer.attachTo(&subject);
  Data data(1, 0);
  subject.notify(data);
  EXPECT_EQ(observer.seen.size(), 2u);
  observer.detachFrom(&subject);
  subject.notify(data);
  EXPECT_EQ(observer.seen.size(), 3u);
  observer.detachFrom(&subject);
  EXPECT_EQ(subject.getObserverCount(), 0);
}

TEST(SubjectTest, DetachFromASubjectNotAttachedDoesNothing) {
  Subject attached;
  Subject other;
  RecordingObserver observer;
  observer.attachTo(&attached);
  observer.detachFrom(&other);
  EXPECT_EQ(observer.getSubjectCount(), 1);
  EXPECT_EQ(attached.getObserverCount(), 1);
  observer.detachFrom(&attached);
}

TEST(SubjectTest, ThrowingObserverEndsThePassButNotTheCaller) {
  struct Case {
    const char* name;
    std::function<void()> thrower;
  };
  const Case cases[] = {
      {"Win32Exception", [] { throw Win32Exception("device gone", 1167); }},
      {"std::exception", [] { throw std::runtime_error("bad packet"); }},
      {"anything", [] { throw 42; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Subject subject;
    RecordingObserver thrower;
    RecordingObserver after;
    thrower.attachTo(&subject);
    after.attachTo(&subject);
    thrower.action = c.thrower;
    Data data(1, 0);
    EXPECT_NO_THROW(subject.notify(data));
    EXPECT_EQ(thrower.seen.size(), 1u);
    EXPECT_TRUE(after.seen.empty());
    thrower.detachFrom(&subject);
    after.detachFrom(&subject);
  }
}

TEST(SubjectTest, DestroyedObserverLeavesNoEntryBehind) {
  Subject subject;
  auto* observer = new RecordingObserver();
  observer->attachTo(&subject);
  observer->attachTo(&subject);
  delete observer;
  EXPECT_EQ(subject.getObserverCount(), 0);
  Data data(1, 0);
  subject.notify(data);
}

// The reader thread is inside an observer's update when the observer's own
// thread detaches: the detach returns only after the update has ended, so
// nothing the update writes lands after the observer has gone.
TEST(SubjectTest, DetachWaitsForAnUpdateInProgressOnAnotherThread) {
  SignallingSubject subject;
  RecordingObserver observer;
  Event entered(true, false);
  Event release(true, false);
  std::atomic<bool> detachReturned{false};
  std::atomic<bool> wroteAfterDetach{false};
  observer.action = [&] {
    entered.set();
    release.wait(kWait);
    wroteAfterDetach = detachReturned.load();
  };
  observer.attachTo(&subject);
  Data data(4, 0);
  std::thread reader([&] { subject.notify(data); });
  ASSERT_TRUE(entered.wait(kWait));
  std::thread caller([&] {
    observer.detachFrom(&subject);
    detachReturned = true;
  });
  ASSERT_TRUE(subject.detachWaiting.wait(kWait));
  EXPECT_FALSE(detachReturned.load());
  release.set();
  caller.join();
  reader.join();
  EXPECT_TRUE(detachReturned.load());
  EXPECT_FALSE(wroteAfterDetach.load());
  subject.notify(data);
  EXPECT_EQ(observer.seen.size(), 1u);
}

}  // namespace
