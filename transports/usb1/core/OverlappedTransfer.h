// One overlapped read or write on an open handle, from its start to its end:
// the shared core of the USB end points (the HID and print read end points,
// the print write end point, the Bpd scan pipes and the overlapped file of
// the Cpd scan adapter).
//
// Invariant: when read or write returns, nothing refers to the caller's
// buffer or to the transfer record any more. A transfer that its wait gives
// up on (the stop event, the time-out, a failed wait) is cancelled and then
// waited for until the cancel has landed; a transfer that completed just
// before its cancel keeps its count. CancelIo reaches only the calling
// thread's transfers, so a transfer runs on one thread from start to end.
#pragma once

#include "platform/base/base.h"

class OverlappedTransfer {
 public:
  // How the transfer ended.
  enum class End {
    NotStarted,  // ReadFile or WriteFile failed at once; nothing was pending
    Completed,   // the transfer ended by itself, at once or while waited for
    Stopped,     // the stop event came first; the transfer was cancelled
    TimedOut,    // the time-out passed; the transfer was cancelled
    WaitFailed,  // the wait itself failed; the transfer was cancelled
  };

  struct Wait {
    // Ends the wait when signalled; none when null.
    HANDLE stop = nullptr;
    DWORD timeout = INFINITE;
    // A stop that is signalled together with the completion wins (for a
    // reader whose stop must end the job even when data came at the same
    // time). Otherwise a transfer already complete is taken at once.
    bool stopFirst = false;
  };

  struct Result {
    End end = End::Completed;
    // The transfer's own result: 0 or its Win32 error (the start's error
    // for NotStarted, usually ERROR_OPERATION_ABORTED after a cancel).
    DWORD error = 0;
    // Bytes moved, also those of a transfer cancelled partway.
    DWORD transferred = 0;
    // Whether the transfer went pending (false: it ended within the call
    // that started it).
    bool waited = false;
    // WaitFailed: what the wait answered and the last error it left.
    DWORD waitResult = 0;
    DWORD waitError = 0;
    // CancelIo's error when the cancel itself failed (the transfer was
    // waited for all the same); 0 otherwise.
    DWORD cancelError = 0;
  };

  // `completion` is the event the transfer signals (manual or automatic
  // reset); it is reset before the start, so that a completion left over from
  // an earlier transfer does not end this wait. Null: no event; the transfer
  // is waited for through the handle itself (GetOverlappedResult), which
  // serves only a wait without stop event and time-out, on a handle with one
  // transfer at a time. It spares the event's reset and signal, which cost
  // more than the rest of a short transfer.
  static Result read(HANDLE file, HANDLE completion, void* buffer, DWORD size, const Wait& wait);
  static Result write(HANDLE file, HANDLE completion, const void* buffer, DWORD size, const Wait& wait);
};
