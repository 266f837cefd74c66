// A Win32 event, named or unnamed, optionally open to every account. Beside
// the plain signal it carries a failure signal: set(code) wakes the waiter
// with wait() answering false and the code readable through getResult(), so
// that a thread blocked on an answer can be woken with an error (cancelled,
// connection lost) as well as with the answer.
#pragma once

#include "platform/base/base.h"

#include <atomic>
#include <string>

class Event {
 public:
  // Creates the event (an empty name gives an unnamed one); with
  // openToEveryone its descriptor has a null access list.
  Event(bool manualReset, bool initiallySignalled, const std::string& name = {}, bool openToEveryone = false);
  // Opens an existing named event with full access.
  explicit Event(const std::string& name);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Signals with result 0.
  void set();
  // The failure signal: stores the code, marks the signal failed, signals.
  void set(DWORD code);
  // Clears the signal, the failure mark and the stored code.
  void reset();
  // True when signalled without the failure mark; false on time-out,
  // abandonment or a failure signal (whose mark this clears).
  bool wait(DWORD milliseconds);
  DWORD getResult() const { return result.load(); }

  HANDLE getHandle() const { return handle; }
  const std::string& getName() const { return name; }

 private:
  HANDLE handle = nullptr;
  std::string name;
  std::atomic<bool> failed{false};
  std::atomic<DWORD> result{0};
};
