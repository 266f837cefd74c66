// Sends the host-configuration query to the broadcast address of every
// local subnet and of every additional network asked for, waits for the
// answers and keeps one record per answer of the last pass. The discoverer
// and the address configurer share the process's client; one pass runs at a
// time (a second caller waits for the first).
//
// The target table keeps every network ever entered (so a pass costs the
// answer wait once per network ever asked for, as the devices expect to be
// asked); records arrive on the channels' receiving threads and are kept
// under recordsLock. Lock order: passLock, then recordsLock.
#pragma once

#include "export/Common/Event.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/dov3/hostconfig/HcpDeviceRecord.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class HcpDiscoveryClient : public LinkedComponent {
 public:
  // Records one pass keeps at most: a flood of answers cannot exhaust memory.
  static constexpr size_t kMaxRecords = 4096;

  static HcpDiscoveryClient* getInstance();
  // At transport shut-down.
  static void destroyInstance();

  // networks: "address:mask;" entries (an entry without its ';' is
  // ignored); the local subnets are always asked. localPort: the local UDP
  // port of the queries and answers (0: any). thisPass: more entries, asked
  // in this pass only (a search that a user typed, not kept in the target
  // table). 0.
  DWORD discover(const std::string& networks, USHORT localPort, const std::string& thisPass = {});
  std::vector<HcpDeviceRecord> getRecords();
  // From the receiving threads: one answer of the current pass.
  void addRecord(const HcpDeviceRecord& record);
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

  // The target table, by broadcast address (for tests and logs).
  std::map<ULONG, std::string> getTargets();

  // How long each network's answers are awaited.
  DWORD answerWait = 2000;

 private:
  void addLocalSubnets(USHORT localPort);
  static void addNetworks(std::map<ULONG, std::string>& table, const std::string& networks, USHORT localPort);

  std::mutex passLock;
  std::map<ULONG, std::string> targets;  // under passLock
  std::mutex recordsLock;
  std::vector<HcpDeviceRecord> records;
  // Never signalled: the bounded wait for answers.
  Event answers{true, false};
};
