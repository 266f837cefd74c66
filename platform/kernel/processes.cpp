// Processes: CreateProcessA over posix_spawn for the project's own programs
// and the test doubles registered in the root, one thread that reaps the
// children and records their exit codes, the command line, and the
// process's end.
#include "platform/base/annotations.h"
#include "platform/base/utf8.h"
#include "platform/kernel/ObjectTable.h"
#include "platform/kernel/lifetime.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/auxv.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::kernel {
namespace {

constexpr const char* kCommandLineVariable = "PNQT_COMMAND_LINE";
// The program's name as it was asked for ("pnqtcoms.exe"), which process
// snapshots show: a test double runs another host file under it.
constexpr const char* kImageVariable = "PNQT_IMAGE";

std::atomic<WindowsPathMapper> pathMapper{nullptr};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string stripExe(const std::string& name) {
  if (name.size() > 4 && equalsIgnoreCase(name.substr(name.size() - 4), ".exe")) return name.substr(0, name.size() - 4);
  return name;
}

// The program part of a Windows path, in its own case:
// "C:\WINDOWS\system32\PnqtComs.exe" -> "PnqtComs".
std::string programName(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return stripExe(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The program part of a Windows path as programs are matched: "pnqtcoms".
std::string programKey(const std::string& path) { return toLowerAscii(programName(path)); }

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string registryOfPrograms() { return rootPath() + "/kernel/programs"; }

bool isProgramFile(const std::string& file, const std::string& path) {
  if (endsWith(file, ".so") || file.find(".so.") != std::string::npos) return false;
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The host file of a program name, or empty.
std::string resolveProgram(const std::string& name) {
  const std::string given = programName(name);
  const std::string key = toLowerAscii(given);
  if (key.empty() || key == "." || key == "..") return {};
  const std::string folder = platform::programFolder();
  // The name as written, or in lower case, is nearly always the file's: the
  // folder is read through (its hundreds of entries, a few tenths of a
  // millisecond before the child can start) only to match another case.
  for (const std::string& file : {given, key})
    if (isProgramFile(file, folder + "/" + file)) return folder + "/" + file;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    if (toLowerAscii(stripExe(file)) == key && isProgramFile(file, entry.path().string())) return entry.path().string();
  }
  std::ifstream doubles(registryOfPrograms());
  std::string line;
  while (std::getline(doubles, line)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    if (programKey(line.substr(0, tab)) == key) return line.substr(tab + 1);
  }
  return {};
}

// The candidates for the program of a command line without an application
// name: a quoted first token as it stands; an unquoted one is tried up to
// each blank in turn, as the system tries "C:\Program Files\x" piece by piece.
std::vector<std::string> programCandidates(const std::string& line) {
  std::size_t start = 0;
  while (start < line.size() && isBlank(line[start])) ++start;
  if (start < line.size() && line[start] == '"') {
    const auto close = line.find('"', start + 1);
    return {line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1)};
  }
  std::vector<std::string> candidates;
  for (std::size_t i = start; i <= line.size(); ++i)
    if (i == line.size() || isBlank(line[i]))
      if (i > start) candidates.push_back(line.substr(start, i - start));
  return candidates;
}

// The child's environment: the block given (or ours), with the root and the
// command line of the child set.
std::vector<std::string> childEnvironment(LPVOID block, bool unicode, const std::string& commandLine,
                                          const std::string& image) {
  std::vector<std::string> variables;
  if (block && unicode) {
    for (auto* p = static_cast<const char16_t*>(block); *p;) {
      variables.push_back(platform::utf8FromUtf16(p));
      while (*p) ++p;
      ++p;
    }
  } else if (block) {
    for (auto* p = static_cast<const char*>(block); *p; p += std::strlen(p) + 1) variables.emplace_back(p);
  } else {
    for (char** p = environ; p && *p; ++p) variables.emplace_back(*p);
  }
  std::erase_if(variables, [](const std::string& variable) {
    return variable.rfind("PNQT_ROOT=", 0) == 0 || variable.rfind(std::string(kCommandLineVariable) + "=", 0) == 0 ||
           variable.rfind(std::string(kImageVariable) + "=", 0) == 0;
  });
  variables.push_back("PNQT_ROOT=" + rootPath());
  variables.push_back(std::string(kCommandLineVariable) + "=" + commandLine);
  const auto slash = image.find_last_of("\\/");
  variables.push_back(std::string(kImageVariable) + "=" + (slash == std::string::npos ? image : image.substr(slash + 1)));
  return variables;
}

bool validPriorityClass(DWORD priorityClass) {
  switch (priorityClass) {
    case IDLE_PRIORITY_CLASS:
    case BELOW_NORMAL_PRIORITY_CLASS:
    case NORMAL_PRIORITY_CLASS:
    case ABOVE_NORMAL_PRIORITY_CLASS:
    case HIGH_PRIORITY_CLASS:
    case REALTIME_PRIORITY_CLASS:
      return true;
    default:
      return false;
  }
}

DWORD priorityClassOf(DWORD flags) {
  for (DWORD priorityClass : {IDLE_PRIORITY_CLASS, BELOW_NORMAL_PRIORITY_CLASS, ABOVE_NORMAL_PRIORITY_CLASS,
                              HIGH_PRIORITY_CLASS, REALTIME_PRIORITY_CLASS})
    if (flags & priorityClass) return priorityClass;
  return NORMAL_PRIORITY_CLASS;
}

// A spawning parent resumes as soon as the child has left its memory, a
// moment before the kernel records the child's arguments and environment;
// until then /proc shows neither, and a snapshot would miss the process (or
// take it for one of another root). The caller gets the process once anyone
// can see it: a wait of a few scheduling rounds at most.
void awaitVisibleArguments(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    ScopedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    char first = 0;
    if (!fd || ::read(fd.get(), &first, 1) != 0) return;  // readable, or no longer there
    std::uint64_t startTime = 0;
    char state = 0;
    if (!readProcessStat(pid, startTime, state) || state == 'Z' || std::chrono::steady_clock::now() > bound) return;
    ::sched_yield();
  }
}

struct Child {
  pid_t pid = 0;
  std::uint64_t startTime = 0;
  std::shared_ptr<KernelObject> process;
  std::shared_ptr<KernelObject> thread;
};

// Waits for the child's end and signals its process and main-thread objects
// with the exit code. The objects stay open meanwhile, as the system keeps a
// running process's object.
void reap(const Child& child) {
  int status = 0;
  pid_t rc;
  do rc = ::waitpid(child.pid, &status, 0);
  while (rc < 0 && errno == EINTR);
  DWORD exitCode = 0;  // unknown when someone else reaped the child
  if (rc == child.pid && WIFEXITED(status)) exitCode = static_cast<DWORD>(WEXITSTATUS(status));
  else if (rc == child.pid && WIFSIGNALED(status)) exitCode = 128 + static_cast<DWORD>(WTERMSIG(status));
  Locked locked(*child.process->table);
  std::uint32_t full = 0;
  if (child.process->table->takeExit(locked, child.pid, child.startTime, full) && rc == child.pid &&
      WIFEXITED(status) && (full & 0xFF) == exitCode)
    exitCode = full;
  for (KernelObject* object : {child.process.get(), child.thread.get()}) {
    if (ObjectSlot* slot = object->slot(locked)) {
      slot->exitCode = exitCode;
      slot->signalled = 1;
      annotateHappensBefore(slot);
      locked.wake(object->index);
    }
  }
  locked.unlock();
}

// One thread watches every child this process started (a descriptor per
// child in one poll) and reaps each as it ends. It is stopped and joined
// when the layer unloads: a thread still ending while the exit handlers run
// would race them (the leak check at exit stops every thread and cannot
// cope with one half gone). A child still running then simply outlives us.
class ChildWatch {
 public:
  ChildWatch() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~ChildWatch() {
    if (forkedCopy()) {
      thread_.detach();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
  }
  ChildWatch(const ChildWatch&) = delete;
  ChildWatch& operator=(const ChildWatch&) = delete;

  // False when the child cannot be watched here (no descriptor to spare).
  bool add(Child& child) {
    ScopedFd fd(static_cast<int>(::syscall(SYS_pidfd_open, child.pid, 0)));
    if (!fd || !wake_ || forkedCopy()) return false;
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    watched_.push_back({std::move(fd), std::move(child)});
    if (!thread_.joinable()) {
      owner_ = ::getpid();
      thread_ = std::thread([this] { run(); });
    }
    wake();
    return true;
  }

 private:
  struct Watched {
    ScopedFd fd;
    Child child;
  };

  // In a copy made by fork() the thread and the children are the parent's.
  bool forkedCopy() const {
    const pid_t owner = owner_.load();
    return owner != 0 && owner != ::getpid();
  }

  void wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_.get(), &one, sizeof one);
  }

  void run() {
    std::vector<pollfd> fds;
    for (;;) {
      fds.assign(1, pollfd{wake_.get(), POLLIN, 0});
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        for (const Watched& watched : watched_) fds.push_back(pollfd{watched.fd.get(), POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t drained = ::read(wake_.get(), &count, sizeof count);
      // Only this thread removes entries, so the first ones are still those polled.
      std::vector<Watched> ended;
      {
        std::lock_guard lock(mutex_);
        for (std::size_t i = fds.size() - 1; i >= 1; --i) {
          if (fds[i].revents == 0) continue;
          ended.push_back(std::move(watched_[i - 1]));
          watched_.erase(watched_.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
      }
      for (const Watched& watched : ended) reap(watched.child);
    }
  }

  ScopedFd wake_;
  std::mutex mutex_;
  std::vector<Watched> watched_;
  bool stopping_ = false;
  std::atomic<pid_t> owner_{0};
  std::thread thread_;
};

ChildWatch& childWatch() {
  static ChildWatch watch;
  return watch;
}

// A Linux exit status keeps 8 bits: wider exit codes are left in the table
// of the root for the parent. The exit handlers run after the program's
// static and thread-local objects are destroyed, so this goes to the table
// file itself (the root as the environment names it: a parent of this layer
// sets it for its children) rather than through the process's attachment.
void recordWideExitCode(DWORD exitCode) {
  if (exitCode <= 0xFF) return;
  const char* root = std::getenv("PNQT_ROOT");
  if (!root || !*root) return;
  recordExitInRoot(root, getpid(), selfStartTime(), exitCode);
}

void onProcessExit(int status, void*) { recordWideExitCode(static_cast<DWORD>(status)); }

// Taken once at load: the command line a parent of this layer gave. The
// variable is removed so that programs started otherwise do not inherit it.
std::string* commandLineGiven = [] {
  auto* text = new std::string;
  if (const char* given = std::getenv(kCommandLineVariable)) {
    *text = given;
    ::unsetenv(kCommandLineVariable);
  }
  // Read now: the exit handler must not be the first to ask.
  selfStartTime();
  ::on_exit(&onProcessExit, nullptr);
  return text;
}();

void programFolderAnchor() {}

// The core's library's folder; the program's own where the core is linked
// into it (the loader names a program only as it was started, and a static
// one not at all).
std::string findProgramFolder() {
  Dl_info core{};
  Dl_info program{};
  const bool inLibrary =
      dladdr(reinterpret_cast<void*>(&programFolderAnchor), &core) && core.dli_fname && *core.dli_fname &&
      !(dladdr(reinterpret_cast<void*>(::getauxval(AT_ENTRY)), &program) && program.dli_fbase == core.dli_fbase);
  std::error_code error;
  const std::filesystem::path file =
      inLibrary ? std::filesystem::path(core.dli_fname) : std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  auto path = std::filesystem::canonical(file, error);
  if (error) return file.parent_path().string();
  return path.parent_path().string();
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;
using platform::win32ErrorFromErrno;

// ------------------------------------------------------- the layer's calls

namespace platform {

std::vector<std::string> splitCommandLine(const std::string& commandLine) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  const std::size_t n = commandLine.size();
  while (i < n && isBlank(commandLine[i])) ++i;
  if (i == n) return arguments;
  // The program: quotes group, backslashes are plain characters.
  {
    std::string program;
    bool quoted = false;
    for (; i < n; ++i) {
      const char c = commandLine[i];
      if (c == '"') quoted = !quoted;
      else if (!quoted && isBlank(c)) break;
      else program += c;
    }
    arguments.push_back(program);
  }
  for (;;) {
    while (i < n && isBlank(commandLine[i])) ++i;
    if (i == n) break;
    std::string argument;
    bool quoted = false;
    while (i < n) {
      const char c = commandLine[i];
      if (c == '\\') {
        std::size_t slashes = 0;
        while (i < n && commandLine[i] == '\\') {
          ++slashes;
          ++i;
        }
        if (i < n && commandLine[i] == '"') {
          argument.append(slashes / 2, '\\');
          if (slashes % 2) {
            argument += '"';
            ++i;
          }
        } else {
          argument.append(slashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && commandLine[i + 1] == '"') {
          // A doubled quote inside quotes is one literal quote and ends the quoted part.
          argument += '"';
          i += 2;
          quoted = false;
        } else {
          quoted = !quoted;
          ++i;
        }
        continue;
      }
      if (!quoted && isBlank(c)) break;
      argument += c;
      ++i;
    }
    arguments.push_back(argument);
  }
  return arguments;
}

std::string quoteArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  std::size_t slashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    if (c == '"') {
      out.append(slashes * 2 + 1, '\\');
    } else {
      out.append(slashes, '\\');
    }
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');
  out += '"';
  return out;
}

bool registerProgram(const std::string& name, const std::string& hostPath) {
  if (name.empty() || name.find_first_of("\t\n") != std::string::npos || hostPath.find('\n') != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const std::string path = registryOfPrograms();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  const std::string key = programKey(name);
  std::vector<std::string> lines;
  {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      const auto tab = line.find('\t');
      if (tab != std::string::npos && programKey(line.substr(0, tab)) == key) continue;
      lines.push_back(line);
    }
  }
  lines.push_back(name + "\t" + hostPath);
  const std::string temporary = path + ".new." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const auto& line : lines) out << line << '\n';
    if (!out) {
      SetLastError(ERROR_CANTWRITE);
      return false;
    }
  }
  ::chmod(temporary.c_str(), 0600);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    SetLastError(win32ErrorFromErrno(errno));
    return false;
  }
  return true;
}

bool endWithParent(int signalNumber) {
  const pid_t parent = ::getppid();
  if (::prctl(PR_SET_PDEATHSIG, signalNumber) != 0) return false;
  // A parent that ended before the request was made sends nothing: the
  // process has been handed to another one by then.
  if (::getppid() != parent) ::kill(::getpid(), signalNumber);
  return true;
}

namespace {

void endProcessGroup(int) {
  // SIGTERM to the group reaches this process too, and ends it as by
  // default; only async-signal-safe calls here.
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  ::sigaction(SIGTERM, &defaults, nullptr);
  ::kill(0, SIGTERM);
}

}  // namespace

bool leadProcessGroup() {
  if (::getpgid(0) != ::getpid() && ::setpgid(0, 0) != 0) return false;
  struct sigaction handler {};
  handler.sa_handler = endProcessGroup;
  sigemptyset(&handler.sa_mask);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&handler.sa_mask, signalNumber);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
    if (::sigaction(signalNumber, &handler, nullptr) != 0) return false;
  return true;
}

std::string programFolder() {
  static const std::string folder = findProgramFolder();
  return folder;
}

void setWindowsPathMapper(WindowsPathMapper mapper) { pathMapper.store(mapper); }

}  // namespace platform

// --------------------------------------------------------------- processes

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL, DWORD creationFlags, LPVOID environment,
                    LPCSTR currentDirectory, LPSTARTUPINFOA, LPPROCESS_INFORMATION processInformation) {
  if ((!applicationName && !commandLine) || !processInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (creationFlags & (CREATE_SUSPENDED | DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  const std::string line = commandLine ? std::string(commandLine) : platform::quoteArgument(applicationName);
  std::string program;
  std::string image;
  if (applicationName) {
    program = resolveProgram(applicationName);
    image = applicationName;
  } else {
    for (const auto& candidate : programCandidates(line)) {
      program = resolveProgram(candidate);
      image = candidate;
      if (!program.empty()) break;
    }
  }
  if (program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }

  std::string directory;
  if (currentDirectory) {
    const platform::WindowsPathMapper mapper = pathMapper.load();
    directory = mapper ? mapper(currentDirectory) : std::string(currentDirectory);
    std::error_code error;
    if (directory.empty() || !std::filesystem::is_directory(directory, error)) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
  }
  auto table = Table::current();
  if (!table) return FALSE;

  std::vector<std::string> arguments = platform::splitCommandLine(line);
  if (arguments.empty()) arguments.push_back(program);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables =
      childEnvironment(environment, (creationFlags & CREATE_UNICODE_ENVIRONMENT) != 0, line, image);
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  if (creationFlags & DETACHED_PROCESS) {
    // No console: the child shares none of the caller's standard streams, so
    // a long-lived child (a service, the spooler) never holds the caller's
    // output open after the caller has ended.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    SetLastError(rc == ENOEXEC ? ERROR_BAD_EXE_FORMAT : win32ErrorFromErrno(rc));
    return FALSE;
  }

  awaitVisibleArguments(pid);
  // Not yet reaped, so its /proc entry is there even if it has ended already.
  std::uint64_t startTime = 0;
  char state = 0;
  readProcessStat(pid, startTime, state);
  auto process = processObject(table, pid, startTime);
  auto thread = process ? threadObject(table, pid, pid) : nullptr;
  if (!process || !thread) {
    const DWORD error = GetLastError();
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    SetLastError(error);
    return FALSE;
  }
  {
    Locked locked(*table);
    if (ObjectSlot* slot = process->slot(locked))
      slot->priority = static_cast<std::int32_t>(priorityClassOf(creationFlags));
  }
  recordSecurity(*process, processAttributes);
  recordSecurity(*thread, threadAttributes);
  Child child{pid, startTime, process, thread};
  if (!childWatch().add(child)) std::thread([child = std::move(child)] { reap(child); }).detach();

  processInformation->hProcess = insertHandle(process);
  processInformation->hThread = insertHandle(thread);
  processInformation->dwProcessId = static_cast<DWORD>(pid);
  processInformation->dwThreadId = static_cast<DWORD>(pid);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) { return exitCodeOf(process, Kind::Process, exitCode); }

DWORD GetProcessId(HANDLE process) {
  auto object = kernelObjectOf(process, Kind::Process);
  if (!object) return 0;
  Locked locked(*object->table);
  ObjectSlot* slot = object->slot(locked);
  return slot ? static_cast<DWORD>(slot->pid) : 0;
}

void ExitProcess(UINT exitCode) {
  recordWideExitCode(exitCode);
  std::fflush(nullptr);
  ::_exit(static_cast<int>(exitCode & 0xFF));
}

LPSTR GetCommandLineA() {
  static std::string* text = [] {
    auto* line = new std::string(*commandLineGiven);
    if (line->empty()) {
      std::ifstream in("/proc/self/cmdline", std::ios::binary);
      std::string argument;
      while (std::getline(in, argument, '\0')) {
        if (!line->empty()) *line += ' ';
        *line += platform::quoteArgument(argument);
      }
    }
    return line;
  }();
  return text->data();
}

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass) {
  auto object = kernelObjectOf(process, Kind::Process);
  if (!object) return FALSE;
  if (!validPriorityClass(priorityClass)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Locked locked(*object->table);
  ObjectSlot* slot = object->slot(locked);
  if (!slot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  slot->priority = static_cast<std::int32_t>(priorityClass);
  return TRUE;
}

DWORD GetPriorityClass(HANDLE process) {
  auto object = kernelObjectOf(process, Kind::Process);
  if (!object) return 0;
  Locked locked(*object->table);
  ObjectSlot* slot = object->slot(locked);
  if (!slot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(slot->priority);
}
