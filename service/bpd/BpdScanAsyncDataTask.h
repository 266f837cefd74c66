// The part of a Bpd scanner that turns what the device sends on "bidi" into
// client callbacks: image bytes of "Scan.Data" blocks, job and page alerts,
// and the device's state texts, each to the clients whose data mask asks
// for them. It keeps the two flags that tell when a scan job has finished
// (the "Job.End" tag and the job state "Complete"), and answers the device's
// "Wait Next Original" with "done". One per scanner, made on first need and
// deleted by the scanner's last close; attached to the scanner as an
// observer while clients are registered.
//
// The callbacks run while the process-wide task lock is held, on the thread
// that delivered the block; a callback must not wait for a thread that
// registers or unregisters a client.
#pragma once

#include "service/model/events/AlertClient.h"
#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

class BpdScanner;

class BpdScanAsyncDataTask : public Task, public Observer {
 public:
  // The data mask bits, also the callbacks' type argument.
  static constexpr DWORD kScanData = 0x1000;
  static constexpr DWORD kJobAlert = 0x2000;
  static constexpr DWORD kStateText = 0x4000;

  explicit BpdScanAsyncDataTask(BpdScanner* scanner);
  ~BpdScanAsyncDataTask() override;

  // 87 for a client id already registered.
  DWORD registerClient(DWORD clientId, DWORD dataMask, AsyncDataCallback callback);
  DWORD unregisterClient(DWORD clientId);
  // The observer update: one block from the device, or a text the scanner
  // hands in.
  void updateClients(Data& block);
  using Observer::doUpdate;
  void doUpdate(Data& block) override { updateClients(block); }
  void handleScanDataCallbacks(const unsigned char* bytes, DWORD length);
  void doScanAlertCallbacks(DWORD flags, const std::string& text);
  void registrationNeeded(bool value);
  bool isRegistrationNeeded() const { return needsRegistration.load(); }

  void startJob(DWORD owner);
  // A job is being started: the data stream's packets are dropped until its
  // job start packet arrives, and job events until the device has named the
  // job (acceptEventsOf); then only that job's count.
  void awaitJobStart();
  void acceptEventsOf(const std::string& jobName);
  void acceptJobPackets() { jobStartSeen.store(true); }
  void jobFinished();
  bool jobNotFinished() const { return !(completeSeen.load() && jobEndSeen.load()); }
  void sendJobEndIfDone();
  // The watchdog expired: the clients learn it and the job counts as finished.
  void dataTimeout();

  LONG getByteTotal() const { return byteTotal.load(); }
  LONG getBlockCount() const { return blockCount.load(); }

 private:
  struct Client {
    DWORD mask = 0;
    AsyncDataCallback callback = nullptr;
  };

  void handleEvent(const unsigned char* bytes, int length);
  bool isEventOfThisJob(const std::string& objName);
  // The client's entry, looked up under the map lock; false when it is gone.
  bool findClient(DWORD clientId, Client& client);
  std::map<DWORD, Client> copyClients();

  BpdScanner* scanner;
  std::atomic<bool> needsRegistration{true};
  std::atomic<bool> jobStartSeen{true};
  // The job whose events count: the one the device named last for this
  // scanner's start, none before. Events of another job on this scanner's
  // observer come from a job of an earlier server.
  std::mutex eventJobLock;
  std::string eventJob;
  std::atomic<bool> jobEndSeen{false};
  std::atomic<bool> completeSeen{false};
  std::map<DWORD, Client> clients;
  std::atomic<LONG> byteTotal{0};
  std::atomic<LONG> blockCount{0};
  std::atomic<DWORD> jobOwner{0};
};
