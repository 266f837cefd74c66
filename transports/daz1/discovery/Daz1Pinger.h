// Whether some device answers at an address: two GetCache requests over a
// cache connection, and a wait for anything the protocol hands up.
#pragma once

#include "export/Common/Event.h"
#include "service/model/frame/LinkedComponent.h"

#include <string>

class Daz1Pinger : public LinkedComponent {
 public:
  explicit Daz1Pinger(ULONG address);

  // True when a device answered; also true when no connection could be made
  // (an address that cannot be tested is not taken).
  bool isNodeActive();
  void doAccept(Data& data) override;
  using LinkedComponent::doAccept;

  DWORD requestPause = 200;
  DWORD answerWait = 1000;

 private:
  std::string transportText;
  Event answered{true, false};
  Event pause{true, false};
};
