// The test double of a transport plug-in, FakeTransport.so, and what tests
// share with it. Tests register it like a real plug-in (its module file
// "FakeTransport.dll" under "Transports\Local"), let the real loader load it,
// and script its devices through the control object that its export
// "FakeTransportGetControl" answers once it is loaded.
//
// Settings read by the plug-in itself (HKEY_LOCAL_MACHINE, kSettingsKey):
// the result of TransportInitialize, TransportGetInfo and TransportInstall,
// and its transport name and kind word. The plug-in appends the name of
// every export called to the value kCalls ("TransportInitialize;..."), so
// tests can see the calls even after the library has been unloaded.
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

namespace fake_transport {

inline constexpr const char* kModuleFile = "FakeTransport.dll";
inline constexpr const char* kSettingsKey = "Software\\PnqtTest\\FakeTransport";
inline constexpr const char* kInitializeResult = "InitializeResult";
inline constexpr const char* kInfoResult = "InfoResult";
inline constexpr const char* kInstallResult = "InstallResult";
inline constexpr const char* kTransportName = "TransportName";
inline constexpr const char* kTransportType = "TransportType";
inline constexpr const char* kCalls = "Calls";
inline constexpr const char* kDefaultName = "FAKE";
inline constexpr const char* kDefaultType = "LOCAL_TRANSPORT";
inline constexpr const char* kControlExport = "FakeTransportGetControl";

}  // namespace fake_transport

// How a scripted reply comes back for a request sent through a data visitor
// ("npaDataVisitor", "escCommandVisitor", "objectStoreDataVisitor",
// "cacheVisitor").
enum class FakeReplyMode {
  // Delivered to the device on the reader thread before the visit returns.
  OnTime,
  // The visit ends with the request's result code 1460; nothing arrives.
  NoReply,
  // As NoReply, but the reply is kept and delivered when the test calls
  // releaseLateReplies (after the waiting caller has given up).
  Late,
};

// The device side of an object-store exchange, written by a test: given the
// text of a request sent through "objectStoreDataVisitor", the packets the
// device sends back (the reply first, then events or stream blocks). Called
// on the thread of the visit; it must not wait for the reader thread.
class FakeObjectStoreResponder {
 public:
  virtual std::vector<std::vector<unsigned char>> answer(DWORD handle, const std::string& request) = 0;

 protected:
  ~FakeObjectStoreResponder() = default;
};

class FakeTransportControl {
 public:
  // Forgets scripts, devices and records (connections stay).
  virtual void reset() = 0;

  // Discovery: the property texts the discoverer reports.
  virtual void addDevice(const std::string& propertyText) = 0;
  virtual void setDiscoverResult(DWORD result) = 0;
  virtual int getDiscoverCount() = 0;
  virtual std::string getLastDiscoverParameters() = 0;
  virtual std::string getLastDiscoverSpecific() = 0;

  // Replies to the data visitors of the device, in order.
  virtual void queueReply(DWORD handle, const std::vector<unsigned char>& packet, FakeReplyMode mode) = 0;
  // The result every visitor of that name reports (0 unless set).
  virtual void setVisitorResult(const std::string& visitorName, DWORD result) = 0;
  // Every visit and write on the device's connections: "visitorName hex" or
  // "write hex" (hex: two lower-case digits per byte of the data).
  virtual std::vector<std::string> getVisits(DWORD handle) = 0;

  // Connections: the result of their first open, and what they saw.
  virtual void setOpenResult(DWORD handle, DWORD result) = 0;
  virtual int getOpenCount(DWORD handle, const std::string& connectionName) = 0;
  virtual int getCloseCount(DWORD handle, const std::string& connectionName) = 0;
  // Connections handed out for the device and not yet given back.
  virtual int getConnectionUsers(DWORD handle) = 0;

  // Unsolicited traffic, delivered on the plug-in's reader thread to the
  // device that holds connections of the handle.
  virtual void deliverPacket(DWORD handle, const std::vector<unsigned char>& packet) = 0;
  virtual void deliverNotification(DWORD handle, DWORD category, DWORD id) = 0;
  virtual void loseConnection(DWORD handle) = 0;
  virtual void releaseLateReplies() = 0;
  // True when everything posted to the reader thread has been delivered
  // within the time.
  virtual bool waitIdle(DWORD milliseconds) = 0;
  // Deliveries made so far (packets, notifications and replies).
  virtual int getDeliveryCount() = 0;

  // Writes on the device's connections: after okWrites further writes have
  // gone through, every write fails with result and transfers nothing;
  // result 0 lets writes through again.
  virtual void setWriteResult(DWORD handle, int okWrites, DWORD result) = 0;
  // A packet delivered on the reader thread right after the given number of
  // further writes on the device's connections (the device's answer to
  // data, such as the acknowledgement of a cancelled job).
  virtual void deliverAfterWrites(DWORD handle, int writes, const std::vector<unsigned char>& packet) = 0;

  // Answers the device's object-store requests in place of the queued
  // replies: what the responder gives is delivered in order on the reader
  // thread before the visit returns; nothing leaves the visit without an
  // answer (1460). Null removes the responder (reset does too).
  virtual void setObjectStoreResponder(DWORD handle, FakeObjectStoreResponder* responder) = 0;

  // The next close of a connection of the device has the reader thread
  // deliver the packet and waits for that delivery to end (bounded), as a
  // real adapter's close stops its reader and waits for the delivery in
  // flight. Whether it ended within the wait: getCloseWaitedForDelivery.
  virtual void deliverOnClose(DWORD handle, const std::vector<unsigned char>& packet) = 0;
  virtual bool getCloseWaitedForDelivery(DWORD handle) = 0;

 protected:
  virtual ~FakeTransportControl() = default;
};

using FakeTransportGetControlExport = FakeTransportControl* (*)();
