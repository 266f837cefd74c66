// The simulator's command language: one command per line, words separated
// by blanks, answered by one line ("ok", "ok <value>" or "error <text>").
// pnqtsim reads it from its script file, its command line and its control
// socket; ControlClient sends it from a test in another process. The
// commands are listed in sim/README.md.
#pragma once

#include "sim/SimDevice.h"

#include <string>

namespace sim {

class Script {
 public:
  explicit Script(SimDevice& device) : device_(device) {}
  // Runs one command; blank lines and lines starting with '#' answer "ok".
  std::string run(const std::string& line);
  bool quitRequested() const { return quit_; }

 private:
  SimDevice& device_;
  bool quit_ = false;
};

// A test's end of a pnqtsim control socket.
class ControlClient {
 public:
  ControlClient() = default;
  ~ControlClient();
  ControlClient(const ControlClient&) = delete;
  ControlClient& operator=(const ControlClient&) = delete;

  // The socket "<root>/sim/<name>". pnqtsim listens before it signals its
  // ready event (--ready), so a test waits for that event and connects once.
  bool connect(const std::string& name);
  // Sends one command and answers its reply line ("error connection" when
  // the program is gone).
  std::string command(const std::string& line, int milliseconds = 10000);

 private:
  int fd_ = -1;
  std::string pending_;
};

// The folder of control sockets: <root>/sim (made 0700 when missing).
std::string controlFolder();

}  // namespace sim
