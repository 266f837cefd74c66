// The restartable worker: a restart from another thread waits for the
// earlier thread, one from the worker's own thread lets it go, and a join
// on the worker's own thread leaves it to the next finish.
#include "platform/base/RestartableWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace {

using namespace std::chrono_literals;
using platform::RestartableWorker;

TEST(RestartableWorkerTest, ARestartFromAnotherThreadWaitsForTheEarlierThread) {
  RestartableWorker worker;
  std::promise<void> release;
  std::atomic<bool> firstEnded{false};
  worker.start([&, released = release.get_future().share()] {
    released.wait();
    firstEnded = true;
  });
  release.set_value();
  std::promise<void> secondRan;
  worker.start([&] { secondRan.set_value(); });
  EXPECT_TRUE(firstEnded) << "the second thread started before the first had ended";
  EXPECT_EQ(secondRan.get_future().wait_for(10s), std::future_status::ready);
  worker.finish();
  EXPECT_FALSE(worker.joinable());
}

TEST(RestartableWorkerTest, ARestartOrAFinishOnTheWorkersOwnThreadLetsThatThreadGo) {
  RestartableWorker worker;
  std::promise<void> restarted, finished;
  std::shared_future<void> restart = restarted.get_future().share();
  std::atomic<bool> sawOwnThread{false};
  worker.start([&] {
    sawOwnThread = worker.onWorkerThread();
    // As a loss report that reopens: the next thread runs while this one
    // returns.
    worker.start([&] {
      restart.wait();
      worker.finish();
      finished.set_value();
    });
    restarted.set_value();
  });
  EXPECT_EQ(restart.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(finished.get_future().wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(sawOwnThread);
  EXPECT_FALSE(worker.onWorkerThread());
}

TEST(RestartableWorkerTest, AJoinOnTheWorkersOwnThreadLeavesItToTheNextFinish) {
  RestartableWorker worker;
  std::promise<bool> joinedItself;
  std::promise<void> ran;
  worker.start([&] {
    joinedItself.set_value(worker.join());
    ran.set_value();
  });
  EXPECT_FALSE(joinedItself.get_future().get());
  ran.get_future().wait();
  EXPECT_TRUE(worker.joinable());
  // Moved out (as out of a lock), the thread is waited for by its new owner.
  RestartableWorker ending(std::move(worker));
  EXPECT_FALSE(worker.joinable());
  EXPECT_TRUE(ending.join());
  EXPECT_FALSE(ending.joinable());
}

}  // namespace
