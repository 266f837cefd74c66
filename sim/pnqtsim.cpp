// pnqtsim: the device simulator as a program, for tests that need the
// device in a process of its own. It runs the commands of its script file
// and command line, plugs the device in, signals its ready event and then
// serves its control socket until "quit", SIGINT or SIGTERM (sim/README.md).
//
// One thread runs every command, so commands never race each other. A wait
// command does not hold that thread: the client that gave it gets its answer
// when the device changes enough or its time is up, while the other clients
// are served and a signal still ends the program.
#include "platform/base/scoped.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/lifetime.h"
#include "sim/Script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// No command is that long; a client that sends more without a line end is cut off.
constexpr std::size_t kMaxLine = 65536;
// A script file is a list of commands, not a stream without end.
constexpr std::size_t kMaxScriptFile = 16 << 20;
// Replies a client has not taken yet, beyond which its commands wait.
constexpr std::size_t kMaxUnsent = 1 << 20;
// Clients served at once; more wait in the listen backlog.
constexpr std::size_t kMaxClients = 64;

void usage(FILE* stream) {
  std::fprintf(stream,
               "usage: pnqtsim [--root DIR] [--control NAME] [--ready EVENT] [--script FILE] [--no-plug]\n"
               "               [-c COMMAND]...\n"
               "plays the device; commands (sim/README.md) come from the script, each -c and the\n"
               "control socket <root>/sim/NAME (default \"pnqtsim\"); it ends on \"quit\", SIGINT (unless started\n"
               "ignoring it, as a shell's background command) or SIGTERM\n");
}

using Descriptor = platform::ScopedFd;

// The whole script file; false (with the reason in `error`) when it cannot
// be read: missing, a folder, unreadable, too long.
bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.isValid()) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);  // a folder ends here: EISDIR
      return false;
    }
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kMaxScriptFile) {
      error = "longer than " + std::to_string(kMaxScriptFile) + " bytes";
      return false;
    }
  }
}

int listenControl(const std::string& name) {
  const std::string path = sim::controlFolder() + "/" + name;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.empty() || name.find('/') != std::string::npos || path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) return -1;
  ::unlink(path.c_str());
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(path.c_str(), 0600) != 0 || ::listen(fd.get(), 8) != 0)
    return -1;
  return fd.release();
}

// One connection to the control socket. Its commands run in the order they
// came; while one waits, the ones after it wait their turn.
struct Client {
  explicit Client(int fd) : socket(fd) {}
  Descriptor socket;
  std::string in;   // received, not yet run
  std::string out;  // replies not yet sent
  std::optional<sim::Wait> wait;
  bool ended = false;  // the client sends nothing more
  bool gone = false;   // nor takes replies: they are dropped

  bool hasLine() const { return in.find('\n') != std::string::npos; }
  bool finished() const { return ended && !wait && !hasLine() && out.empty(); }
};

class Simulator {
 public:
  // `signals`: the descriptor that SIGINT and SIGTERM come through.
  explicit Simulator(int signals) : signals_(signals), changes_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Any change of the device can meet a wait; the loop is woken to look.
    const auto wake = [fd = changes_.get()] {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
    };
    device_.setChangeListener(wake);
    script_.setChangeListener(wake);
    // The printer acknowledges the host's NUL flush of a job whose data
    // ended without the end-of-job sequence at the first block, as the
    // device does: such a job ends as soon as its data. "cancel-ack-after 0"
    // makes a printer that stays silent (the host's flush then runs out).
    device_.setCancelAcknowledgeAfter(1);
  }
  ~Simulator() { device_.setChangeListener({}); }

  bool valid() const { return signals_.isValid() && changes_.isValid(); }

  sim::SimDevice& device() { return device_; }
  bool quitRequested() const { return script_.quitRequested(); }
  bool signalled() const { return signalled_; }

  // A start-up command: false when it fails (the reason on stderr) or a
  // signal came while it waited.
  bool runStartUp(const std::string& line, const std::string& where) {
    std::optional<sim::Wait> wait;
    std::string reply = script_.start(line, wait);
    if (wait) {
      for (;;) {
        const bool met = wait->met();
        if (met || Clock::now() >= wait->deadline) {
          reply = sim::Script::waitAnswer(met);
          break;
        }
        pollfd polled[] = {{signals_.get(), POLLIN, 0}, {changes_.get(), POLLIN, 0}};
        if (::poll(polled, 2, timeoutUntil(wait->deadline)) < 0 && errno != EINTR) return false;
        if (polled[0].revents) {
          signalled_ = true;
          return false;
        }
        if (polled[1].revents) drainChanges();
      }
    }
    if (reply.rfind("error", 0) == 0) {
      std::fprintf(stderr, "pnqtsim: %s: %s: %s\n", where.c_str(), line.c_str(), reply.c_str());
      return false;
    }
    return true;
  }

  // Serves the control socket until "quit" or a signal.
  void serve(int listener) {
    std::vector<pollfd> polled;
    std::vector<Client*> polledClients;
    while (!script_.quitRequested()) {
      polled.assign({{signals_.get(), POLLIN, 0}, {changes_.get(), POLLIN, 0}, {-1, 0, 0}});
      if (listener >= 0 && clients_.size() < kMaxClients) polled[2] = {listener, POLLIN, 0};
      polledClients.clear();
      std::optional<Clock::time_point> nextDeadline;
      for (const auto& client : clients_) {
        short events = 0;
        if (!client->ended && client->in.size() < kMaxLine) events |= POLLIN;
        if (!client->out.empty()) events |= POLLOUT;
        // Without events its hang-up would be reported on every turn.
        if (events) {
          polled.push_back({client->socket.get(), events, 0});
          polledClients.push_back(client.get());
        }
        if (client->wait && (!nextDeadline || client->wait->deadline < *nextDeadline))
          nextDeadline = client->wait->deadline;
      }
      const int timeout = nextDeadline ? timeoutUntil(*nextDeadline) : -1;
      if (::poll(polled.data(), polled.size(), timeout) < 0) {
        if (errno == EINTR) continue;
        std::fprintf(stderr, "pnqtsim: poll: %s\n", std::strerror(errno));
        return;
      }
      if (polled[0].revents) {
        signalled_ = true;
        return;
      }
      if (polled[1].revents) drainChanges();
      if (polled[2].revents) acceptClients(listener);
      for (std::size_t i = 0; i < polledClients.size(); ++i) {
        Client& client = *polledClients[i];
        const short revents = polled[3 + i].revents;
        if (revents & (POLLOUT | POLLERR | POLLHUP)) flush(client);
        if (revents & (POLLIN | POLLERR | POLLHUP)) receive(client);
      }
      for (const auto& client : clients_) {
        runLines(*client);
        if (script_.quitRequested()) break;
      }
      for (const auto& client : clients_) flush(*client);
      std::erase_if(clients_, [](const std::unique_ptr<Client>& client) { return client->finished(); });
    }
  }

 private:
  static int timeoutUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, sim::Script::kMaxMilliseconds));
  }

  void drainChanges() {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t n = ::read(changes_.get(), &count, sizeof count);
  }

  void acceptClients(int listener) {
    while (clients_.size() < kMaxClients) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) return;
      clients_.push_back(std::make_unique<Client>(fd));
    }
  }

  void receive(Client& client) {
    while (!client.ended && client.in.size() < kMaxLine) {
      char buffer[4096];
      const ssize_t n = ::recv(client.socket.get(), buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n <= 0) {
        // Its last line may lack the line end; it is run all the same.
        if (n == 0 && !client.in.empty() && client.in.back() != '\n') client.in += '\n';
        if (n < 0) client.gone = true;
        client.ended = true;
        return;
      }
      client.in.append(buffer, static_cast<std::size_t>(n));
    }
    if (!client.hasLine() && client.in.size() >= kMaxLine) {
      client.in.clear();
      client.ended = client.gone = true;
    }
  }

  // Answers a wait that is met or out of time and runs the lines that follow
  // up to the next wait. A client that does not take its replies gets no
  // more run for it until it does.
  void runLines(Client& client) {
    for (;;) {
      if (client.wait) {
        const bool met = client.wait->met();
        if (!met && Clock::now() < client.wait->deadline) return;
        client.wait.reset();
        reply(client, sim::Script::waitAnswer(met));
      }
      const auto newline = client.in.find('\n');
      if (script_.quitRequested() || newline == std::string::npos || client.out.size() >= kMaxUnsent) return;
      const std::string line = client.in.substr(0, newline);
      client.in.erase(0, newline + 1);
      const std::string answer = script_.start(line, client.wait);
      if (!client.wait) reply(client, answer);
    }
  }

  static void reply(Client& client, const std::string& answer) {
    if (!client.gone) client.out += answer + "\n";
  }

  static void flush(Client& client) {
    while (!client.out.empty()) {
      const ssize_t n = ::send(client.socket.get(), client.out.data(), client.out.size(), MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n < 0) {
        client.out.clear();
        client.ended = client.gone = true;
        return;
      }
      client.out.erase(0, static_cast<std::size_t>(n));
    }
  }

  const Descriptor signals_;
  // Declared before the device: its listener writes to it until the device goes.
  const Descriptor changes_;
  sim::SimDevice device_;
  sim::Script script_{device_};
  std::vector<std::unique_ptr<Client>> clients_;  // in the order they came
  bool signalled_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::string control, ready, scriptFile;
  std::vector<std::string> commands;
  bool plug = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--root" && hasValue) {
      platform::setRootPath(argv[++i]);
    } else if (arg == "--control" && hasValue) {
      control = argv[++i];
    } else if (arg == "--ready" && hasValue) {
      ready = argv[++i];
    } else if (arg == "--script" && hasValue) {
      scriptFile = argv[++i];
    } else if (arg == "-c" && hasValue) {
      commands.push_back(argv[++i]);
    } else if (arg == "--no-plug") {
      plug = false;
    } else if (arg == "--help") {
      usage(stdout);
      return 0;
    } else {
      const bool valued = arg == "--root" || arg == "--control" || arg == "--ready" || arg == "--script" || arg == "-c";
      std::fprintf(stderr, "pnqtsim: %s \"%s\"\n",
                   valued ? "no value for" : arg[0] == '-' ? "unknown option" : "unknown argument", arg.c_str());
      usage(stderr);
      return 2;
    }
  }

  // SIGINT and SIGTERM are taken through a descriptor. Blocked before any
  // thread is made (the device makes some), so that every thread inherits
  // the mask and none of them is ended by the signal. A blocked signal is
  // never discarded as ignored: a simulator started ignoring SIGINT (a
  // shell's background command) leaves it out, so that a terminal's Ctrl-C
  // goes to the script that started it, which ends it in its order.
  struct sigaction interrupt {};
  sigaction(SIGINT, nullptr, &interrupt);
  sigset_t signals;
  sigemptyset(&signals);
  if (interrupt.sa_handler != SIG_IGN) sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // A simulator outlives no script or test that started it.
  platform::endWithParent(SIGTERM);

  std::string script;
  if (!scriptFile.empty()) {
    std::string error;
    if (!readScriptFile(scriptFile, script, error)) {
      std::fprintf(stderr, "pnqtsim: cannot read the script %s: %s\n", scriptFile.c_str(), error.c_str());
      return 2;
    }
  }

  Simulator simulator(::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
  if (!simulator.valid()) {
    std::fprintf(stderr, "pnqtsim: cannot take signals or changes: %s\n", std::strerror(errno));
    return 1;
  }
  std::size_t lineNumber = 0;
  for (std::size_t at = 0; at < script.size() && !simulator.quitRequested();) {
    const std::size_t newline = std::min(script.find('\n', at), script.size());
    const std::string line = script.substr(at, newline - at);
    at = newline + 1;
    if (!simulator.runStartUp(line, scriptFile + ":" + std::to_string(++lineNumber)))
      return simulator.signalled() ? 0 : 2;
  }
  for (const auto& command : commands) {
    if (simulator.quitRequested()) break;
    if (!simulator.runStartUp(command, "-c")) return simulator.signalled() ? 0 : 2;
  }
  if (plug && !simulator.device().isPlugged() && !simulator.quitRequested()) {
    if (const DWORD error = simulator.device().plugIn()) {
      std::fprintf(stderr, "pnqtsim: plugging in failed with %u\n", error);
      return 1;
    }
  }

  const Descriptor listener(control.empty() ? -1 : listenControl(control));
  if (!control.empty() && !listener.isValid()) {
    std::fprintf(stderr, "pnqtsim: cannot listen on %s\n", control.c_str());
    return 1;
  }
  platform::ScopedHandle readyEvent;
  if (!ready.empty()) {
    readyEvent.reset(CreateEventA(nullptr, TRUE, FALSE, ready.c_str()));
    if (readyEvent) SetEvent(readyEvent.get());
  }

  simulator.serve(listener.get());

  if (listener.isValid()) ::unlink((sim::controlFolder() + "/" + control).c_str());
  simulator.device().unplug();
  return 0;
}
