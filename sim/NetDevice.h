// NetDevice: a network all-in-one on one IPv4 address, played with plain
// host sockets for the network transports' tests (on loopback, or inside a
// private network namespace where discovery broadcasts reach it).
//
// A DOV3 device listens on its TCP port for print, scan and HID channels
// (channel-open frame, tickle, stream frames), answers cache requests, scan
// host registrations (and then sends its panel reports by UDP to the
// registered hosts), host-configuration queries (a TXT record describing
// itself) and HCP1 set-address datagrams. A DAZ1 device answers discovery,
// get-cache, open and close, takes sequenced ForwardData with
// acknowledgements and keep-alives, sends its answers as DeviceData and
// takes a new address from Configure. What the printer and scanner answer
// comes from DeviceCore, as on USB. Faults: refuse connections, reset one
// mid-job, go silent, delay, drop or duplicate datagrams, acknowledge late
// or never, cut the datagrams it sends, read its channels slowly, come
// back under a new address.
// Everything received is recorded.
#pragma once

#include "platform/base/scoped.h"
#include "sim/Device.h"
#include "sim/DeviceCore.h"
#include "sim/NetPackets.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace sim {

enum class NetProtocol { Dov3, Daz1 };

struct NetConfig {
  NetProtocol protocol = NetProtocol::Dov3;
  DeviceCore::Settings device;
  std::uint32_t address = 0x7F000001;  // host order
  // 0: taken from the interface that holds the address.
  std::uint32_t mask = 0;
  // Where the device also takes broadcasts: "auto" (the interface's
  // broadcast address, none on loopback), "none" or a dotted address.
  std::string broadcast = "auto";
  std::uint32_t gateway = 0;
  Mac mac = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
  std::string name = "SIMNET";  // host name, DAZ1 nickname
  int printServerPort = 1;      // 1 to 4: the port id word 1 << (port - 1)
  int addressSource = 0;        // 1: DHCP
  // Ports (the network's defaults; tests give their own).
  std::uint16_t tcpPort = 9100;     // DOV3 channels
  std::uint16_t udpPort = 9100;     // DOV3 cache requests, registrations; panel reports leave from it
  std::uint16_t probePort = 38184;  // DOV3 cache requests of the in-use probe
  std::uint16_t hcpPort = 5353;     // host-configuration queries
  std::uint16_t hcp1Port = 9580;    // HCP1 set-address
  std::uint16_t daz1Port = 38184;
  std::chrono::milliseconds tickleInterval{5000};  // DOV3 keep-alive; 0: none
  // A host-configuration query goes to every device of a network at once.
  // Like any multicast-DNS responder giving an answer that many give, the
  // device waits a random time in this range before answering, so that the
  // answers of hundreds of devices do not reach the asking host in one
  // burst (which its socket would drop). {0, 0}: answers at once.
  std::chrono::milliseconds hcpAnswerSpreadMin{20};
  std::chrono::milliseconds hcpAnswerSpreadMax{120};
  bool reverseMacBits = true;                      // the HCP MAC byte mapping
  std::uint32_t registerResult = 0;                // answer to a registration
  std::uint16_t setAddressStatus = 0;              // answer to HCP1
  std::uint32_t dhcpAddress = 0;  // address taken on a switch to DHCP; 0: keeps its own
  std::chrono::milliseconds deviceDataRetry{1000};  // DAZ1 DeviceData not acknowledged
  // DAZ1 session owner: auto (the first host that opens), none (always
  // unowned) or fixed (ownerAddress:ownerPort).
  enum class Owner { Auto, None, Fixed } owner = Owner::Auto;
  daz1::Owner fixedOwner;
};

struct NetFault {
  bool refuse = false;                  // TCP connections refused
  bool silent = false;                  // nothing answered, nothing sent
  std::chrono::milliseconds delay{0};   // every answer
  int drop = 0;                         // the next N datagrams received are dropped
  int duplicate = 0;                    // the next N datagrams sent go twice
  int reorder = 0;                      // the next N datagrams sent go after the one that follows each
  std::chrono::milliseconds ackLate{0};  // the DOV3 open tickle, the DAZ1 ForwardDataAck
  bool noAck = false;                   // neither comes
  int nack = 0;                         // DAZ1: the next N ForwardData answered with a Nack
  std::size_t cut = 0;                  // datagrams sent are cut to this many bytes (0: whole)
  std::uint32_t resetChannel = 0;       // DOV3 channel reset (RST) once resetAfter bytes came on it
  std::size_t resetAfter = 0;
  std::uint32_t resetSentChannel = 0;   // DOV3 channel reset (RST) once resetSentAfter bytes went out on it
  std::size_t resetSentAfter = 0;
  // A slow DOV3 device: each read of a channel takes at most readAtMost
  // bytes (0: all there is) and the next read of it waits readPause, so
  // that the host's sends fill the buffers and go in pieces.
  std::size_t readAtMost = 0;
  std::chrono::milliseconds readPause{0};
};

// What the device received, in arrival order.
struct NetReceived {
  std::string where;  // "tcp:print", "tcp:scan", "tcp:hid", "udp:<port>"
  std::string from;   // "a.b.c.d:port"
  Bytes bytes;
};

class NetDevice final : public Device {
 public:
  explicit NetDevice(const NetConfig& config);
  ~NetDevice() override;  // stops
  NetDevice(const NetDevice&) = delete;
  NetDevice& operator=(const NetDevice&) = delete;

  // Opens the sockets and starts answering; "" or why it cannot.
  std::string start();
  void stop();
  bool running() const;
  NetConfig config() const;
  // Changes take effect at the next start.
  void setConfig(const NetConfig& config);
  void setFault(const NetFault& fault);
  NetFault fault() const;
  // Goes quiet (connections closed) and comes back after `after` on
  // `address`, which it adds to the interface of its old one when the
  // machine does not have it yet. The device's own address changes (HCP1,
  // DAZ1 Configure) take the same road.
  void readdress(std::uint32_t address, std::chrono::milliseconds after);
  // DOV3: a scan request from the panel (type 5) on the scan channel.
  void sendScanRequest(const Bytes& payload);
  // Raw bytes on an open DOV3 channel (1, 2, 4), unframed.
  void sendRaw(std::uint32_t channel, const Bytes& bytes);
  // One datagram from the device's main UDP port.
  void sendDatagram(std::uint32_t address, std::uint16_t port, const Bytes& bytes);
  // DAZ1: forgets the session's owner.
  void release();

  std::vector<NetReceived> received() const;
  std::vector<dov3::Registration> registrations() const;
  std::uint32_t currentAddress() const;
  // Why the last move to a new address failed ("" when none did).
  std::string lastError() const;
  // Called after every change that waitFor looks at (pnqtsim wakes its loop with it).
  void setChangeListener(std::function<void()> listener);

  // Device
  void addNpaRule(const NpaRule& rule) override;
  void clearNpaRules() override;
  void sendOnPrinterPipe(const Bytes& packet) override;
  void setJobsPending(int count) override;
  void setCancelAcknowledgeAfter(int nulBlocks) override;
  void refuseWrappedPackets(int count) override;
  void setCpdScan(const Bytes& image, std::size_t packetSize = 16384, std::uint8_t finalStatus = 0) override;
  void setEscReply(const Bytes& prefix, const Bytes& reply) override;
  void setBpdJob(const std::vector<ScanPage>& pages, std::size_t packetSize = 32768) override;
  void setHostMode(HostMode mode) override;
  void failMethod(const std::string& method) override;
  void setGlass(std::shared_ptr<const Glass> glass) override;
  void loadFeeder(std::vector<std::shared_ptr<const Glass>> pages) override;
  void emptyFeeder() override;
  std::size_t feederPages() const override;
  void setScannerCondition(const ScannerCondition& condition) override;
  ScannerCondition scannerCondition() const override;
  void setPrinterCondition(const PrinterCondition& condition) override;
  PrinterCondition printerCondition() const override;
  void queueHidReport(const Bytes& report) override;
  Bytes printData() const override;
  std::vector<Bytes> npaRequests() const override;
  std::vector<Bytes> escRequests() const override;
  std::vector<std::string> objectStoreRequests() const override;
  std::vector<ScanSettings> flatbedScans() const override;
  std::vector<ScanSettings> feederScans() const override;
  std::vector<AppList> appLists() const override;
  std::size_t count(const std::string& name) const override;
  void clearRecords() override;
  bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) const override;

 private:
  class CoreOutput;
  struct Connection;
  struct Port;
  struct Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
  };
  using Clock = std::chrono::steady_clock;

  // Under mutex_.
  std::string openSocketsLocked();
  void closeSocketsLocked();
  void changedLocked();
  void wakeLocked();
  void at(std::chrono::milliseconds delay, std::function<void()> action);
  void run();
  void acceptLocked();
  void readConnectionLocked(Connection& connection);
  void onChannelBytesLocked(Connection& connection, const Bytes& bytes);
  // What the print stream holds between reads.
  struct PrintStream {
    Bytes in;    // the start of an NPA packet not yet whole
    Bytes tail;  // the last bytes of print data, for a marker cut between reads
    bool inData = false;  // inside a job's print data: no packets until its end
  };
  // Takes the print stream's whole NPA packets and print data.
  void feedPrinterLocked(PrintStream& stream, const Bytes& bytes);
  void onScanBytesLocked(Connection& connection, const Bytes& bytes);
  void flushLocked(Connection& connection);
  void resetLocked(Connection& connection);
  void sendFrameLocked(std::uint32_t channel, Bytes payload);
  Connection* channelLocked(std::uint32_t channel);
  void readDatagramLocked(Port& port);
  void onDatagramLocked(Port& port, const Endpoint& from, const Bytes& bytes);
  void onDov3DatagramLocked(Port& port, const Endpoint& from, const Bytes& bytes);
  void onHcpLocked(Port& port, const Endpoint& from, const Bytes& bytes);
  void onHcp1Locked(Port& port, const Endpoint& from, const Bytes& bytes);
  void onDaz1Locked(Port& port, const Endpoint& from, const Bytes& bytes);
  // Sends from the unicast socket of `role`, with the datagram faults.
  void answerLocked(int role, const Endpoint& to, Bytes bytes);
  void sendDatagramNowLocked(int role, const Endpoint& to, const Bytes& bytes);
  Bytes cacheLocked() const;
  void endDaz1SessionLocked();
  void daz1DeviceDataLocked(Bytes bytes);
  void daz1SendNextLocked();
  void retransmitLocked(std::uint64_t generation);
  void moveLocked(std::uint32_t address, std::chrono::milliseconds after);
  void takeAddressLocked(std::uint32_t address, std::uint32_t mask, std::uint32_t gateway);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::uint64_t changes_ = 0;
  std::function<void()> changeListener_;
  NetConfig config_;
  NetFault fault_;
  std::unique_ptr<CoreOutput> output_;
  std::unique_ptr<DeviceCore> core_;
  std::vector<NetReceived> received_;
  std::vector<dov3::Registration> registrations_;
  std::map<std::string, Endpoint> scanHosts_;  // registered, by "address:port"
  std::uint32_t scanRequestNumber_ = 0;
  std::string lastError_;
  std::minstd_rand spread_;  // the host-configuration answer's wait

  // Sockets, opened and closed by start, stop and readdress.
  bool running_ = false;
  bool away_ = false;  // between leaving an address and taking the new one
  platform::ScopedFd listener_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::vector<std::unique_ptr<Port>> ports_;
  std::uint32_t broadcastAddress_ = 0;
  std::uint32_t mask_ = 0;
  struct HeldDatagram {
    int role;
    Endpoint to;
    Bytes bytes;
  };
  std::optional<HeldDatagram> held_;  // waiting for the next datagram (reorder)
  std::uint64_t socketsGeneration_ = 0;  // counts every open and close
  platform::ScopedFd wake_;  // eventfd
  bool stopping_ = false;
  std::multimap<Clock::time_point, std::function<void()>> timers_;
  std::thread thread_;

  // DAZ1 session.
  struct Daz1Session {
    bool owned = false;
    Endpoint owner;
    std::uint8_t lastAccepted = 0;  // the last ForwardData taken
    std::deque<Bytes> deviceData;   // waiting to be sent
    bool inFlight = false;
    std::uint8_t deviceSequence = 0;  // of the DeviceData in flight (or last sent)
    int retries = 0;
    std::uint64_t generation = 0;  // retransmissions of an older frame are dropped
  } daz1_;
  PrintStream daz1Print_;
  std::function<void()> daz1Transmit_;  // sends the DeviceData in flight
};

}  // namespace sim
