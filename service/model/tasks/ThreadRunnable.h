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

// Runs object->method() on the calling thread, which would only wait for it
// on another one (a thread made and joined per exchange costs more than the
// exchange); an exception becomes the result as it would on a thread.
template <class Object>
[[nodiscard]] DWORD runCaught(Object* object, typename MethodRunnable<Object>::Method method) {
  MethodRunnable<Object> runnable(object, method);
  return Thread::runHere(&runnable);
}
