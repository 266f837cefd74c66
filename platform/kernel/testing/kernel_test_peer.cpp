// The other process of the kernel module's cross-process tests and
// benchmarks. It is started with CreateProcessA and does one thing, named by
// its first argument:
//   exit <code>                      returns that code from main
//   exit-process <code>              ends through ExitProcess
//   exit-owning <code>               returns that code from main while it
//                                    owns a mutex and holds an event and an
//                                    ended thread's handle
//   report <mapping> ...             writes its command line, its arguments
//                                    and "value=" + $PNQT_TEST_VALUE into a
//                                    named mapping, one per line
//   hold-mutex <mutex> <ready> <go>  takes the named mutex, sets <ready>,
//                                    waits for <go> ("-": forever), then
//                                    ends without releasing the mutex
//   create-event <name> <ready>      creates a named event, sets <ready>,
//                                    then waits forever
//   signal <event>                   sets a named event
//   wait-event <event> <ms>          0 when the event came, 1 on time-out
//   mapping <name> <done>            checks "hello" at offset 0 of a named
//                                    mapping, writes "world" at 100, sets <done>
//   count <mutex> <mapping> <n>      n times: takes the named mutex, adds 1
//                                    to the number at the start of the named
//                                    mapping (not atomically), releases
//   die-in-table                     ends abruptly while holding the lock of
//                                    the root's object table
//   ping-pong <ping> <pong> <quit>   answers each <ping> with <pong> until
//                                    <quit> is set (or 10 s pass idle)
//   start-and-exit <event> <code>    starts peers that end as it ends and
//                                    one that waits for <event>, then
//                                    returns <code> without waiting for any
// Any failure answers 100 + a step number.
#include "platform/kernel/kernel.h"

#include "platform/kernel/ObjectTable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HANDLE openEvent(const char* name) { return OpenEventA(EVENT_ALL_ACCESS, FALSE, name); }

int waitForever(HANDLE never) {
  WaitForSingleObject(never, INFINITE);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  const std::string command = argv[1];
  auto arg = [&](int i) -> const char* { return i < argc ? argv[i] : ""; };

  if (command == "exit") return std::atoi(arg(2));
  if (command == "exit-process") ExitProcess(static_cast<UINT>(std::strtoul(arg(2), nullptr, 10)));
  if (command == "exit-owning") {
    // The objects' process-side state is destroyed before the exit handlers
    // run that leave a wide code for the parent.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
    if (!mutex || !event || !thread || WaitForSingleObject(thread, 10000) != WAIT_OBJECT_0) return 101;
    return static_cast<int>(std::strtoul(arg(2), nullptr, 10));
  }

  if (command == "null-streams") {
    // 0 when standard input, output and error are all the null device.
    struct stat null {};
    if (::stat("/dev/null", &null) != 0) return 101;
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      struct stat stream {};
      if (::fstat(fd, &stream) != 0 || stream.st_rdev != null.st_rdev || !S_ISCHR(stream.st_mode)) return 1;
    }
    return 0;
  }

  if (command == "report") {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, arg(2));
    if (!mapping) return 101;
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    if (!view) return 102;
    std::string text = GetCommandLineA();
    for (int i = 1; i < argc; ++i) text += std::string("\n") + argv[i];
    const char* value = std::getenv("PNQT_TEST_VALUE");
    text += std::string("\nvalue=") + (value ? value : "");
    std::memcpy(view, text.c_str(), text.size() + 1);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return 0;
  }

  if (command == "hold-mutex") {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, arg(2));
    if (!mutex) return 101;
    if (WaitForSingleObject(mutex, 10000) != WAIT_OBJECT_0) return 102;
    HANDLE ready = openEvent(arg(3));
    if (!ready || !SetEvent(ready)) return 103;
    if (std::string(arg(4)) == "-") return waitForever(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE go = openEvent(arg(4));
    if (!go || WaitForSingleObject(go, 10000) != WAIT_OBJECT_0) return 104;
    return 0;  // still holding the mutex
  }

  if (command == "create-event") {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, arg(2));
    if (!event) return 101;
    HANDLE ready = openEvent(arg(3));
    if (!ready || !SetEvent(ready)) return 102;
    return waitForever(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  }

  if (command == "signal") {
    HANDLE event = openEvent(arg(2));
    if (!event) return 101;
    return SetEvent(event) ? 0 : 102;
  }

  if (command == "start-and-exit") {
    // The first children end as this process does: they wait for an event
    // it sets just before returning.
    const std::string now = std::string(arg(2)) + "Now";
    HANDLE ending = CreateEventA(nullptr, TRUE, FALSE, now.c_str());
    if (!ending) return 101;
    for (const std::string& event : {now, now, now, std::string(arg(2))}) {
      std::string line = "kernel_test_peer wait-event " + event + " 10000";
      STARTUPINFOA startup{};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION info{};
      if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                          &startup, &info))
        return 102;
      CloseHandle(info.hProcess);
      CloseHandle(info.hThread);
    }
    SetEvent(ending);
    return std::atoi(arg(3));
  }

  // Says it runs (event arg 2), then waits like wait-event (args 3 and 4).
  if (command == "ready-then-wait-event") {
    HANDLE ready = openEvent(arg(2));
    if (!ready || !SetEvent(ready)) return 103;
    HANDLE event = openEvent(arg(3));
    if (!event) return 101;
    const DWORD result = WaitForSingleObject(event, static_cast<DWORD>(std::strtoul(arg(4), nullptr, 10)));
    return result == WAIT_OBJECT_0 ? 0 : result == WAIT_TIMEOUT ? 1 : 102;
  }

  if (command == "wait-event") {
    HANDLE event = openEvent(arg(2));
    if (!event) return 101;
    const DWORD result = WaitForSingleObject(event, static_cast<DWORD>(std::strtoul(arg(3), nullptr, 10)));
    return result == WAIT_OBJECT_0 ? 0 : result == WAIT_TIMEOUT ? 1 : 102;
  }

  if (command == "mapping") {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, arg(2));
    if (!mapping) return 101;
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!view) return 102;
    if (std::strcmp(view, "hello") != 0) return 103;
    std::strcpy(view + 100, "world");
    HANDLE done = openEvent(arg(3));
    if (!done || !SetEvent(done)) return 104;
    return 0;
  }

  if (command == "count") {
    HANDLE mutex = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, arg(2));
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, arg(3));
    if (!mutex || !mapping) return 101;
    auto* counter = static_cast<volatile int*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!counter) return 102;
    for (int i = std::atoi(arg(4)); i > 0; --i) {
      if (WaitForSingleObject(mutex, 10000) != WAIT_OBJECT_0) return 103;
      const int seen = *counter;
      *counter = seen + 1;
      if (!ReleaseMutex(mutex)) return 104;
    }
    return 0;
  }

  if (command == "die-in-table") {
    auto table = platform::kernel::Table::current();
    if (!table) return 101;
    platform::kernel::Locked locked(*table);
    ::_exit(0);
  }

  if (command == "ping-pong") {
    HANDLE events[2] = {openEvent(arg(2)), openEvent(arg(4))};
    HANDLE pong = openEvent(arg(3));
    if (!events[0] || !events[1] || !pong) return 101;
    while (WaitForMultipleObjects(2, events, FALSE, 10000) == WAIT_OBJECT_0)
      if (!SetEvent(pong)) return 102;
    return 0;
  }
  return 100;
}
