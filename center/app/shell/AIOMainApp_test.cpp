// The center program started by name in a process of its own, as the
// device monitor's menu and other programs start it: it ends without a
// window when its resources are missing, and a second center for the same
// device hands its command line to the running one and ends.
#include "center/app/shell/testing/RunningCenterDouble.h"
#include "center/testing/CenterTesting.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using center::app::testing::forwardedLines;
using center::app::testing::makeRunningCenter;

constexpr const char* kTitle = "Scanner Center";

std::string programFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string host;
  platform::toHostPath(path, host);
  return std::filesystem::path(host).parent_path().string();
}

// A started program, ended (bounded) and closed with the object; while it
// runs the test's own windows take their messages.
struct Started {
  PROCESS_INFORMATION info{};
  bool running = false;

  bool start(const std::string& commandLine) {
    std::string line = commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    running = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    return running;
  }
  DWORD waitEnd(DWORD bound = 60000) {
    if (!running) return 0;
    const DWORD until = GetTickCount() + bound;
    for (;;) {
      const DWORD now = GetTickCount();
      if (now >= until) return STILL_ACTIVE;
      const DWORD woke = MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, until - now, QS_ALLINPUT);
      if (woke == WAIT_OBJECT_0) break;
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }
  ~Started() {
    if (!running) return;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
};

int processesNamed(const char* name) {
  int count = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (std::string(entry.szExeFile).find(name) == 0) ++count;
  CloseHandle(snapshot);
  return count;
}

// The center key's value, or -1 when it cannot be read.
long long centerValue(LPCSTR name) {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  if (!key.Open(nullptr, "AIO", 0, KEY_READ)) return -1;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  try {
    key.Read(reinterpret_cast<BYTE*>(&value), &size, &type, name);
  } catch (CRegistryException* e) {
    e->Delete();
    return -1;
  }
  return value;
}

void setCenterValue(LPCSTR name, DWORD value) {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  key.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  key.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
}

// The device monitor's window: the WM_CLOSE it was sent.
int closes = 0;

LRESULT CALLBACK monitorWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    ++closes;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class CenterProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(center::testing::installConfigLibrary());
    platform::setRootSetting("screenwidth", "1024");
    platform::setRootSetting("screenheight", "768");
    platform::setRootSetting("displaybits", "32");
  }
  void TearDown() override {
    // The monitor the center started ends with the root.
    if (processesNamed("pnqtmon") == 0) return;
    Started closing;
    ASSERT_TRUE(closing.start("pnqtmon -u"));
    EXPECT_EQ(closing.waitEnd(), 0u);
  }
};

TEST_F(CenterProgramTest, WithoutItsResourceLibraryTheCenterEndsWithNoWindowAndNoMonitor) {
  // The program alone in a folder of its own.
  const std::filesystem::path folder = std::filesystem::path(platform::rootPath()) / "bare";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::filesystem::path(programFolder()) / "pnqtaiox", folder / "pnqtaiox");
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", (folder / "pnqtaiox").string()));
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox"));
  EXPECT_EQ(center.waitEnd(), 0u);
  EXPECT_EQ(FindWindowA(nullptr, kTitle), nullptr);
  EXPECT_EQ(processesNamed("pnqtmon"), 0);
}

// The application search asks no device, so the second center reaches the
// single-instance check without one.
TEST_F(CenterProgramTest, ASecondCenterForTheDeviceForwardsItsLowerCasedLineAndEnds) {
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", programFolder() + "/pnqtaiox"));
  HWND running = makeRunningCenter(kTitle);
  ASSERT_NE(running, nullptr);
  Started second;
  ASSERT_TRUE(second.start("pnqtaiox /M=3 /F=X.jpg"));
  EXPECT_EQ(second.waitEnd(), 0u);
  ASSERT_EQ(forwardedLines().size(), 1u);
  EXPECT_EQ(forwardedLines()[0], std::string("/m=3 /f=x.jpg", 14));
  DestroyWindow(running);
}

TEST_F(CenterProgramTest, AMissingRestartSwitchIsCreatedOff) {
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", programFolder() + "/pnqtaiox"));
  ASSERT_EQ(centerValue("RestartBmgr"), -1);
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox /m=3"));
  EXPECT_EQ(center.waitEnd(), 0u);
  EXPECT_EQ(centerValue("RestartBmgr"), 0);
}

TEST_F(CenterProgramTest, ARestartSwitchClosesTheMonitorsWindowAndIsTurnedOff) {
  ASSERT_TRUE(platform::registerProgram("pnqtaiox", programFolder() + "/pnqtaiox"));
  setCenterValue("RestartBmgr", 1);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = monitorWindow;
  windowClass.lpszClassName = "MonitorWindowDouble";
  RegisterClassA(&windowClass);
  HWND monitor = CreateWindowExA(0, "MonitorWindowDouble", "pnqtMON", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(monitor, nullptr);
  closes = 0;
  Started center;
  ASSERT_TRUE(center.start("pnqtaiox /m=3"));
  EXPECT_EQ(center.waitEnd(), 0u);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(centerValue("RestartBmgr"), 0);
  DestroyWindow(monitor);
}

}  // namespace
