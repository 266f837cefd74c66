// One object-store request of a Bpd scanner and its answer: the request goes
// through the transport's "objectStoreDataVisitor" on a thread of the task's
// own while the task observes the device; the device's response or exception
// with the same request id becomes the reply. The exchange is either waited
// for (doExecute) or left running in the background (executeBackground).
// Used by BpdScanner's sendRequest and sendRequestAsync.
//
// A run still going is never killed: stopping it marks it stopped (from then
// on it writes nothing into the caller's reply), detaches it from the device
// and waits for its thread, which ends when the transport's visit returns
// (the transport bounds its own wait). abandon does the first two steps only,
// for an owner that must not wait on the thread it runs on; such a task is
// kept until isFinished and then destroyed.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"
#include "service/model/tasks/ThreadRunnable.h"

class Device;
class LinkedComponent;
class Thread;

class ObjectStoreBidiTask : public Task, public Observer {
 public:
  // reply (not owned) must live as long as the task.
  ObjectStoreBidiTask(Device* device, LinkedComponent* connection, int requestId, const std::string& request,
                      std::string* reply);
  // Stops a run still going (see above).
  ~ObjectStoreBidiTask() override;

  // Runs the exchange and waits for it: 0 (reply set), 87 for an exception
  // answer (reply set), or the transport's error.
  DWORD doExecute() override;
  DWORD executeBackground() { return doExecuteBackground(); }
  // Stops a run of this task still going, starts the exchange and returns: 0.
  virtual DWORD doExecuteBackground();
  // Stops a run still going and waits for its thread: 0.
  DWORD shutdownThread();
  void abandon();
  // No thread of the task is running.
  bool isFinished();
  // Waits for the thread of the current or last run to end; true when it
  // has (or there is none).
  bool waitUntilFinished(DWORD milliseconds);

  // The thread body.
  DWORD runMethod();
  using Observer::doUpdate;
  // On the transport's reader thread.
  void doUpdate(Data& packet) override;

  bool isErrorReply();
  int getRequestId() const { return requestId; }

 private:
  // Stops a run still going and starts a new one on the task's thread,
  // waiting for its end or not.
  void startRun(bool waitForEnd);

  Device* device;
  int requestId;
  bool errorReply = false;
  std::string request;
  std::string* reply;
  LinkedComponent* connection;
  std::unique_ptr<Thread> thread;
  std::atomic<bool> running{false};
  MethodRunnable<ObjectStoreBidiTask> runnable;
  // Guards the reply, errorReply and the flags below between the run, the
  // reader thread and a stop.
  std::mutex lock;
  bool stopRequested = false;
  bool answered = false;
};
