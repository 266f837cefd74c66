/*
 * Waits on an event in a thread of its own and calls the scanner's scanJobTimeout when a wait runs
 * out. Signs of life enter through setStage, which stores the stage before it sets the event; run
 * then wakes, reads the stage and picks the length of the next wait from it. Separate locks guard
 * the thread object, the timings and the progress count. A run serves one start and ends with a
 * stop or its first expiry.
 */
#include "service/bpd/ScanJobWatchdog.h"

#include <chrono>

#include "export/Common/Thread.h"
#include "service/bpd/BpdScanner.h"

ScanJobWatchdog::ScanJobWatchdog(BpdScanner* scanner) : scanner(scanner), runnable(this, &ScanJobWatchdog::run) {}

ScanJobWatchdog::~ScanJobWatchdog() { stopAndWait(); }

void ScanJobWatchdog::setStage(Stage value) {
  const Stage before = stage.exchange(value);
  previousStage.store(before);
  // run leaves ReadError in place, so a repeat is seen here and does not restart the time. With
  // the default 6000 ms, failures at 0, 2 and 4 s still expire at about 6 s.
  if (value == Stage::ReadError && before == Stage::ReadError) return;
  wake();
}

void ScanJobWatchdog::wake() {
  if (running.load()) wakeEvent.set();
}

void ScanJobWatchdog::start(DWORD owner) {
  std::unique_ptr<Thread> last;
  {
    std::lock_guard<std::mutex> guard(threadLock);
    if (running.load() && !stopRequested.load()) return;
    // Moved out under the lock but joined outside it, so that other users of the lock are not held
    // up while the old run ends.
    last = std::move(thread);
  }
  // A run that was asked to stop is left to end first.
  last.reset();
  std::lock_guard<std::mutex> guard(threadLock);
  jobOwner.store(owner);
  stopRequested.store(false);
  // A ReadError left by the last run would make the new run's first one look like a repeat.
  stage.store(Stage::Data);
  {
    std::lock_guard<std::mutex> progress(progressLock);
    timeoutsSet = 0;
  }
  // The event is cleared before the thread waits on it, so that a stop made
  // right after the start is not lost.
  wakeEvent.reset();
  // Must be true before the launch: wake does nothing while it is false, and the run clears it
  // itself.
  running.store(true);
  thread = std::make_unique<Thread>(&runnable);
  try {
    thread->launch();
  } catch (...) {
    running.store(false);
    thread.reset();
    throw;
  }
}

void ScanJobWatchdog::stop() {
  // The flag goes first, since run looks at it as soon as it wakes.
  stopRequested.store(true);
  wake();
}

void ScanJobWatchdog::stopAndWait() {
  stop();
  std::unique_ptr<Thread> last;
  {
    std::lock_guard<std::mutex> guard(threadLock);
    last = std::move(thread);
  }
  last.reset();
}

bool ScanJobWatchdog::waitForRun(DWORD milliseconds) {
  std::lock_guard<std::mutex> guard(threadLock);
  return !thread || thread->wait(milliseconds);
}

void ScanJobWatchdog::setTimings(const Timings& value) {
  std::lock_guard<std::mutex> guard(timingsLock);
  timings = value;
}

ScanJobWatchdog::Timings ScanJobWatchdog::getTimings() {
  std::lock_guard<std::mutex> guard(timingsLock);
  return timings;
}

bool ScanJobWatchdog::waitForTimeoutSet(unsigned count, DWORD milliseconds, DWORD& timeout) {
  std::unique_lock<std::mutex> guard(progressLock);
  const bool reached = progressChanged.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                                [&] { return timeoutsSet >= count; });
  timeout = lastTimeout;
  return reached;
}

void ScanJobWatchdog::timeoutSet(DWORD timeout) {
  {
    std::lock_guard<std::mutex> guard(progressLock);
    ++timeoutsSet;
    lastTimeout = timeout;
  }
  progressChanged.notify_all();
}

DWORD ScanJobWatchdog::scaled(DWORD milliseconds) const {
  // The multiplier comes from a client's job parameter.
  const unsigned long long product = static_cast<unsigned long long>(milliseconds) * multiplier.load();
  return product >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(product);
}

DWORD ScanJobWatchdog::run() {
  // Copied once, so new timings take effect with the next run.
  const Timings times = getTimings();
  DWORD timeout = scaled(times.firstSign);
  bool shortened = false;
  timeoutSet(timeout);
  for (;;) {
    const bool woken = wakeEvent.wait(timeout);
    // Checked before the expiry, so a stop wins over a time-out that falls together with it.
    if (stopRequested.load()) break;
    if (!woken) {
      scanner->scanJobTimeout(jobOwner.load());
      break;
    }
    const Stage seen = stage.load();
    // Back to scan data, unless another sign came meanwhile: its wake-up
    // must find its own stage.
    auto backToData = [&] {
      Stage expected = seen;
      stage.compare_exchange_strong(expected, Stage::Data);
    };
    switch (seen) {
      case Stage::Warming:
        timeout = scaled(times.warming);
        backToData();
        break;
      case Stage::PageStart:
        timeout = scaled(times.pageStart);
        backToData();
        shortened = false;
        break;
      case Stage::PageEnd:
        timeout = scaled(times.pageEnd);
        backToData();
        shortened = false;
        break;
      case Stage::EndRequested:
        timeout = scaled(times.endRequested);
        backToData();
        break;
      case Stage::ReadError:
        timeout = scaled(times.readError);
        break;
      default:
        // Scan data: the first gap after a run's start or a page tag may be
        // longer than the later ones.
        timeout = scaled(shortened ? times.dataShort : times.data);
        shortened = true;
        break;
    }
    timeoutSet(timeout);
  }
  running.store(false);
  return 0;
}
