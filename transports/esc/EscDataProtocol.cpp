/*
 * Collects received bytes in a locked stream and hands up each packet once it is whole.
 */
#include "transports/esc/EscDataProtocol.h"

#include "export/Common/Data.h"

EscDataProtocol::EscDataProtocol() = default;

EscDataProtocol::~EscDataProtocol() = default;

std::vector<Data> EscDataProtocol::takePackets(const Data& data) {
  std::vector<Data> packets;
  std::lock_guard<std::mutex> guard(streamLock);
  if (data.size() > 0) stream.addData(data);
  for (;;) {
    Data packet;
    // One call may yield no packet or several; an unfinished one stays in the stream for the next
    // bytes.
    if (!stream.getNext(packet)) break;
    packets.push_back(packet);
  }
  return packets;
}

void EscDataProtocol::doAccept(Data& data) {
  // The lock is already released here, so an upper layer may call resetStream or takeStreamRest
  // while it handles a packet.
  for (Data& packet : takePackets(data)) passUpAccept(packet);
}

void EscDataProtocol::doWrite(Data& data) { passDownWrite(data); }

DWORD EscDataProtocol::doOpen() { return passDownOpen(); }

DWORD EscDataProtocol::doClose() { return passDownClose(); }

void EscDataProtocol::resetStream() {
  std::lock_guard<std::mutex> guard(streamLock);
  stream = FilterEscCommands();
}

Data EscDataProtocol::takeStreamRest() {
  std::lock_guard<std::mutex> guard(streamLock);
  return stream.takeAll();
}
