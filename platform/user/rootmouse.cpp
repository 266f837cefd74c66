// The root's mouse holder: "user/mouseholder" in the root holds the window
// and its process id while a window holds the mouse of the root.
#include "platform/user/RootChanges.h"
#include "platform/user/user.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

std::string holderPath() { return platform::rootPath() + "/user/mouseholder"; }

}  // namespace

namespace platform::user {

void setRootMouseHolder(HWND window) {
  if (window) {
    ::mkdir((platform::rootPath() + "/user").c_str(), 0700);
    const std::string path = holderPath();
    {
      std::ofstream file(path + ".new", std::ios::trunc);
      file << reinterpret_cast<std::uintptr_t>(window) << ' ' << ::getpid() << '\n';
    }
    std::rename((path + ".new").c_str(), path.c_str());
    // A driver waiting for a drag loop to take the mouse (or to give it
    // back) looks again at each change of the root.
    noteRootChange();
    return;
  }
  std::ifstream file(holderPath());
  std::uintptr_t held = 0;
  long pid = 0;
  if (file >> held >> pid && pid == ::getpid()) {
    ::unlink(holderPath().c_str());
    noteRootChange();
  }
}

HWND rootMouseHolder() {
  std::ifstream file(holderPath());
  std::uintptr_t held = 0;
  long pid = 0;
  if (!(file >> held >> pid) || !held) return nullptr;
  if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return nullptr;
  HWND window = reinterpret_cast<HWND>(held);
  return IsWindow(window) ? window : nullptr;
}

}  // namespace platform::user
