// pnqtsim: the device simulator as a program, for tests that need the
// device in a process of its own. It runs the commands of its script file
// and command line, plugs the device in, signals its ready event and then
// serves its control socket until "quit", SIGINT or SIGTERM (sim/README.md).
#include "platform/kernel/kernel.h"
#include "sim/Script.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: pnqtsim [--root DIR] [--control NAME] [--ready EVENT] [--script FILE] [--no-plug]\n"
               "               [-c COMMAND]...\n");
}

int listenControl(const std::string& name) {
  const std::string path = sim::controlFolder() + "/" + name;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.empty() || name.find('/') != std::string::npos || path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
      ::listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool runCommand(sim::Script& script, const std::string& line, const char* where) {
  const std::string reply = script.run(line);
  if (reply.rfind("error", 0) == 0) {
    std::fprintf(stderr, "pnqtsim: %s: %s: %s\n", where, line.c_str(), reply.c_str());
    return false;
  }
  return true;
}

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
    } else {
      usage();
      return 2;
    }
  }

  // The signals are taken through a descriptor; every thread made from here
  // on inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  const int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);

  sim::SimDevice device;
  sim::Script script(device);
  if (!scriptFile.empty()) {
    std::ifstream in(scriptFile);
    if (!in) {
      std::fprintf(stderr, "pnqtsim: cannot read %s\n", scriptFile.c_str());
      return 2;
    }
    std::string line;
    while (std::getline(in, line))
      if (!runCommand(script, line, scriptFile.c_str())) return 2;
  }
  for (const auto& command : commands)
    if (!runCommand(script, command, "-c")) return 2;
  if (plug && !device.isPlugged() && !script.quitRequested()) {
    if (const DWORD error = device.plugIn()) {
      std::fprintf(stderr, "pnqtsim: plugging in failed with %u\n", error);
      return 1;
    }
  }

  const int listener = control.empty() ? -1 : listenControl(control);
  if (!control.empty() && listener < 0) {
    std::fprintf(stderr, "pnqtsim: cannot listen on %s\n", control.c_str());
    return 1;
  }
  HANDLE readyEvent = nullptr;
  if (!ready.empty()) {
    readyEvent = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
    if (readyEvent) SetEvent(readyEvent);
  }

  std::map<int, std::string> clients;  // descriptor -> bytes of an unfinished line
  while (!script.quitRequested()) {
    std::vector<pollfd> polled = {{signalFd, POLLIN, 0}};
    if (listener >= 0) polled.push_back({listener, POLLIN, 0});
    for (const auto& [fd, pending] : clients) polled.push_back({fd, POLLIN, 0});
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (polled[0].revents) break;  // SIGINT or SIGTERM
    std::size_t index = 1;
    if (listener >= 0 && polled[index++].revents) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) clients[fd];
    }
    for (; index < polled.size(); ++index) {
      if (!polled[index].revents) continue;
      const int fd = polled[index].fd;
      char buffer[4096];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        ::close(fd);
        clients.erase(fd);
        continue;
      }
      std::string& pending = clients[fd];
      pending.append(buffer, static_cast<std::size_t>(n));
      for (auto newline = pending.find('\n'); newline != std::string::npos; newline = pending.find('\n')) {
        const std::string line = pending.substr(0, newline);
        pending.erase(0, newline + 1);
        const std::string reply = script.run(line) + "\n";
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
      if (pending.size() > 65536) {  // no command is that long
        ::close(fd);
        clients.erase(fd);
      }
    }
  }
  for (const auto& [fd, pending] : clients) ::close(fd);
  if (listener >= 0) {
    ::close(listener);
    ::unlink((sim::controlFolder() + "/" + control).c_str());
  }
  device.unplug();
  if (readyEvent) CloseHandle(readyEvent);
  return 0;
}
