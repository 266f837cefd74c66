// The top layer of a DAZ1 print or bidi connection, below the device object:
// writes go down, the device's packets come up, visitors enter here. When
// the protocol reports the connection lost, the session reopens the layers
// below on a recovery thread of its own, with a growing back-off after
// opens refused at once, and then tells the device object that the
// connection is back with the recovery packet (A5 00 05 40 FF 01 00 00), as
// if the device had sent it. A close always wins over a recovery: it
// interrupts an open in progress, waits for the recovery thread and leaves
// the layers closed.
//
// Lock: sessionLock guards the flags and the recovery thread object; no call
// down or up is made under it.
#pragma once

#include "export/Common/Event.h"
#include "platform/base/RestartableWorker.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/daz1/core/Daz1Recoverable.h"

#include <mutex>
#include <thread>

class Daz1Protocol;

class Daz1Session : public LinkedComponent, public Daz1Recoverable {
 public:
  static constexpr unsigned char kRecoveryPacket[8] = {0xA5, 0x00, 0x05, 0x40, 0xFF, 0x01, 0x00, 0x00};

  Daz1Session();
  ~Daz1Session() override;

  // The protocol at the bottom of the stack: a close interrupts its open.
  void setProtocol(Daz1Protocol* protocol) { this->protocol = protocol; }

  DWORD doOpen() override;
  DWORD doClose() override;
  void doWrite(Data& data) override;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

  // Ends a recovery for good and waits for its thread, leaving the layers
  // below as they are: called before the stack is unmade.
  void shutdown();

  void startRecovery() override;
  bool isRecovering();

  // A reopen refused at once is followed by a pause that makes up the
  // back-off from its start: first the first, doubled for each further one
  // up to the largest. A reopen that waited that long for its answer needs
  // no pause.
  DWORD firstBackOff = 1000;
  DWORD largestBackOff = 16000;

 private:
  // The recovery thread's body: the last open result.
  DWORD doSessionRecovery();
  void recoveryLoop();
  void joinRecovery();

  Daz1Protocol* protocol = nullptr;
  std::mutex sessionLock;
  bool closed = true;
  bool recovering = false;
  bool recoveryRunning = false;
  // A loss reported while a recovery ran: recover once more.
  bool recoverAgain = false;
  bool lowerOpen = false;
  platform::RestartableWorker recoveryThread;
  Event stopEvent{true, false};
};

// The single layer of a "configuration" connection: it cannot be opened
// (170) and only takes the address-setting visitor.
class Daz1ConfigurationSession : public Daz1Session {
 public:
  DWORD doOpen() override;
  DWORD doClose() override;
  // It has nothing below: 1.
  void doWrite(Data& data) override;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;
};
