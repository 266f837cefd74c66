/*
 * Checks the text commands that steer the simulated device, at two levels. The SimScript tests run
 * commands through a Script on a SimDevice in this process, so they can also look into the device
 * afterwards. The SimProgram tests start pnqtsim as a process, wait for its named ready event, and
 * then talk to it through a ControlClient or signals. Both levels send kRefusedNumbers, so a
 * refused number has to read the same by either way. Within a test the commands build on the state
 * left by earlier ones, so their order matters.
 */
#include "sim/Script.h"

#include "platform/kernel/kernel.h"
#include "platform/testing/ProgramRun.h"
#include "sim/testing/SimProcess.h"

#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

// POSIX leaves the declaration of environ to the program; it is handed to posix_spawn below so
// that the child gets this process's environment.
extern char** environ;

namespace sim {
namespace {

// One command and the whole reply expected for it. Replies are compared in full, so changing the
// wording of an error message or a bound means changing the rows here too.
struct Case {
  const char* command;
  const char* reply;
};

// Numbers out of their command's bounds: negative ones that strtoul would
// wrap, sizes no test needs, values that would be cut when stored, waits
// and delays too long to hold the program for.
const Case kRefusedNumbers[] = {
    {"cpd-scan -5", "error SIZE: -5 is not a number from 0 to 67108864"},
    {"cpd-scan 99999999999", "error SIZE: 99999999999 is not a number from 0 to 67108864"},
    {"cpd-scan 18446744073709551621", "error SIZE: 18446744073709551621 is not a number from 0 to 67108864"},
    {"cpd-scan 100 0", "error PACKET: 0 is not a number from 1 to 65535"},
    {"cpd-scan 100 16384 256", "error STATUS: 256 is not a number from 0 to 255"},
    {"bpd-job Flatbed:-1", "error SIZE: -1 is not a number from 0 to 67108864"},
    {"bpd-job ADF:40000000,ADF:40000000", "error SIZE: the pages hold more than 67108864 bytes in all"},
    {"bpd-job ADF:10 0", "error PACKET: 0 is not a number from 1 to 98303"},
    {"config vid 10000", "error HEX: 10000 is not a hexadecimal number from 0 to FFFF"},
    {"config port 4294967296", "error N: 4294967296 is not a number from 0 to 4294967295"},
    {"config port +5", "error N: +5 is not a number from 0 to 4294967295"},
    {"config max-packet 65536", "error N: 65536 is not a number from 0 to 65535"},
    {"alert status 100 0", "error F17: 100 is not a hexadecimal number from 0 to FF"},
    {"alert extended 1 2", "error B10 missing"},
    {"npa rule A5 reply default keepwaiting 1001", "error N: 1001 is not a number from 0 to 1000"},
    {"npa rule A5 drop delay 600001", "error MS: 600001 is not a number from 0 to 600000"},
    {"jobs-pending 2147483648", "error N: 2147483648 is not a number from 0 to 2147483647"},
    {"fault printer PIPE00 read-delay -1", "error MS: -1 is not a number from 0 to 600000"},
    {"fault printer PIPE00 takes", "error N missing"},
    {"disconnect-after print 1099511627777", "error BYTES: 1099511627777 is not a number from 0 to 1099511627776"},
    {"disconnect-after scan 10 reappear 9999999", "error MS: 9999999 is not a number from 0 to 600000"},
    {"print-data 0x10", "error OFFSET: 0x10 is not a number from 0 to 18446744073709551615"},
    {"request npa -1", "error I: -1 is not a number from 0 to 18446744073709551615"},
    {"wait count jobs 1 4000000000", "error MS: 4000000000 is not a number from 0 to 600000"},
    {"wait print-size 1e3 10", "error N: 1e3 is not a number from 0 to 18446744073709551615"},
};

using testing::SimProcess;

// A pnqtsim serving the control socket "test", ready to be connected to.
struct ServingSim {
  // The event is manual-reset and starts unsignalled: once the program has set it, it stays set,
  // so a wait that begins later still succeeds.
  ServingSim()
      : ready(CreateEventA(nullptr, TRUE, FALSE, "pnqtsim-test-ready")),
        process("--control test --ready pnqtsim-test-ready") {}
  // Runs before the members are destroyed, so the handle is closed while `process` still exists.
  ~ServingSim() { CloseHandle(ready); }
  // A process that did not start fails at once instead of using up the 20 seconds.
  bool isReady() const { return process.started && WaitForSingleObject(ready, 20000) == WAIT_OBJECT_0; }

  // Has to stay declared before `process`: members are initialised in this order, and the event
  // must exist before the program that is given its name is started.
  HANDLE ready;
  SimProcess process;
};

// All rows share one device. The second "plug" shows it: the first one published the interfaces,
// so plugIn returns ERROR_BUSY, which the script reports by its number, 170.
TEST(SimScript, CommandsConfigureTheDeviceAndReportErrors) {
  SimDevice device;
  Script script(device);
  const Case cases[] = {
      {"# a comment", "ok"},
      {"", "ok"},
      {"config printer bpd", "ok"},
      {"config serial SN77", "ok"},
      {"config vid 1A2B", "ok"},
      {"config port 9", "ok"},
      {"config model SIM OFFICE 9", "ok"},
      {"config printer laser", "error expected cpd, bpd or none"},
      {"config colour red", "error unknown setting colour"},
      {"plug", "ok"},
      {"plug", "error 170"},
      {"npa rule A5000650050000 reply A5000650050000002A", "ok"},
      {"npa rule A500 jump", "error expected reply, drop or reject"},
      {"npa rule XYZ drop", "error bad hexadecimal bytes"},
      {"alert status 02 0304", "ok"},
      {"alert sideways", "error unknown alert sideways"},
      {"fault printer PIPE00 takes 10 read-delay 5", "ok"},
      {"fault printer PIPE00 write-delay 20", "ok"},
      {"fault printer PIPE00 explode", "error unknown fault explode"},
      {"fault clear", "ok"},
      {"bpd-job ADF:100,Flatbed:20 4096", "ok"},
      {"bpd-job ADF", "error bad page ADF"},
      {"count jobs", "ok 0"},
      {"print-size", "ok 0"},
      {"requests npa", "ok 0"},
      {"request npa 0", "error no such request"},
      {"dance", "error unknown command dance"},
  };
  // A failing row must leave the earlier settings alone; "config printer laser", for example,
  // comes after "config printer bpd" and the checks below still find Bpd.
  for (const auto& c : cases) EXPECT_EQ(script.run(c.command), c.reply) << c.command;
  EXPECT_EQ(device.config().printer, Generation::Bpd);
  EXPECT_EQ(device.config().identity.serialNumber, "SN77");
  EXPECT_EQ(device.config().identity.vendorId, 0x1A2B);
  EXPECT_EQ(device.config().identity.model, "SIM OFFICE 9");
  // The path is built from the configured identity: vid 1A2B was read as hexadecimal, the product
  // id is still the default 2F71, and no "&1" follows the serial number because the device was
  // never replugged under a new path.
  EXPECT_EQ(script.run("path printer"),
            "ok " + platform::deviceInterfacePath(GUID_DEVINTERFACE_USBPRINT, "USB\\VID_1A2B&PID_2F71&MI_00\\SN77"));
  // "quit" only raises a flag for whoever runs the script to look at; the Script object goes on
  // answering.
  EXPECT_FALSE(script.quitRequested());
  EXPECT_EQ(script.run("quit"), "ok");
  EXPECT_TRUE(script.quitRequested());
}

// Rows that fail are placed after rows that succeed, so that the checks at the end also prove that
// a failure changed nothing. /dev/zero never runs out of bytes, so its row also shows that the
// command does not try to read a picture to its end.
TEST(SimScript, FlatbedCommandsLayThePageSetTheScannersConditionAndReadTheRecords) {
  SimDevice device;
  Script script(device);
  const Case cases[] = {
      {"flatbed default", "ok"},
      {"flatbed png /nonexistent/page.png", "error cannot read /nonexistent/page.png (ERROR_FILE_NOT_FOUND)"},
      {"flatbed png", "error flatbed png FILE [DPI]"},
      {"flatbed png /dev/zero", "error /dev/zero is no picture file of at most 67108864 bytes"},
      {"flatbed sideways", "error flatbed default|png FILE [DPI]|off"},
      {"scanner busy on", "ok"},
      {"scanner warmup 12", "ok"},
      {"scanner codepage 932", "ok"},
      {"scanner feeder on", "ok"},
      {"scanner warmup 70000", "error SECONDS: 70000 is not a number from 0 to 65535"},
      {"scanner lamp on", "error unknown scanner condition lamp"},
      {"printer ink 5 50 0 100", "ok"},
      {"printer ink 5 50 0 101", "error PERCENT: 101 is not a number from 0 to 100"},
      {"printer ink 5 50", "error printer ink K C M Y, paper-out on|off, busy on|off"},
      {"printer paper-out on", "ok"},
      {"printer busy maybe", "error expected on or off"},
      {"printer jam on", "error printer ink K C M Y, paper-out on|off, busy on|off"},
      {"flatbed-scans", "ok 0"},
      {"flatbed-scan 0", "error no such scan"},
      {"app-lists", "ok 0"},
      {"flatbed off", "ok"},
      {"feeder default", "ok"},
      {"feeder default", "ok"},
      {"feeder-pages", "ok 2"},
      {"feeder png /nonexistent/page.png", "error cannot read /nonexistent/page.png (ERROR_FILE_NOT_FOUND)"},
      {"feeder png", "error feeder png FILE [DPI]"},
      {"feeder sideways", "error feeder default|png FILE [DPI]|empty"},
      {"feeder-scans", "ok 0"},
      {"feeder-scan 0", "error no such scan"},
  };
  for (const auto& c : cases) EXPECT_EQ(script.run(c.command), c.reply) << c.command;
  // The warm-up stays at 12 because the later 70000 was refused.
  ScannerCondition expected;
  expected.busy = true;
  expected.warmUpSeconds = 12;
  expected.codePage = 932;
  expected.feederLoaded = true;
  EXPECT_EQ(device.scannerCondition(), expected);
  // Ink 5, 50, 0, 100 comes from the one complete ink command; the following ones, with 101
  // percent or only two values, are refused. "printer busy maybe" leaves busy false.
  EXPECT_EQ(device.printerCondition(), (PrinterCondition{{5, 50, 0, 100}, true, false}));
  // "feeder default" adds a page each time it is given, so two of them make two pages, and the
  // failed "feeder png" commands add none.
  EXPECT_EQ(device.feederPages(), 2u);
  EXPECT_EQ(script.run("feeder empty"), "ok");
  EXPECT_EQ(device.feederPages(), 0u);
}

TEST(SimScript, RefusesNumbersOutOfBoundsAndChangesNothing) {
  SimDevice device;
  Script script(device);
  for (const auto& c : kRefusedNumbers) EXPECT_EQ(script.run(c.command), c.reply) << c.command;
  // These are the defaults of a fresh device. A number that was cut instead of refused would show
  // here: 0x10000 cut to 16 bits would have left vendor id 0.
  EXPECT_EQ(device.config().identity.portNumber, 1u);
  EXPECT_EQ(device.config().identity.vendorId, 0x0C5D);
  EXPECT_EQ(device.config().maxPacketSize, 4096);

  // The bounds themselves are taken.
  const Case taken[] = {
      {"cpd-scan 0", "ok"},
      {"cpd-scan 10 65535 255", "ok"},
      {"bpd-job ADF:0,Flatbed:5 98303", "ok"},
      {"config vid 0xFFFF", "ok"},
      {"config port 4294967295", "ok"},
      {"alert status FF FFFF", "ok"},
      {"npa rule A5 drop keepwaiting 1000 delay 600000 times 2147483647", "ok"},
      {"disconnect-after print 1099511627776 reappear 600000", "ok"},
      {"request npa 18446744073709551615", "error no such request"},
      {"wait count jobs 0 0", "ok"},
      {"wait print-size 1 0", "error timeout"},
  };
  // The two waits with a timeout of 0 answer at once: zero jobs already satisfy "at least 0",
  // while one byte of print data is not there yet. The largest request index passes the number
  // check and fails only when the request is looked up.
  for (const auto& c : taken) EXPECT_EQ(script.run(c.command), c.reply) << c.command;
  // Hexadecimal arguments may carry a 0x prefix, while decimal ones such as the offset of
  // print-data may not.
  EXPECT_EQ(device.config().identity.vendorId, 0xFFFF);
  EXPECT_EQ(device.config().identity.portNumber, 0xFFFFFFFFu);
}

// The program in a process of its own, driven through its control socket,
// serving the device to this process.
TEST(SimProgram, ServesTheDeviceToAnotherProcessUntilQuit) {
  // Made before the process starts, for the same reason as in ServingSim.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "pnqtsim-test-ready");
  ASSERT_NE(ready, nullptr);
  const std::string scriptFile = platform::rootPath() + "/start.sim";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the program reads it. The mixed line ends check that a carriage return does not become
  // part of the serial number.
  std::ofstream(scriptFile) << "# the identity\r\nconfig serial XP42\nconfig vid 1A2B";  // no line end at the end
  SimProcess process("--control test --ready pnqtsim-test-ready --script \"" + scriptFile + "\" -c \"config hid off\"");
  ASSERT_TRUE(process.started) << GetLastError();
  ASSERT_EQ(WaitForSingleObject(ready, 20000), WAIT_OBJECT_0);

  ControlClient control;
  ASSERT_TRUE(control.connect("test"));
  // Worked out in this process from the values in the script file, so equality proves that the
  // file was applied before the device was plugged in.
  const std::string path =
      platform::deviceInterfacePath(GUID_DEVINTERFACE_USBPRINT, "USB\\VID_1A2B&PID_2F71&MI_00\\XP42");
  EXPECT_EQ(control.command("path printer"), "ok " + path);
  // "config hid off" keeps the interface from being published. Its path is then empty, and the
  // reply is "ok" with the separating space and nothing after it.
  EXPECT_EQ(control.command("path hid"), "ok ");

  // Opened from this process, so each read and write below crosses to the simulator's process.
  HANDLE out =
      CreateFileA((path + "\\PIPE00").c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE in =
      CreateFileA((path + "\\PIPE01").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  // A packet beginning with 0xA5, which the device records as a request and answers; the "hello"
  // written later has no such start and counts as print data.
  const BYTE start[] = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x00};
  DWORD count = 0;
  ASSERT_TRUE(WriteFile(out, start, sizeof start, &count, nullptr));
  BYTE reply[64];
  ASSERT_TRUE(ReadFile(in, reply, sizeof reply, &count, nullptr));
  EXPECT_EQ(count, 9u);
  ASSERT_TRUE(WriteFile(out, "hello", 5, &count, nullptr));
  // With no write fault set, WriteFile may return before the device has taken the bytes, so the
  // test waits for the size instead of asking for it straight away.
  EXPECT_EQ(control.command("wait print-size 5 5000"), "ok");
  EXPECT_EQ(control.command("print-data"), "ok 68 65 6C 6C 6F");
  EXPECT_EQ(control.command("request npa 0"), "ok A5 00 06 50 05 00 00 00 00");
  // Nothing has ended the print data, yet it already counts as a job.
  EXPECT_EQ(control.command("count jobs"), "ok 1");

  // Unplugged from the control socket: this process sees the device go.
  EXPECT_EQ(control.command("unplug"), "ok");
  // The handle outlives the device: writing to it fails with a device error, and it still has to
  // be closed.
  EXPECT_FALSE(WriteFile(out, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
  CloseHandle(out);
  CloseHandle(in);

  EXPECT_EQ(control.command("quit"), "ok");
  EXPECT_EQ(process.exitCode(), 0u);
  CloseHandle(ready);
}

// The same numbers sent to a running simulator: each is refused with an
// error line, and the simulator goes on serving.
TEST(SimProgram, RefusesBadNumbersOverItsControlSocketAndGoesOn) {
  ServingSim sim;
  ASSERT_TRUE(sim.isReady());
  ControlClient control;
  ASSERT_TRUE(control.connect("test"));
  for (const auto& c : kRefusedNumbers) EXPECT_EQ(control.command(c.command), c.reply) << c.command;
  // The accepted scan shows that the refusals left the program usable, and the count of one
  // plug-in shows that it did not restart the device on the way.
  EXPECT_EQ(control.command("cpd-scan 1000 100"), "ok");
  EXPECT_EQ(control.command("count plugIns"), "ok 1");
  // A wait of 0 only looks at the process, which must still be running.
  EXPECT_EQ(sim.process.exitCode(0), STILL_ACTIVE);
}

// A client that waits holds neither the program nor its other clients; its
// own later commands wait their turn.
TEST(SimProgram, ServesOtherClientsWhileOneWaits) {
  ServingSim sim;
  ASSERT_TRUE(sim.isReady());
  ControlClient waiting, other;
  ASSERT_TRUE(waiting.connect("test"));
  // Uses send, which does not wait for the answer, because this answer comes only after the second
  // unplug below.
  ASSERT_TRUE(waiting.send("wait count disconnects 2 600000"));
  ASSERT_TRUE(waiting.send("count disconnects"));
  // Clients are served in the order they came: the wait has begun before
  // the other client's first answer.
  ASSERT_TRUE(other.connect("test"));
  // Also serves as a barrier: without this answer the unplug could come before the first client's
  // wait had begun.
  EXPECT_EQ(other.command("count disconnects"), "ok 0");
  EXPECT_EQ(other.command("unplug"), "ok");
  EXPECT_EQ(other.command("wait count disconnects 1 50"), "ok");
  // Only one disconnect has happened so far, so a wait for two runs out after its 50 ms.
  EXPECT_EQ(other.command("wait count disconnects 2 50"), "error timeout");
  // This timeout is the client's own, from receive(0); the wait in the simulator has ten minutes
  // to run.
  EXPECT_EQ(waiting.receive(0), "error timeout");  // no answer yet
  EXPECT_EQ(other.command("plug"), "ok");
  EXPECT_EQ(other.command("unplug"), "ok");
  EXPECT_EQ(waiting.receive(), "ok");
  // The count was sent while it was still 0. The answer 2 proves that the command was held back
  // until the wait before it had ended.
  EXPECT_EQ(waiting.receive(), "ok 2");
  EXPECT_EQ(waiting.command("quit"), "ok");
  EXPECT_EQ(sim.process.exitCode(), 0u);
}

TEST(SimProgram, EndsOnSigtermWhileAClientWaits) {
  ServingSim sim;
  ASSERT_TRUE(sim.isReady());
  ControlClient waiting, other;
  ASSERT_TRUE(waiting.connect("test"));
  ASSERT_TRUE(waiting.send("wait count jobs 1 600000"));
  ASSERT_TRUE(other.connect("test"));
  EXPECT_EQ(other.command("count jobs"), "ok 0");  // the wait has begun
  ASSERT_EQ(::kill(static_cast<pid_t>(sim.process.info.dwProcessId), SIGTERM), 0);
  // Well before the wait's own end.
  EXPECT_EQ(sim.process.exitCode(20000), 0u);
  // The unfinished wait gets no answer of its own: the client sees its connection close.
  EXPECT_EQ(waiting.receive(), "error connection");
}

// SIGINT ends the program, unless it was started ignoring it, as a shell
// starts a background command: a terminal's Ctrl-C then reaches the script
// that started it, which ends it in its own order (SIGTERM). Started as a
// shell starts it (CreateProcessA gives a program every signal's default).
TEST(SimProgram, SigintEndsItUnlessItWasStartedIgnoringIt) {
  const std::string program = platform::programFolder() + "/pnqtsim";
  // Both rounds use the same event and control socket names, so each must close its handle and
  // reap its program before the next begins.
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "started ignoring SIGINT" : "started taking SIGINT");
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "pnqtsim-test-ready");
    ASSERT_NE(ready, nullptr);
    const char* argv[] = {program.c_str(), "--control", "test", "--ready", "pnqtsim-test-ready", nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so in the first round SIGINT is put back to its
    // default in the child.
    if (!ignored) sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    struct sigaction previous {};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // This process ignores SIGINT just for the spawn, since a child inherits the dispositions of
    // its parent.
    ASSERT_EQ(sigaction(SIGINT, &ignore, &previous), 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), nullptr, &attributes, const_cast<char**>(argv), environ);
    // Restored before the result is checked, so that a failed spawn does not leave the test
    // program deaf to Ctrl-C.
    sigaction(SIGINT, &previous, nullptr);
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(spawned, 0);
    // A pidfd becomes readable when the process ends and does not reap it, so the end can be
    // polled with a timeout and the pid stays valid for kill until waitpid.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(ended, 0);
    auto exitsWithin = [&](int milliseconds) {
      pollfd watched{ended, POLLIN, 0};
      return poll(&watched, 1, milliseconds) == 1;
    };
    EXPECT_EQ(WaitForSingleObject(ready, 20000), WAIT_OBJECT_0);
    CloseHandle(ready);
    ControlClient client;
    EXPECT_TRUE(client.connect("test"));
    EXPECT_EQ(client.command("count jobs"), "ok 0");
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    if (ignored) {
      // A signal it took would end this wait at once ("error connection").
      EXPECT_EQ(client.command("wait count jobs 1 1000"), "error timeout");
      EXPECT_FALSE(exitsWithin(0));
      ::kill(pid, SIGTERM);
    }
    EXPECT_TRUE(exitsWithin(20000));
    int status = -1;
    // Reached with a live process only when the test has already failed; without the kill, waitpid
    // would block for good.
    if (!exitsWithin(0)) ::kill(pid, SIGKILL);
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    // Demands a normal exit with code 0: a process killed by the signal's default action would
    // fail here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(ended);
  }
}

// A script that cannot be read, or a start-up command that fails, ends the
// program with exit code 2 before it serves.
TEST(SimProgram, EndsWithAnErrorWhenItsStartUpFails) {
  const std::string root = platform::rootPath();
  // A folder is a path that exists and still cannot be read as a script, unlike missing.sim, which
  // does not exist.
  ASSERT_EQ(::mkdir((root + "/folder").c_str(), 0700), 0);
  // The first line is valid, so the failure has to come from the second: one bad command is enough
  // to end the start-up.
  std::ofstream(root + "/bad.sim") << "config serial S1\ncpd-scan -5\n";
  const std::string cases[] = {
      "--script \"" + root + "/folder\"", "--script \"" + root + "/missing.sim\"", "--script \"" + root + "/bad.sim\"",
      "-c \"bpd-job Flatbed:-1\"",        "-c \"wait count jobs 1 4000000000\"",
  };
  for (const auto& arguments : cases) {
    SimProcess process(arguments + " --no-plug");
    ASSERT_TRUE(process.started) << arguments;
    EXPECT_EQ(process.exitCode(), 2u) << arguments;
  }
}

// Asked-for help goes to the standard output with code 0; a usage error goes to the error output
// with code 2, its reason ahead of the usage text. A last option without its value is such an
// error too.
TEST(SimProgram, AnswersHelpAndRefusesUnknownArgumentsWithItsUsage) {
  using platform::testing::CommandCase;
  const CommandCase cases[] = {
      {"pnqtsim", {"--help"}, 0, CommandCase::kOut, "usage: pnqtsim"},
      {"pnqtsim", {"--no-such-option"}, 2, CommandCase::kErr, "unknown option \"--no-such-option\"\nusage: pnqtsim"},
      {"pnqtsim", {"--no-plug", "--control"}, 2, CommandCase::kErr, "no value for \"--control\"\nusage: pnqtsim"},
  };
  for (const CommandCase& item : cases) platform::testing::expectCommand(item);
}

}  // namespace
}  // namespace sim
