// Whether an address answers the system's ping program: started detached,
// looked at after a first wait, given a second wait to end. The answer is
// yes only when the program ended in time with exit code 0: a ping that
// ends at once because the address is unreachable is no answer.
#pragma once

#include "platform/base/base.h"

#include <string>

class Pinger {
 public:
  // Address in host order.
  bool ping(ULONG address);

  // Milliseconds before looking, and how long to look.
  DWORD firstWait = 1000;
  DWORD secondWait = 2000;
  // The program started; tests name a stand-in.
  std::string program = "ping";
};
