// A component of a chain that data and visitors pass along: the base of the
// device objects and of the transports' connection, protocol and adapter
// objects. Each component has two neighbours (peer 0 towards the service,
// peer 1 towards the device), a name, a number, a locked counter that the
// device classes raise and lower on transport connections, and an open count
// that lets several users share one open of the component.
#pragma once

#include "export/Common/LockedCounter.h"
#include "platform/base/base.h"

#include <atomic>
#include <mutex>
#include <string>

class Data;
class Notification;
class Visitor;

class LinkedComponent : public LockedCounter {
 public:
  LinkedComponent();
  ~LinkedComponent() override;
  LinkedComponent(const LinkedComponent&) = delete;
  LinkedComponent& operator=(const LinkedComponent&) = delete;

  // Peer 0 for which 0, peer 1 for any other value.
  virtual LinkedComponent* getPeer(int which);
  // Only which 0 and 1 are taken; false otherwise.
  virtual bool setPeer(int which, LinkedComponent* peer);
  // Does nothing.
  virtual void doAccept(Notification& notification);
  // The component takes no data: result code 1.
  virtual void doAccept(Data& data);
  // The component has no visit of its own: result 1.
  virtual void doAccept(Visitor& visitor);
  virtual void forwardToPeer0(Visitor& visitor);
  virtual void forwardToPeer1(Visitor& visitor);
  // Result code 1.
  virtual void doWrite(Data& data);
  [[nodiscard]] virtual DWORD doOpen();
  [[nodiscard]] virtual DWORD doClose();
  virtual void setName(std::string name);
  virtual std::string getName();
  virtual void setNumber(int number);
  virtual int getNumber();

  // Counted open: the first user's call runs doOpen, and only its success
  // counts. Opens and closes of one component run one at a time: a second
  // user waits for the first user's doOpen to end, so that two users never
  // both open, nor does one close while another opens.
  [[nodiscard]] DWORD open();
  // Counted close: the last user's call runs doClose and answers its result.
  DWORD close();
  LONG getOpenCount() const { return openCount.load(); }

 private:
  LinkedComponent* peer0 = nullptr;
  LinkedComponent* peer1 = nullptr;
  std::string name;
  int number = 0;
  // Held across doOpen and doClose; taken before the lower components'
  // (the chain opens and closes downwards).
  std::mutex openLock;
  std::atomic<LONG> openCount{0};
};
