// The job flags of one printer handle, kept by the job entry points of the
// service core from a job's start: the job is open, a cancel was asked for,
// a write is in progress. Held in JobStateStore.
#pragma once

#include <atomic>

class JobState {
 public:
  JobState();
  virtual ~JobState();

  void setOpen(bool value) { open = value; }
  bool isOpen() const { return open; }
  void setCancelRequested(bool value) { cancelRequested = value; }
  bool isCancelRequested() const { return cancelRequested; }
  void setWriting(bool value) { writing = value; }
  bool isWriting() const { return writing; }

 private:
  // Set and read by different entry points without a lock of their own.
  std::atomic<bool> open{true};
  std::atomic<bool> cancelRequested{false};
  std::atomic<bool> writing{false};
};
