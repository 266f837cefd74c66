// The simulator's command language: one command per line, words separated
// by blanks, answered by one line ("ok", "ok <value>" or "error <text>").
// pnqtsim reads it from its script file, its command line and its control
// socket; ControlClient sends it from a test in another process. The
// commands are listed in sim/README.md.
#pragma once

#include "platform/base/scoped.h"
#include "sim/NetDevice.h"
#include "sim/SimDevice.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// A wait command taken apart: it answers "ok" once `met` holds, or
// "error timeout" when `deadline` comes first.
struct Wait {
  const Device* device;  // whose changes can meet it
  std::function<bool()> met;
  std::chrono::steady_clock::time_point deadline;
};

class Script {
 public:
  // The bounds a command's numbers are held to, so that no command ties the
  // program up for long or asks for more memory than a test needs.
  static constexpr std::uint64_t kMaxMilliseconds = 600000;  // waits and delays
  static constexpr std::uint64_t kMaxImageBytes = 64 << 20;  // a Cpd image, all pages of a Bpd job
  static constexpr std::uint64_t kMaxKeepWaiting = 1000;     // alerts queued at once by an NPA rule

  static constexpr std::size_t kMaxNetDevices = 64;

  explicit Script(SimDevice& device) : device_(device) {}
  ~Script();  // stops the network devices
  // Runs one command; blank lines and lines starting with '#' answer "ok".
  // A wait is waited for here.
  std::string run(const std::string& line);
  // The same, except that a wait command is handed back in `wait` (its
  // answer then comes from the caller, who can do other work meanwhile).
  std::string start(const std::string& line, std::optional<Wait>& wait);
  static const char* waitAnswer(bool met) { return met ? "ok" : "error timeout"; }
  bool quitRequested() const { return quit_; }
  // Called on every change of a network device that a wait looks at.
  void setChangeListener(std::function<void()> listener);
  // The network device NAME (`net add`), or null.
  NetDevice* findNet(const std::string& name) const;

 private:
  std::string netCommand(const std::vector<std::string>& w, const std::string& line, std::optional<Wait>& wait);
  NetDevice& net(const std::string& name) const;

  SimDevice& device_;
  bool quit_ = false;
  std::function<void()> changeListener_;
  // Never removed while the program runs: a wait may look at one.
  std::map<std::string, std::unique_ptr<NetDevice>> nets_;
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
  // the program is gone, "error timeout" when no reply came in time). A late
  // reply to an earlier command is passed over, never taken for this one's.
  std::string command(const std::string& line, int milliseconds = 10000);
  // The two halves of command(), for a test that keeps a command (a wait)
  // outstanding: receive() answers the oldest reply not yet received.
  bool send(const std::string& line);
  std::string receive(int milliseconds = 10000);

 private:
  // The next reply line; false when none came by `deadline` (`reply` then
  // says why: "error timeout" or "error connection").
  bool nextReply(std::chrono::steady_clock::time_point deadline, std::string& reply);

  platform::ScopedFd fd_;
  std::string pending_;
  std::size_t unanswered_ = 0;  // commands sent whose replies were not read
};

// The folder of control sockets: <root>/sim (made 0700 when missing).
std::string controlFolder();

}  // namespace sim
