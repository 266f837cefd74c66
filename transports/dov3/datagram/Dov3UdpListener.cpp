/*
 * Runs a UDP socket whose receiving thread passes the datagrams from one device port up to peer 0,
 * while writes leave on the caller's thread. Both sides share the target, which the receiver moves
 * to the latest sender unless it is pinned. Closing the socket is what ends the receiver's wait at
 * destruction.
 */
#include "transports/dov3/datagram/Dov3UdpListener.h"

#include "export/Common/Exception.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/datagram/Dov3SourceAddressVisitor.h"

DWORD Dov3UdpListener::startWait = 1000;

Dov3UdpListener::Dov3UdpListener(const std::string& propertyText) {
  // A property that cannot be read leaves its port 0; a local port of 0 lets the system choose
  // one, which getLocalPort then reports.
  LONG value = 0;
  if (getLongProperty(propertyText, PropertyKey::IpPort, value) == 0) devicePort = static_cast<USHORT>(value);
  value = 0;
  if (getLongProperty(propertyText, PropertyKey::LocalIpPort, value) == 0) localPort = static_cast<USHORT>(value);
  initialize();
}

Dov3UdpListener::~Dov3UdpListener() {
  // The flag goes down before the socket closes, so a woken receiver does not loop again; the join
  // keeps the members alive until it has left.
  running = false;
  if (socket) socket->close();
  if (thread.joinable()) thread.join();
}

void Dov3UdpListener::initialize() {
  running = true;
  try {
    socket = std::make_unique<UdpSocket>();
    socket->bind(SocketAddress(0UL, localPort));
    // Started after bind: when bind throws, there is no thread and isReceiving stays false.
    thread = std::thread([this] { receiver(); });
    Sleep(startWait);
  } catch (const Exception& e) {
    dov3Log(1, "Dov3UdpListener::initialize() exception=" + std::to_string(e.getCode()));
  }
}

void Dov3UdpListener::receiver() {
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3UdpListener::receiver() thread start localUdpPort=" + std::to_string(localPort));
  while (running) {
    try {
      SocketAddress source;
      std::unique_ptr<Data> datagram = socket->receiveFrom(source);
      if (!datagram) break;  // closed here
      if (source.getPort() != devicePort || datagram->size() < 1) continue;
      {
        // Released before anything goes up, since the upper component may answer from this thread
        // with doWrite, which takes the same non-recursive lock.
        std::lock_guard<std::mutex> hold(targetLock);
        if (!pinned) {
          targetAddress = source.getAddress();
          targetPort = source.getPort();
        }
      }
      LinkedComponent* upper = getPeer(0);
      if (!upper) continue;
      Dov3SourceAddressVisitor visitor(source.getAddress(), source.getPort());
      visitor.setTarget(this);
      upper->doAccept(visitor);
      upper->doAccept(*datagram);
    } catch (const Exception& e) {
      // Winsock reports an earlier send that met a closed port as this error on a later receive;
      // the socket stays usable, so the loop goes on.
      if (e.getCode() == WSAECONNRESET) continue;
      if (dov3LogEnabled(8)) dov3Log(8, "Dov3UdpListener::receiver() exception=" + std::to_string(e.getCode()));
      running = false;
    }
  }
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3UdpListener::receiver() thread exit");
}

USHORT Dov3UdpListener::getLocalPort() {
  try {
    return socket ? socket->getLocalPort() : 0;
  } catch (const Exception&) {
    return 0;
  }
}

void Dov3UdpListener::setTarget(ULONG address, USHORT port) {
  std::lock_guard<std::mutex> hold(targetLock);
  targetAddress = address;
  targetPort = port;
}

// Target and flag change under one hold, so a datagram cannot move the target between the two.
void Dov3UdpListener::pinTarget(ULONG address, USHORT port) {
  std::lock_guard<std::mutex> hold(targetLock);
  targetAddress = address;
  targetPort = port;
  pinned = true;
}

void Dov3UdpListener::unpinTarget() {
  std::lock_guard<std::mutex> hold(targetLock);
  pinned = false;
}

void Dov3UdpListener::doWrite(Data& data) {
  ULONG address;
  USHORT port;
  {
    // Copies the pair and sends without the lock, so a slow send does not hold up the receiver.
    std::lock_guard<std::mutex> hold(targetLock);
    address = targetAddress;
    port = targetPort;
  }
  if (dov3LogEnabled(2))
    dov3Log(2, "Dov3UdpListener::doWrite() size=" + std::to_string(data.size()) +
                   " address=" + addressToString(address) + ":" + std::to_string(port));
  if (!socket) {
    data.setErrorCode(WSAENOTSOCK);
    return;
  }
  try {
    socket->sendTo(data, SocketAddress(address, port));
  } catch (const Exception& e) {
    data.setErrorCode(e.getCode());
  }
}

void Dov3UdpListener::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3UdpListener(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}
