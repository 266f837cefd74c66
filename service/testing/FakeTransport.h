// The state of the fake transport plug-in while it is initialised: its
// connection manager, visitor manager, discoverer and reader thread, the
// scripts the tests set through FakeTransportControl, and what the plug-in
// saw. Made by TransportInitialize, deleted by TransportUninitialize.
#pragma once

#include "service/testing/FakeConnectionManager.h"
#include "service/testing/FakeDiscoverer.h"
#include "service/testing/FakeReader.h"
#include "service/testing/FakeTransportControl.h"
#include "service/testing/FakeVisitorManager.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class Data;
class Device;
class FakeConnection;
class FakeVisitor;

class FakeTransport : public FakeTransportControl {
 public:
  // The plug-in's current state, null while uninitialised.
  static FakeTransport* current();
  static void create();
  static void destroy();

  FakeTransport();
  ~FakeTransport() override;

  FakeConnectionManager& connectionManager() { return connections; }
  FakeVisitorManager& visitorManager() { return visitors; }
  FakeDiscoverer& discoverer() { return discovery; }

  // From the parts of the plug-in.
  void deviceAttached(DWORD handle, Device* device);
  void deviceReleased(DWORD handle);
  // A device whose connection is open receives deliveries, as a real
  // transport's reader thread serves an open channel.
  void connectionOpened(DWORD handle, Device* device);
  void connectionClosed(DWORD handle);
  // Records a write on a connection of the handle and scripts its outcome.
  void write(DWORD handle, Data& data);
  DWORD openResult(DWORD handle, const std::string& connectionName);
  void countClose(DWORD handle, const std::string& connectionName);
  // Runs the delivery scripted for the next close of the handle, if any.
  void deliverOnClosing(DWORD handle);
  void recordVisit(DWORD handle, const std::string& what, const Data* data);
  // Runs a fake visitor on a connection.
  void visit(FakeVisitor& visitor, FakeConnection& connection);
  std::vector<std::string> devicesToReport();
  void discovered(const std::string& parameters, const std::string& specific, bool isSpecific);
  DWORD discoverResult();

  // FakeTransportControl
  void reset() override;
  void addDevice(const std::string& propertyText) override;
  void setDiscoverResult(DWORD result) override;
  int getDiscoverCount() override;
  std::string getLastDiscoverParameters() override;
  std::string getLastDiscoverSpecific() override;
  void queueReply(DWORD handle, const std::vector<unsigned char>& packet, FakeReplyMode mode) override;
  void setVisitorResult(const std::string& visitorName, DWORD result) override;
  std::vector<std::string> getVisits(DWORD handle) override;
  void setOpenResult(DWORD handle, DWORD result) override;
  int getOpenCount(DWORD handle, const std::string& connectionName) override;
  int getCloseCount(DWORD handle, const std::string& connectionName) override;
  int getConnectionUsers(DWORD handle) override;
  void deliverPacket(DWORD handle, const std::vector<unsigned char>& packet) override;
  void deliverNotification(DWORD handle, DWORD category, DWORD id) override;
  void loseConnection(DWORD handle) override;
  void releaseLateReplies() override;
  bool waitIdle(DWORD milliseconds) override;
  int getDeliveryCount() override;
  void setWriteResult(DWORD handle, int okWrites, DWORD result) override;
  void deliverAfterWrites(DWORD handle, int writes, const std::vector<unsigned char>& packet) override;
  void setObjectStoreResponder(DWORD handle, FakeObjectStoreResponder* responder) override;
  void deliverOnClose(DWORD handle, const std::vector<unsigned char>& packet) override;
  bool getCloseWaitedForDelivery(DWORD handle) override;

 private:
  struct Reply {
    std::vector<unsigned char> packet;
    FakeReplyMode mode;
  };

  // Posts a delivery to the device of the handle as it is when the reader
  // runs it (nothing when no device holds connections then).
  void postDelivery(DWORD handle, std::function<void(Device&)> delivery);
  // The job that runs a delivery on the reader.
  std::function<void()> deliveryJob(DWORD handle, std::function<void(Device&)> delivery);
  // The device that holds or has opened connections of the handle (the
  // mutex is held).
  Device* findDevice(DWORD handle);
  // An object-store request answered by the handle's responder: false when
  // the handle has none.
  bool answerObjectStore(DWORD handle, Data* request);

  std::mutex mutex;
  std::map<DWORD, Device*> devices;
  std::map<DWORD, int> users;
  std::map<DWORD, std::deque<Reply>> replies;
  std::vector<std::pair<DWORD, std::vector<unsigned char>>> lateReplies;
  std::map<std::string, DWORD> visitorResults;
  std::map<DWORD, std::vector<std::string>> visits;
  std::map<DWORD, DWORD> openResults;
  std::map<std::pair<DWORD, std::string>, int> opens;
  std::map<std::pair<DWORD, std::string>, int> closes;
  std::vector<std::string> reportedDevices;
  int discoverCount = 0;
  DWORD discoverResultValue = 0;
  std::string lastDiscoverParameters;
  std::string lastDiscoverSpecific;
  int deliveries = 0;
  struct WriteScript {
    int okWrites = 0;
    DWORD result = 0;
  };
  std::map<DWORD, WriteScript> writeScripts;
  std::map<DWORD, std::deque<std::pair<int, std::vector<unsigned char>>>> afterWrites;
  std::map<DWORD, std::pair<Device*, int>> openDevices;
  std::map<DWORD, FakeObjectStoreResponder*> responders;
  std::map<DWORD, std::vector<unsigned char>> closeDeliveries;
  std::map<DWORD, bool> closeWaits;

  FakeConnectionManager connections;
  FakeVisitorManager visitors;
  FakeDiscoverer discovery;
  // Last, so that it ends (and delivers nothing more) before the rest goes.
  std::unique_ptr<FakeReader> reader;
};
