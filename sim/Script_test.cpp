#include "sim/Script.h"

#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(SimScript, CommandsConfigureTheDeviceAndReportErrors) {
  SimDevice device;
  Script script(device);
  struct Case {
    const char* command;
    const char* reply;
  } cases[] = {
      {"# a comment", "ok"},
      {"", "ok"},
      {"config printer bpd", "ok"},
      {"config serial SN77", "ok"},
      {"config vid 04B8", "ok"},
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
  for (const auto& c : cases) EXPECT_EQ(script.run(c.command), c.reply) << c.command;
  EXPECT_EQ(device.config().printer, Generation::Bpd);
  EXPECT_EQ(device.config().identity.serialNumber, "SN77");
  EXPECT_EQ(device.config().identity.vendorId, 0x04B8);
  EXPECT_EQ(device.config().identity.model, "SIM OFFICE 9");
  EXPECT_EQ(script.run("path printer"),
            "ok " + platform::deviceInterfacePath(GUID_DEVINTERFACE_USBPRINT, "USB\\VID_04B8&PID_7E11\\SN77"));
  EXPECT_FALSE(script.quitRequested());
  EXPECT_EQ(script.run("quit"), "ok");
  EXPECT_TRUE(script.quitRequested());
}

// The program in a process of its own, driven through its control socket,
// serving the device to this process.
TEST(SimProgram, ServesTheDeviceToAnotherProcessUntilQuit) {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "pnqtsim-test-ready");
  ASSERT_NE(ready, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  char commandLine[] =
      "pnqtsim --control test --ready pnqtsim-test-ready -c \"config serial XP42\" -c \"config hid off\"";
  ASSERT_TRUE(CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      << GetLastError();
  ASSERT_EQ(WaitForSingleObject(ready, 20000), WAIT_OBJECT_0);

  ControlClient control;
  ASSERT_TRUE(control.connect("test"));
  const std::string path = platform::deviceInterfacePath(GUID_DEVINTERFACE_USBPRINT, "USB\\VID_03F0&PID_7E11\\XP42");
  EXPECT_EQ(control.command("path printer"), "ok " + path);
  EXPECT_EQ(control.command("path hid"), "ok ");

  HANDLE out = CreateFileA((path + "\\PIPE00").c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE in = CreateFileA((path + "\\PIPE01").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  const BYTE start[] = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x00};
  DWORD count = 0;
  ASSERT_TRUE(WriteFile(out, start, sizeof start, &count, nullptr));
  BYTE reply[64];
  ASSERT_TRUE(ReadFile(in, reply, sizeof reply, &count, nullptr));
  EXPECT_EQ(count, 9u);
  ASSERT_TRUE(WriteFile(out, "hello", 5, &count, nullptr));
  EXPECT_EQ(control.command("wait print-size 5 5000"), "ok");
  EXPECT_EQ(control.command("print-data"), "ok 68 65 6C 6C 6F");
  EXPECT_EQ(control.command("request npa 0"), "ok A5 00 06 50 05 00 00 00 00");
  EXPECT_EQ(control.command("count jobs"), "ok 1");

  // Unplugged from the control socket: this process sees the device go.
  EXPECT_EQ(control.command("unplug"), "ok");
  EXPECT_FALSE(WriteFile(out, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
  CloseHandle(out);
  CloseHandle(in);

  EXPECT_EQ(control.command("quit"), "ok");
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(ready);
}

}  // namespace
}  // namespace sim
