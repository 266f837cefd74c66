// The second process of the foundation's two-process tests. Started by the
// tests through CreateProcessA in the same root:
//   common_test_peer exit <code>
//   common_test_peer wait <event>                       ends when the event is set
//   common_test_peer store <first> <count> <ready> <go>  adds records first.. and
//                                                       removes every odd one
//   common_test_peer log <file> <count> <tag> <ready> <go>
// "ready" is set once the peer is set up; it then waits for "go", so that both
// processes work at the same time.
#include "export/Common/BasicLogger.h"
#include "export/Common/Event.h"
#include "export/Common/Localize.h"
#include "export/Common/PersistenceStore.h"
#include "platform/kernel/kernel.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kBound = 60000;

bool meet(const std::string& ready, const std::string& go) {
  Event readyEvent(ready);
  Event goEvent(go);
  readyEvent.set();
  return goEvent.wait(kBound);
}

int store(unsigned first, unsigned count, const std::string& ready, const std::string& go) {
  Localize::createInstance(nullptr);
  PersistenceStore* persistence = PersistenceStore::getInstance();
  if (!meet(ready, go)) return 10;
  for (unsigned handle = first; handle < first + count; ++handle) {
    if (persistence->setEntry("PrinterStore", handle, "<Portname>peer" + std::to_string(handle) + "</Portname>") != 0)
      return 11;
    if (handle % 2 == 1 && persistence->removeEntry("PrinterStore", handle) != 0) return 12;
  }
  PersistenceStore::destroyInstance();
  Localize::destroyInstance();
  return 0;
}

int log(const std::string& file, int count, const std::string& tag, const std::string& ready, const std::string& go) {
  BasicLogger logger(file);
  if (!meet(ready, go)) return 10;
  for (int i = 0; i < count; ++i) logger.log(logChannelServer, 1, tag + " line " + std::to_string(i) + " end");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "exit") return std::atoi(args[1].c_str());
    if (args.size() == 2 && args[0] == "wait") return Event(args[1]).wait(kBound) ? 0 : 1;
    if (args.size() == 5 && args[0] == "store")
      return store(static_cast<unsigned>(std::atoi(args[1].c_str())), static_cast<unsigned>(std::atoi(args[2].c_str())),
                   args[3], args[4]);
    if (args.size() == 6 && args[0] == "log") return log(args[1], std::atoi(args[2].c_str()), args[3], args[4], args[5]);
  } catch (...) {
    return 20;
  }
  return 2;
}
