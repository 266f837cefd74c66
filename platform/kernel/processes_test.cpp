// Processes, command lines, and the kernel objects two processes share. The
// other process is the module's test peer (testing/kernel_test_peer.cpp),
// which lies in the program folder.
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Detached is the default so that a peer gets the null device for its standard streams and does
// not hold the test's output open.
constexpr DWORD kFlags = DETACHED_PROCESS | NORMAL_PRIORITY_CLASS;

// Starts one process and owns its two handles. The constructor does not fail the test itself: a
// test checks started first, because the handles and exitCode() mean something only after a
// successful start.
struct Child {
  PROCESS_INFORMATION info{};
  BOOL started = FALSE;
  DWORD error = 0;

  Child(const std::string& commandLine, LPCSTR application = nullptr, LPVOID environment = nullptr,
        LPCSTR directory = nullptr, DWORD flags = kFlags) {
    // CreateProcessA takes a writable, zero-terminated string, so the text is copied into a buffer
    // of its own.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started = CreateProcessA(application, commandLine.empty() ? nullptr : line.data(), nullptr, nullptr, FALSE,
                             flags, environment, directory, &startup, &info);
    // Saved at once, since later calls on this thread may overwrite the last error before the test
    // reads it.
    error = GetLastError();
  }
  // Also runs when an ASSERT leaves the test early, which is when a peer can still be waiting for
  // an event nobody will set.
  ~Child() {
    if (!started) return;
    // Never leave a peer behind.
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) kill(static_cast<pid_t>(info.dwProcessId), SIGKILL);
    // After a kill, this wait lets the watching thread reap the child and mark its objects before
    // the handles go.
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
  // The exit code after waiting at most 10 s; STILL_ACTIVE if it still runs.
  DWORD exitCode() {
    WaitForSingleObject(info.hProcess, 10000);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }
};

// Closes a handle at the end of the scope. Copying is forbidden because two owners would close the
// same handle twice; a null value from a failed call is skipped.
struct Handle {
  HANDLE value;
  explicit Handle(HANDLE h) : value(h) {}
  ~Handle() {
    if (value) CloseHandle(value);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  // Lets the owner be passed straight to the kernel calls; ownership stays here, so the result
  // must not be closed by the caller.
  operator HANDLE() const { return value; }
};

// ------------------------------------------------------- command lines

TEST(KernelCommandLine, SplitsByTheWindowsRules) {
  // Backslashes count only before a quote: each pair gives one, and an odd one left over makes the
  // quote literal. Four before a quote give two and open a quoted part, which keeps the blank in
  // "b c"; three give one backslash and a literal quote, so the next blank still separates. A
  // doubled quote inside quotes gives one quote and closes the part, which is why c and d come out
  // separately.
  const struct {
    const char* line;
    std::vector<std::string> arguments;
  } cases[] = {
      {R"(prog a "b c" d)", {"prog", "a", "b c", "d"}},
      {R"(prog "a\"b")", {"prog", "a\"b"}},
      {R"(prog a\\\\"b c" d)", {"prog", R"(a\\b c)", "d"}},
      {R"(prog a\\\"b c d)", {"prog", R"(a\"b)", "c", "d"}},
      {R"(prog a\\\b d"e f"g h)", {"prog", R"(a\\\b)", "de fg", "h"}},
      {R"(prog "ab\"c" "\\" d)", {"prog", "ab\"c", "\\", "d"}},
      {R"(prog a"b"" c d)", {"prog", "ab\"", "c", "d"}},
      {R"(prog "" x)", {"prog", "", "x"}},
      {R"(prog "unterminated arg)", {"prog", "unterminated arg"}},
      {R"("C:\Program Files\PNQT\x.exe" -embedding)", {R"(C:\Program Files\PNQT\x.exe)", "-embedding"}},
      // The program itself takes quotes only, no backslash rules.
      {R"("a\"b c" d)", {R"(a\b)", "c d"}},
      {"  \tprog\t x  ", {"prog", "x"}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(platform::splitCommandLine(c.line), c.arguments);
  }
}

TEST(KernelCommandLine, QuotingRoundTrips) {
  // The empty string must come back as an argument and not vanish, so it is quoted. In a\\"b the
  // two backslashes before the quote are written as 2 * 2 + 1 = 5, which splitting halves to two
  // and a literal quote. An argument that merely ends in a backslash and has no blank or quote
  // passes unchanged.
  for (std::string argument : {"plain", "two words", "", "tab\there", R"(quote"inside)", R"(trailing\)",
                               R"(trailing space\ )", R"(a\\"b)", R"(\\server\share\)", "\"\""}) {
    SCOPED_TRACE(argument);
    // The argument has to come second, because the first word is split by the program's rule, in
    // which backslashes have no special meaning.
    const auto split = platform::splitCommandLine("prog " + platform::quoteArgument(argument));
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[1], argument);
  }
}

TEST(KernelCommandLine, OwnCommandLineIsBuiltFromTheArguments) {
  // The text is put together from /proc/self/cmdline with each argument quoted, so splitting it
  // must give the arguments back. This path is taken when no parent handed over a command line in
  // the environment.
  const auto arguments = platform::splitCommandLine(GetCommandLineA());
  ASSERT_FALSE(arguments.empty());
  EXPECT_NE(arguments[0].find("platform_kernel_test"), std::string::npos);
  // Compares the pointers, not the text: each call must return the same buffer, as callers may
  // keep the address.
  EXPECT_EQ(GetCommandLineA(), GetCommandLineA());
}

// ------------------------------------------------------------ processes

TEST(KernelProcesses, ProgramsAreFoundByNameWithoutCaseOrExtension) {
  // Folder, letter case and ".exe" are dropped before matching, so each spelling leads to the same
  // file in the program folder. In the last case the application name alone picks the program, and
  // "anything" merely becomes its first argument.
  const struct {
    const char* application;
    const char* line;
  } cases[] = {
      {nullptr, "kernel_test_peer exit 5"},
      {nullptr, "KERNEL_TEST_PEER.EXE exit 5"},
      {nullptr, R"("C:\Program Files\PNQT\Kernel_Test_Peer.exe" exit 5)"},
      {nullptr, R"(C:\WINDOWS\system32\kernel_test_peer exit 5)"},
      {"kernel_test_peer.exe", "anything exit 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Child child(c.line, c.application);
    ASSERT_TRUE(child.started) << child.error;
    EXPECT_EQ(child.exitCode(), 5u);
  }
}

TEST(KernelProcesses, UnknownProgramsFailWithFileNotFound) {
  // Besides unknown names, this covers names that must not match although something of the kind
  // may lie in the folder: the empty name, the parent folder, and shared libraries, with or
  // without their ending.
  for (const char* line : {"no_such_program.exe x", R"(C:\WINDOWS\no_such_viewer.exe -n1)", "\"\"", "libplatform_kernel",
                           "..", "platform_kernel_test.so"}) {
    SCOPED_TRACE(line);
    Child child(line);
    EXPECT_FALSE(child.started);
    EXPECT_EQ(child.error, ERROR_FILE_NOT_FOUND);
  }
}

TEST(KernelProcesses, RegisteredTestDoublesAreFound) {
  // A name no program of the project has.
  Child missing("winhlp32 exit 9");
  // The name has to fail first; otherwise the later start would not prove that the registration
  // made it known.
  EXPECT_FALSE(missing.started);
  // Registered with an extension and in mixed case, then asked for with a folder, in lower case
  // and without extension: both reduce to the key "winhlp32".
  ASSERT_TRUE(platform::registerProgram("WinHlp32.exe", platform::programFolder() + "/kernel_test_peer"));
  Child child(R"(C:\WINDOWS\winhlp32 exit 9)");
  ASSERT_TRUE(child.started) << child.error;
  EXPECT_EQ(child.exitCode(), 9u);
}

TEST(KernelProcesses, ExitCodes) {
  // The host's exit status carries only the low 8 bits, so a code above 255 is also left in the
  // root's table. The parent takes the recorded code only if its low byte agrees with the status:
  // 1063 is 0x427 and arrives as 0x27, 70000 is 0x11170 and arrives as 0x70. Codes up to 255 need
  // no record.
  const struct {
    const char* line;
    DWORD code;
  } cases[] = {
      {"kernel_test_peer exit 0", 0},
      {"kernel_test_peer exit 3", 3},
      {"kernel_test_peer exit 255", 255},
      {"kernel_test_peer exit -1", 0xFFFFFFFFu},
      // Codes wider than 8 bits returned from main reach the parent through
      // the exit handlers, which run after the program's objects are gone.
      {"kernel_test_peer exit 1063", 1063},
      {"kernel_test_peer exit-owning 70000", 70000},
      {"kernel_test_peer exit-process 4", 4},
      {"kernel_test_peer exit-process 70000", 70000},
      {"kernel_test_peer unknown-command", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Child child(c.line);
    ASSERT_TRUE(child.started) << child.error;
    EXPECT_EQ(child.exitCode(), c.code);
    // The main thread's handle ends with the process and its code.
    EXPECT_EQ(WaitForSingleObject(child.info.hThread, 10000), WAIT_OBJECT_0);
    DWORD threadCode = 0;
    // The reaping thread stores the code in the process and the thread object under one lock, so
    // both must report the same value.
    EXPECT_TRUE(GetExitCodeThread(child.info.hThread, &threadCode));
    EXPECT_EQ(threadCode, c.code);
  }
}

TEST(KernelProcesses, ADetachedChildHasNoneOfTheCallersStreams) {
  // A service or the spooler started detached must not hold the caller's
  // output open after the caller ended.
  Child detached("kernel_test_peer null-streams");
  // The peer reports through its exit code: 0 when its streams are the null device, 1 when they
  // are not.
  ASSERT_TRUE(detached.started) << detached.error;
  EXPECT_EQ(detached.exitCode(), 0u);
  // A console child shares them, unless the test's own output is the null
  // device too.
  struct stat out {};
  struct stat null {};
  // Comparing device numbers recognises the null device however the output was opened.
  const bool ownOutputIsNull = ::fstat(STDOUT_FILENO, &out) == 0 && ::stat("/dev/null", &null) == 0 &&
                               S_ISCHR(out.st_mode) && out.st_rdev == null.st_rdev;
  // The flags are given in full here to leave out DETACHED_PROCESS, so the child inherits the
  // caller's streams.
  Child attached("kernel_test_peer null-streams", nullptr, nullptr, nullptr, NORMAL_PRIORITY_CLASS);
  ASSERT_TRUE(attached.started) << attached.error;
  if (!ownOutputIsNull) {
    EXPECT_EQ(attached.exitCode(), 1u);
  }
}

TEST(KernelProcesses, StillActiveUntilTheEndAndReaped) {
  // Created before the child starts, so the name already exists when the peer looks for it. Manual
  // reset keeps it set, whenever the peer begins to wait.
  Handle go(CreateEventA(nullptr, TRUE, FALSE, "Go"));
  Child child("kernel_test_peer wait-event Go 10000");
  ASSERT_TRUE(child.started) << child.error;
  EXPECT_NE(child.info.dwProcessId, 0u);
  EXPECT_EQ(GetProcessId(child.info.hProcess), child.info.dwProcessId);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(child.info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // A timeout of zero only polls: the process object must stay unsignalled while the child runs.
  EXPECT_EQ(WaitForSingleObject(child.info.hProcess, 0), WAIT_TIMEOUT);
  SetEvent(go);
  EXPECT_EQ(child.exitCode(), 0u);
  // Reaped before its handle was signalled: no zombie is left.
  EXPECT_EQ(kill(static_cast<pid_t>(child.info.dwProcessId), 0), -1);
  // Signal 0 delivers nothing and only asks whether the process exists. A zombie would still count
  // as existing, so ESRCH shows that the child was collected before the wait on its handle
  // returned.
  EXPECT_EQ(errno, ESRCH);
}

TEST(KernelProcesses, ChildrenEndingTogetherEachGetTheirOwnCode) {
  // Held by pointer because a growing vector of Child would copy its elements, and the destructor
  // of each copy would kill the peer and close its handles.
  std::vector<std::unique_ptr<Child>> children;
  for (int code = 1; code <= 8; ++code) {
    children.push_back(std::make_unique<Child>("kernel_test_peer exit " + std::to_string(code)));
    ASSERT_TRUE(children.back()->started) << children.back()->error;
  }
  // The codes are read in starting order, whatever order the children ended in. One thread watches
  // them all and may find several ended in one round, so distinct codes reveal any mix-up between
  // entries.
  for (int code = 1; code <= 8; ++code) EXPECT_EQ(children[static_cast<std::size_t>(code - 1)]->exitCode(), DWORD(code));
}

TEST(KernelProcesses, AParentEndsWithoutWaitingForItsChildren) {
  // Its children end as it ends, and one outlives it: the parent's exit
  // neither waits for them nor leaves their reaping half done (the leak
  // check at its exit would fail).
  Handle go(CreateEventA(nullptr, TRUE, FALSE, "Go"));
  Child parent("kernel_test_peer start-and-exit Go 7");
  ASSERT_TRUE(parent.started) << parent.error;
  // Go is still unset here, so the parent's code has to arrive without the help of the event that
  // releases the child outliving it.
  EXPECT_EQ(parent.exitCode(), 7u);
  SetEvent(go);
}

TEST(KernelProcesses, ChildGetsTheCommandLineArgumentsEnvironmentAndRoot) {
  // The mapping carries the peer's answer back. The peer finds it by name, which works only if it
  // was given the same root.
  Handle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "Report"));
  ASSERT_NE(mapping.value, nullptr);
  const std::string line = R"(kernel_test_peer report Report a "b c" d\"e)";
  // The written zero at the end closes the last variable, and the literal's own terminator is the
  // empty string that ends the block. Without that pair, the walk over the variables would run
  // past the array. The block replaces the caller's environment; the root and command line are
  // added to it.
  const char environment[] = "PNQT_TEST_VALUE=from block\0OTHER=1\0";
  Child child(line, nullptr, const_cast<char*>(environment));
  ASSERT_TRUE(child.started) << child.error;
  // Waiting for the end first ensures that the report is complete before it is read.
  ASSERT_EQ(child.exitCode(), 0u);
  auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // The first line is the command line exactly as passed, quotes and backslash included; the
  // others are the arguments after splitting, where d\"e has become d"e.
  EXPECT_EQ(std::string(view), line + "\nreport\nReport\na\nb c\nd\"e\nvalue=from block");
  UnmapViewOfFile(view);
}

// The directory is a Windows path, which the file layer (loaded with the
// kernel in every process) maps into the root.
TEST(KernelProcesses, CurrentDirectory) {
  // The folder may be left from an earlier run or test, so one that already exists is accepted.
  ASSERT_TRUE(::mkdir((platform::rootPath() + "/drive_c").c_str(), 0700) == 0 || errno == EEXIST);
  Child onDriveC("kernel_test_peer exit 1", nullptr, nullptr, "C:\\");
  ASSERT_TRUE(onDriveC.started) << onDriveC.error;
  EXPECT_EQ(onDriveC.exitCode(), 1u);
  // The program is looked up before the directory, so a program that exists is needed to get as
  // far as ERROR_DIRECTORY. Nothing is started in this case.
  Child nowhere("kernel_test_peer exit 1", nullptr, nullptr, "C:\\missing");
  EXPECT_FALSE(nowhere.started);
  EXPECT_EQ(nowhere.error, ERROR_DIRECTORY);
}

TEST(KernelProcesses, PriorityClassOfTheCreationFlags) {
  Handle go(CreateEventA(nullptr, TRUE, FALSE, "Go"));
  // Passing flags replaces the default set, so DETACHED_PROCESS is repeated. The event keeps the
  // child alive while its priority is read and changed.
  Child child("kernel_test_peer wait-event Go 10000", nullptr, nullptr, nullptr, DETACHED_PROCESS | IDLE_PRIORITY_CLASS);
  ASSERT_TRUE(child.started) << child.error;
  EXPECT_EQ(GetPriorityClass(child.info.hProcess), IDLE_PRIORITY_CLASS);
  EXPECT_TRUE(SetThreadPriority(child.info.hThread, THREAD_PRIORITY_IDLE));
  SetEvent(go);
  EXPECT_EQ(child.exitCode(), 0u);
}

TEST(KernelProcesses, BadArguments) {
  PROCESS_INFORMATION info{};
  // The last error is cleared before each call, so that a code left by the previous one cannot
  // satisfy the check.
  SetLastError(0);
  EXPECT_FALSE(CreateProcessA(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  char line[] = "kernel_test_peer exit 0";
  SetLastError(0);
  // Without a place for the results the caller could never close the handles, so the call is
  // refused before anything starts.
  EXPECT_FALSE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  EXPECT_FALSE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, nullptr,
                              &info));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  DWORD code = 0;
  SetLastError(0);
  // A thread handle is valid but of the wrong kind, which counts as an invalid handle here.
  EXPECT_FALSE(GetExitCodeProcess(GetCurrentThread(), &code));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
}

// ------------------------------------------------ shared between processes

TEST(KernelCrossProcess, NamedEventSignalledBothWays) {
  // The peer uses the bare name "Crossing", so both spellings must lead to one object. The event
  // resets itself, so the wait below consumes the peer's signal and leaves nothing for the second
  // half to trip over.
  Handle event(CreateEventA(nullptr, FALSE, FALSE, "Global\\Crossing"));
  Child signaller("kernel_test_peer signal Crossing");
  ASSERT_TRUE(signaller.started) << signaller.error;
  EXPECT_EQ(WaitForSingleObject(event, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(signaller.exitCode(), 0u);

  Child waiter("kernel_test_peer wait-event Crossing 10000");
  ASSERT_TRUE(waiter.started) << waiter.error;
  // It does not matter whether the peer is waiting yet: the event stays set until one wait takes
  // it.
  SetEvent(event);
  EXPECT_EQ(waiter.exitCode(), 0u);
}

TEST(KernelCrossProcess, MutexAbandonedWhenTheOwnerProcessIsKilled) {
  Handle ready(CreateEventA(nullptr, TRUE, FALSE, "Ready"));
  Child owner("kernel_test_peer hold-mutex Shared Ready -");
  ASSERT_TRUE(owner.started) << owner.error;
  // The mutex may be examined only after the peer has announced that it holds it.
  ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
  // Opens the peer's mutex, since the name exists already. The last error must be read directly
  // afterwards, because it alone tells opening from creating.
  Handle mutex(CreateMutexA(nullptr, FALSE, "Shared"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
  // A waiter already blocked when the owner dies notices it by itself.
  DWORD result = 0;
  Handle waiting(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  // The event is set just before the wait, so the kill lands at about the moment the thread
  // blocks. The thread releases the mutex itself, because an abandoned mutex is still acquired by
  // the waiter and only its owner may release it.
  std::thread waiter([&] {
    SetEvent(waiting);
    result = WaitForSingleObject(mutex, 10000);
    ReleaseMutex(mutex);
  });
  WaitForSingleObject(waiting, 10000);
  ASSERT_EQ(kill(static_cast<pid_t>(owner.info.dwProcessId), SIGKILL), 0);
  // Joining first makes the thread's write to result visible and final.
  waiter.join();
  EXPECT_EQ(result, WAIT_ABANDONED);
  // A child ended by a signal is given 128 plus the signal's number, here 128 + 9 = 137.
  EXPECT_EQ(owner.exitCode(), 128u + SIGKILL);
  // Reported once: the next acquisition is a plain one.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  ReleaseMutex(mutex);
}

TEST(KernelCrossProcess, MutexAbandonedWhenTheOwnerProcessEndsHoldingIt) {
  Handle ready(CreateEventA(nullptr, TRUE, FALSE, "Ready"));
  Handle go(CreateEventA(nullptr, TRUE, FALSE, "Go"));
  Child owner("kernel_test_peer hold-mutex Shared Ready Go");
  ASSERT_TRUE(owner.started) << owner.error;
  ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
  // Opening never creates, so a handle here proves that the peer's mutex exists under this name.
  Handle mutex(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Shared"));
  ASSERT_NE(mutex.value, nullptr);
  SetEvent(go);
  // An orderly exit must count as abandonment just as a kill does, if the mutex was not released.
  EXPECT_EQ(WaitForSingleObject(mutex, 10000), WAIT_ABANDONED);
  EXPECT_EQ(owner.exitCode(), 0u);
  ReleaseMutex(mutex);
}

TEST(KernelCrossProcess, MappingSeenByBothProcesses) {
  // "Local\" is only a prefix: the peer opens the same memory as plain "Shm".
  Handle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8192, "Local\\Shm"));
  ASSERT_NE(mapping.value, nullptr);
  Handle done(CreateEventA(nullptr, TRUE, FALSE, "ShmDone"));
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // Written before the peer starts, so the text is there whenever it looks.
  std::strcpy(view, "hello");
  Child peer("kernel_test_peer mapping Shm ShmDone");
  ASSERT_TRUE(peer.started) << peer.error;
  EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
  // The answer lies at offset 100, clear of the greeting at the start, and is read only after the
  // peer has signalled that it is done.
  EXPECT_STREQ(view + 100, "world");
  EXPECT_EQ(peer.exitCode(), 0u);
  UnmapViewOfFile(view);
}

TEST(KernelCrossProcess, ObjectsOfADeadProcessAreReclaimed) {
  Handle ready(CreateEventA(nullptr, TRUE, FALSE, "Ready"));
  Child holder("kernel_test_peer create-event Orphan Ready");
  ASSERT_TRUE(holder.started) << holder.error;
  ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
  HANDLE whileAlive = CreateEventA(nullptr, TRUE, FALSE, "Orphan");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Closed by hand, not at the end of the scope: the dead process's handle must be the last one,
  // or the event would rightly live on.
  CloseHandle(whileAlive);
  kill(static_cast<pid_t>(holder.info.dwProcessId), SIGKILL);
  EXPECT_EQ(holder.exitCode(), 128u + SIGKILL);
  Handle afterwards(CreateEventA(nullptr, TRUE, FALSE, "Orphan"));
  // ERROR_SUCCESS means a new event was made; ERROR_ALREADY_EXISTS would mean that the killed
  // process still kept the old one.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST(KernelCrossProcess, NamedMutexExcludesOtherProcesses) {
  Handle mutex(CreateMutexA(nullptr, FALSE, "Counter lock"));
  Handle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "Counter"));
  // Volatile makes each round really read and write the shared memory, instead of keeping the
  // count in a register.
  auto* counter = static_cast<volatile int*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(counter, nullptr);
  constexpr int kRounds = 300;
  // The peers' 300 has to match kRounds, as the final sum assumes three equal shares. The quoted
  // name also carries a blank through the command line.
  Child first("kernel_test_peer count \"Counter lock\" Counter 300");
  Child second("kernel_test_peer count \"Counter lock\" Counter 300");
  ASSERT_TRUE(first.started && second.started);
  for (int i = 0; i < kRounds; ++i) {
    ASSERT_EQ(WaitForSingleObject(mutex, 10000), WAIT_OBJECT_0);
    // Reading and writing are separate steps on purpose: if two processes were ever inside
    // together, one increment would be lost and the total would fall short of 3 * 300 = 900.
    const int seen = *counter;
    *counter = seen + 1;
    ReleaseMutex(mutex);
  }
  EXPECT_EQ(first.exitCode(), 0u);
  EXPECT_EQ(second.exitCode(), 0u);
  EXPECT_EQ(*counter, 3 * kRounds);
  UnmapViewOfFile(const_cast<int*>(counter));
}

TEST(KernelCrossProcess, AProcessDyingInsideTheTableLeavesItUsable) {
  // Made before the peer dies, to show that existing objects survive; the event "After" shows that
  // new ones can still be created.
  Handle event(CreateEventA(nullptr, FALSE, FALSE, "Before"));
  Child dying("kernel_test_peer die-in-table");
  ASSERT_TRUE(dying.started) << dying.error;
  EXPECT_EQ(dying.exitCode(), 0u);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  Handle after(CreateEventA(nullptr, FALSE, FALSE, "After"));
  EXPECT_NE(after.value, nullptr);
  // A fresh process must be able to use the table as well, not only one that was attached all
  // along.
  Child child("kernel_test_peer signal After");
  ASSERT_TRUE(child.started) << child.error;
  EXPECT_EQ(WaitForSingleObject(after, 10000), WAIT_OBJECT_0);
}

}  // namespace
