// Asking a busy device again. A printer runs one job at a time and answers
// another client's job start with 170 (ERROR_BUSY) while a job is open: the
// client library and the print monitor make such a call again instead of
// failing their job. The pause between calls grows from `first` to
// `longest`; after `bound` the last answer stands. A pause ends early when
// wake() is called (a job of this process ended), so that a start waiting
// in the same process goes at once; another process's job end is found by
// the next call.
#pragma once

#include "platform/base/base.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class BusyRetry {
 public:
  struct Times {
    std::chrono::milliseconds first{50};
    std::chrono::milliseconds longest{2000};
    std::chrono::milliseconds bound{20000};
  };

  explicit BusyRetry(const Times& times) : times(times) {}
  BusyRetry(const BusyRetry&) = delete;
  BusyRetry& operator=(const BusyRetry&) = delete;

  // Calls until the answer is not ERROR_BUSY or the bound has passed; the
  // last answer.
  DWORD run(const std::function<DWORD()>& call);
  // Ends every pause under way.
  void wake();

 private:
  const Times times;
  std::mutex lock;
  std::condition_variable woken;
  std::uint64_t wakes = 0;  // under lock
};
