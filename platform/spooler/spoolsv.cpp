// The spooler process of the root: started by the spooler's calls when none
// answers, it serves until asked to stop or until it has been idle long.
#include "platform/spooler/SpoolerProcess.h"

int main() {
  platform::spooler::SpoolerProcess spooler;
  return spooler.run();
}
