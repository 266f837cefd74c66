// CAIOTask: the handle through which callers create and run a task. The
// handle's factory makes the task of a type and keeps it behind its
// CAIOBaseTask part; destroying the handle deletes the whole task. Types
// without a task (0, 15 to 23, 27, anything outside 1..37) give an empty
// handle, whose operator-> answers null.
#pragma once

#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOTaskTypes.h"

class CAIOTask {
 public:
  CAIOTask();
  explicit CAIOTask(AIO_TASK_TYPE type);
  // The file name is not used: the handle stays empty.
  explicit CAIOTask(const char* file);
  virtual ~CAIOTask();
  CAIOTask(const CAIOTask&) = delete;
  CAIOTask& operator=(const CAIOTask&) = delete;

  CAIOBaseTask* operator->() const { return m_pTask; }
  // The factory itself: a new task of `type` for the caller to delete, null
  // for a type without a task or when memory is short.
  static CAIOBaseTask* NewTask(AIO_TASK_TYPE type);
  void CreateTask(AIO_TASK_TYPE) {}

 private:
  BOOL CreateTaskFromFile(const char*) { return TRUE; }
  BOOL CreateStateTask(AIO_TASK_TYPE type);

  CAIOBaseTask* m_pTask = nullptr;
};
