// The base of what the tasks and the print writer hand to a Thread: run()'s
// result becomes the thread's exit code. MethodRunnable binds one object and
// one of its member operations (a task's runMethod, the writer's write).
#pragma once

#include "export/Common/Runnable.h"
#include "export/Common/Thread.h"

class ThreadRunnable : public Runnable {
 public:
  ~ThreadRunnable() override = default;
  [[nodiscard]] DWORD run() override = 0;
};

template <class Object>
class MethodRunnable : public ThreadRunnable {
 public:
  using Method = DWORD (Object::*)();

  MethodRunnable(Object* object, Method method) : object(object), method(method) {}

  [[nodiscard]] DWORD run() override { return (object->*method)(); }

 private:
  Object* object;
  Method method;
};

// Runs object->method() on a new thread and waits, without a time limit,
// for it to end; its result.
template <class Object>
[[nodiscard]] DWORD runOnWorkerThread(Object* object, typename MethodRunnable<Object>::Method method) {
  MethodRunnable<Object> runnable(object, method);
  Thread thread(&runnable);
  thread.startAndWait();
  DWORD code = 1;
  thread.getExitCode(code);
  return code;
}
