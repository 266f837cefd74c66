#include "transports/dov3/channel/Dov3TcpAdapter.h"

#include "transports/dov3/channel/Dov3ConnectionLostVisitor.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/iplib/WinSockException.h"

Dov3TcpAdapter::Dov3TcpAdapter(const std::string& deviceAddress, USHORT devicePort)
    : deviceAddress(deviceAddress), devicePort(devicePort) {}

Dov3TcpAdapter::~Dov3TcpAdapter() {
  running = false;
  connected = false;
  if (socket) socket->close();
  joinReceiver();
}

void Dov3TcpAdapter::joinReceiver() {
  if (receiver.joinable() && receiver.get_id() != std::this_thread::get_id()) receiver.join();
}

DWORD Dov3TcpAdapter::doOpen() {
  auto trace = dov3Trace(2, [] { return "Dov3TcpAdapter::doOpen()"; });
  DWORD result = 0;
  // A receiving thread that ended by itself on a read error is joined
  // before its socket is replaced.
  joinReceiver();
  receiverExit.reset();
  try {
    TcpSocket* connecting = nullptr;
    {
      std::lock_guard<std::mutex> hold(socketLock);
      if (interrupted) THROW_WINSOCK("Dov3TcpAdapter::doOpen() interrupted", WSAEINTR);
      socket = std::make_unique<TcpSocket>();
      connecting = socket.get();
    }
    const SocketAddress remote(deviceAddress, devicePort);
    connecting->bind(SocketAddress(0UL, 0));
    // Not under the socket lock: an interrupt closes the socket to end it.
    connecting->connectWithin(remote, connectTimeout);
    localPort = connecting->getLocalPort();
    running = true;
    receiver = std::thread([this] { receive(); });
  } catch (const Exception& e) {
    running = false;
    result = e.getCode();
  } catch (const std::system_error&) {
    running = false;
    result = ERROR_NOT_ENOUGH_MEMORY;
  }
  trace.setResult(result);
  return result;
}

void Dov3TcpAdapter::receive() {
  while (running) {
    try {
      std::unique_ptr<Data> data = socket->receive();
      // Nothing comes once the socket was closed here.
      if (!data) break;
      if (LinkedComponent* upper = getPeer(0)) upper->doAccept(*data);
    } catch (const Exception& e) {
      handleReceiverException(e);
    }
  }
  receiverExit.set();
}

int Dov3TcpAdapter::handleReceiverException(const Exception& exception) {
  const int code = exception.getCode();
  const bool wasConnected = connected;
  running = false;
  if (wasConnected && (code == 0 || code == WSAECONNRESET)) {
    if (dov3LogEnabled(8)) dov3Log(8, "Dov3TcpAdapter::handleReceiverException() error=" + std::to_string(code));
    Dov3ConnectionLostVisitor visitor;
    visitor.setTarget(this);
    if (LinkedComponent* upper = getPeer(0)) upper->doAccept(visitor);
  }
  return code;
}

DWORD Dov3TcpAdapter::doClose() {
  auto trace = dov3Trace(2, [] { return "Dov3TcpAdapter::doClose()"; });
  DWORD result = 0;
  running = false;
  if (socket) {
    try {
      socket->shutdown(SD_SEND);
    } catch (const Exception& e) {
      // A connection the device already ended cannot be shut down; the
      // socket is closed all the same.
      result = e.getCode();
    }
    socket->close();
    // The receiving thread ends now (its read returns nothing) and sets
    // receiverExit; joining it is the wait.
    joinReceiver();
    std::lock_guard<std::mutex> hold(socketLock);
    socket.reset();
  }
  trace.setResult(result);
  return result;
}

void Dov3TcpAdapter::doWrite(Data& data) {
  data.setTransferred(0);
  // Closed (the device dropped the channel and it is not open again): the
  // data stay, and the writer learns that nothing went.
  if (!socket) {
    data.setErrorCode(WSAENOTCONN);
    return;
  }
  try {
    socket->send(data);
  } catch (const Exception& e) {
    data.setErrorCode(e.getCode());
  }
}

void Dov3TcpAdapter::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3TcpAdapter(*this, getPeer(0));
  else visitor.doAtPrintAdapter(*this, getPeer(0));
}

void Dov3TcpAdapter::abortConnection() {
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3TcpAdapter::abortConnection()");
  connected = false;
  running = false;
  std::lock_guard<std::mutex> hold(socketLock);
  if (socket) socket->close();
}

void Dov3TcpAdapter::interrupt(bool on) {
  if (dov3LogEnabled(8)) dov3Log(8, std::string("Dov3TcpAdapter::interrupt() on=") + (on ? "1" : "0"));
  std::lock_guard<std::mutex> hold(socketLock);
  interrupted = on;
  // A socket not connected yet belongs to an open under way.
  if (on && socket && !running) socket->close();
}

void Dov3TcpAdapter::setConnected(bool value) {
  auto trace = dov3Trace(2, [value] { return std::string("Dov3TcpAdapter::setConnected() connected=") + (value ? "1" : "0"); });
  connected = value;
}
