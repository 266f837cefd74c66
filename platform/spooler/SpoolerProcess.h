// The spooler process: loads every port monitor recorded in the registry by
// its library name through InitializePrintMonitor2, keeps the ports each
// monitor lists, answers the requests of the other processes (transceive
// calls, port refreshes, AddPort, queued jobs) on its socket, and despools
// each queued job to its port's monitor: OpenPort, then per job
// StartDocPort, WritePort until every byte is taken and EndDocPort, and
// ClosePort once the port's despooler is done with it. A raw job prints while
// it is spooled: its despooler starts at its first bytes and reads the
// spool file behind the writer. A job stays "printing"
// after its data went until the monitor reports LAST_PAGE_EJECTED, which
// makes it printed once the document ended without a failure.
//
// It runs as the service "Spooler" of the layer's service manager, which
// starts it again when it dies; at its start it takes up the jobs its
// predecessor left printing (see recoverJob) before it prints anything.
//
// One despooler thread per port takes that port's jobs in id order. It keeps
// the port open from its first job on, as long as its jobs print and the
// monitors and their ports stay as they were (portsGeneration_); a job that
// did not print, a stop and any change of monitors or ports close it. Each
// connection is served on a thread of its own, so that a transceive command
// that runs long does not hold the others.
//
// Lock order: despoolLock_ before monitorsLock_; neither is held while a
// monitor routine runs (a monitor calls back into the spooler's functions).
#pragma once

#include "platform/base/base.h"
#include "platform/base/scoped.h"
#include "platform/spooler/DeferredCloser.h"
#include "platform/spooler/SpoolerChannel.h"
#include "platform/spooler/spooler.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::spooler {

struct JobRecord;

class SpoolerProcess final : public Host {
 public:
  SpoolerProcess();
  ~SpoolerProcess() override;
  SpoolerProcess(const SpoolerProcess&) = delete;
  SpoolerProcess& operator=(const SpoolerProcess&) = delete;

  // Serves until asked to stop, until the root folder is gone, or until it
  // was idle for the root's "SpoolerIdleExit" milliseconds; 0, or 1 when
  // another spooler process serves the root already (this one leaves), 2
  // when it cannot listen. `listening` runs once callers can connect,
  // before the monitors are loaded and the jobs that a process before this
  // one left are taken up (their requests wait meanwhile).
  int run(const std::function<void()>& listening = {});
  // Ends run() soon; from any thread.
  void requestStop();

  void handle(Message& request, Message& reply) override;

 private:
  struct Monitor;
  struct Despooler {
    std::string port;
    std::thread thread;
    bool wake = false;
    // The port as its monitor opened it, the despooler thread's alone.
    bool portOpen = false;
    std::shared_ptr<Monitor> openMonitor;
    HANDLE openPort = nullptr;
    unsigned openGeneration = 0;
  };
  struct XcvChannel {
    std::shared_ptr<Monitor> monitor;
    HANDLE handle = nullptr;
  };
  // A thread that serves connections one after the other; it ends after
  // a while without one.
  struct Connection {
    std::thread thread;
    std::atomic<bool> done{false};
  };

  void syncMonitors();
  std::shared_ptr<Monitor> loadMonitor(const std::string& name, const std::string& library);
  std::shared_ptr<Monitor> monitorNamed(const std::string& name);
  void refreshPorts();
  void refreshPorts(Monitor& monitor);

  void wakeDespooler(const std::string& port);
  void wakeForJob(DWORD jobId);
  void wakeForQueuedJobs();
  void despoolLoop(Despooler* despooler);
  DWORD nextJobFor(const std::string& port);
  void despool(DWORD jobId, Despooler& despooler);
  void closePort(Despooler& despooler);
  // Monitors or their ports changed: each despooler closes the port it
  // keeps before it takes its next job, an idle one at once.
  void portsChanged();
  void processJob(const JobRecord& job);
  void stopDespoolers();

  void dispatch(int fd);
  void serveLoop(Connection* connection);
  void serve(int fd);
  bool serving();
  void reapConnections(bool all);

  void xcvOpen(Message& request, Message& reply);
  void xcvData(Message& request, Message& reply);
  void xcvClose(Message& request, Message& reply);
  void addPort(Message& request, Message& reply);

  // Closes the spool files of ended jobs; made first, so that it ends after
  // the despoolers that hand it their files.
  DeferredCloser spoolFileCloser_;

  std::mutex monitorsLock_;
  std::map<std::string, std::shared_ptr<Monitor>> monitors_;  // by upper-case name
  std::map<DWORD, XcvChannel> xcvChannels_;
  // The standard local port monitor, built in; it lists no ports of its own
  // to refresh and delivers no jobs.
  std::shared_ptr<Monitor> localPorts_;
  DWORD nextXcvHandle_ = 1;

  std::mutex despoolLock_;
  std::condition_variable despoolChanged_;
  std::map<std::string, std::unique_ptr<Despooler>> despoolers_;  // by upper-case port name
  bool stopping_ = false;
  std::atomic<unsigned> portsGeneration_{0};
  // Set with stopping_: wakes a despooler that waits for a job's writer.
  ScopedHandle despoolStop_;

  std::atomic<bool> stopRequested_{false};
  std::atomic<unsigned long long> lastActivity_{0};
  ScopedFd wakePipeRead_;
  ScopedFd wakePipeWrite_;
  std::list<Connection> connections_;  // the accept thread's only
  // Accepted connections not taken yet, and the serving threads waiting for
  // one or serving one.
  std::mutex servingLock_;
  std::condition_variable servingChanged_;
  std::list<int> pending_;
  int idleServers_ = 0;
  int busyServers_ = 0;
  bool servingStops_ = false;
};

}  // namespace platform::spooler
