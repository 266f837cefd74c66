// The process-wide map from printer handle to its JobState, made on first
// use and destroyed in the service's stop sequence. The job entry points of
// the service core add a record at job start, look it up afterwards and
// remove it at job end (so that a cancel of one job does not reach the
// next); a record is held shared, so that a write still using it outlives
// its removal.
#pragma once

#include "export/Common/CriticalSection.h"
#include "platform/base/base.h"

#include <map>
#include <memory>

class JobState;

class JobStateStore {
 public:
  static JobStateStore* getInstance();
  static void destroyInstance();

  JobStateStore();
  virtual ~JobStateStore();
  JobStateStore(const JobStateStore&) = delete;
  JobStateStore& operator=(const JobStateStore&) = delete;

  // The handle's record, null when it has none.
  JobState* find(DWORD handle);
  // The handle's record shared with the caller, null when it has none.
  std::shared_ptr<JobState> hold(DWORD handle);
  // The handle's record, made (open) when it has none.
  JobState* add(DWORD handle);
  void remove(DWORD handle);
  // Deletes every record.
  void clear();

 private:
  std::map<DWORD, std::shared_ptr<JobState>> states;
  CriticalSection lock;
};
