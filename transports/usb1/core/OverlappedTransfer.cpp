#include "transports/usb1/core/OverlappedTransfer.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"

namespace {

using End = OverlappedTransfer::End;
using Result = OverlappedTransfer::Result;

// The outcome of a transfer that is no longer pending.
void collect(HANDLE file, OVERLAPPED& overlapped, Result& result, BOOL wait) {
  DWORD count = 0;
  result.error = GetOverlappedResult(file, &overlapped, &count, wait) ? 0 : GetLastError();
  result.transferred = count;
}

Result run(bool reading, HANDLE file, HANDLE completion, void* buffer, DWORD size,
           const OverlappedTransfer::Wait& wait) {
  Result result;
  if (completion) ResetEvent(completion);
  OVERLAPPED overlapped{};
  overlapped.hEvent = completion;
  DWORD count = 0;
  const BOOL done = reading ? ReadFile(file, buffer, size, &count, &overlapped)
                            : WriteFile(file, buffer, size, &count, &overlapped);
  if (done) {
    result.transferred = count;
    return result;
  }
  if (const DWORD started = GetLastError(); started != ERROR_IO_PENDING) {
    result.end = End::NotStarted;
    result.error = started;
    return result;
  }
  result.waited = true;
  // A transfer over before it was handed back (a write the device took at
  // once) is read from its OVERLAPPED. A failure is asked for all the same,
  // for its error; a stop that must win is looked at first below.
  if (!wait.stopFirst && HasOverlappedIoCompleted(&overlapped) && overlapped.Internal == 0) {
    result.transferred = static_cast<DWORD>(overlapped.InternalHigh);
    return result;
  }
  if (!completion) {
    collect(file, overlapped, result, TRUE);
    return result;
  }
  if (!wait.stopFirst) {
    // Most transfers are over as soon as they are handed over: their result
    // is taken without a wait on the event.
    DWORD early = 0;
    if (GetOverlappedResult(file, &overlapped, &early, FALSE)) {
      result.transferred = early;
      return result;
    }
    if (const DWORD error = GetLastError(); error != ERROR_IO_INCOMPLETE) {
      result.error = error;
      return result;
    }
  }

  HANDLE waits[2];
  DWORD handles = 0;
  if (wait.stop && wait.stopFirst) waits[handles++] = wait.stop;
  const DWORD completionIndex = handles;
  waits[handles++] = completion;
  if (wait.stop && !wait.stopFirst) waits[handles++] = wait.stop;
  const DWORD woke = WaitForMultipleObjects(handles, waits, FALSE, wait.timeout);
  if (woke == WAIT_OBJECT_0 + completionIndex) {
    collect(file, overlapped, result, TRUE);
    return result;
  }
  if (woke == WAIT_TIMEOUT) {
    result.end = End::TimedOut;
  } else if (woke >= WAIT_OBJECT_0 && woke < WAIT_OBJECT_0 + handles) {
    result.end = End::Stopped;
  } else {
    result.end = End::WaitFailed;
    result.waitResult = woke;
    result.waitError = GetLastError();
  }
  if (!CancelIo(file)) result.cancelError = GetLastError();
  // Always waited for, also when the cancel failed: returning while the
  // transfer may still land would leave the device writing into a freed
  // buffer and record.
  collect(file, overlapped, result, TRUE);
  return result;
}

}  // namespace

Result OverlappedTransfer::read(HANDLE file, HANDLE completion, void* buffer, DWORD size, const Wait& wait) {
  return run(true, file, completion, buffer, size, wait);
}

Result OverlappedTransfer::write(HANDLE file, HANDLE completion, const void* buffer, DWORD size, const Wait& wait) {
  return run(false, file, completion, const_cast<void*>(buffer), size, wait);
}
