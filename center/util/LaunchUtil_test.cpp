// The launchers against test doubles registered in the root (the layer's
// help record where there is no help viewer): what each program was
// started with, what was written for it, and the caller's window kept
// working while it waits.
#include "center/util/LaunchUtil.h"

#include "platform/files/testing/FileHelpers.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/user.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The program double's runs: the program as started, then its arguments.
std::vector<Words> runs() {
  std::vector<Words> all;
  std::ifstream log(platform::rootPath() + "/program-runs.log");
  // A log that does not exist fails the first read, so a test in which nothing ran gets an empty
  // list.
  for (std::string line; std::getline(log, line);) {
    Words words;
    std::stringstream split(line);
    // Fields are split at tabs only, so an argument with blanks, such as "two words", stays one
    // word.
    for (std::string word; std::getline(split, word, '\t');) words.push_back(word);
    all.push_back(words);
  }
  return all;
}

// Whatever name is registered, the same double runs. A failed ASSERT here leaves only this helper;
// the test itself goes on.
void registerDouble(const char* program) {
  ASSERT_TRUE(platform::registerProgram(program, platform::testing::programFolder() + "/postinstall_program_double"));
}

DWORD faxSetting() {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  // Neither value the launcher writes, so a missing key or value can be told from 0 and 1.
  DWORD value = 0xFFFFFFFF;
  DWORD size = sizeof value;
  if (!registry.Open(nullptr, "AIO", 0, KEY_READ)) return value;
  // A value that cannot be read throws, and the handler only has to release the exception for the
  // function to answer.
  try {
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, nullptr, "FaxUsingSelectedDevice");
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return value;
}

// A program double that stays up until released.
class HeldProgram {
 public:
  explicit HeldProgram(const char* name) {
    // Set before the start, so that the double finds it when it comes up.
    platform::setRootSetting("programs.hold", "1");
    // A manual-reset event: once set it stays set, however many waits look at it.
    release_ = CreateEventA(nullptr, TRUE, FALSE, "PostInstallProgramsRelease");
    // Both names are agreed with the double, which counts up the semaphore on each run.
    ran_ = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
    // CreateProcessA wants a command line it may write to, hence the copy.
    std::string line = name;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    started_ = CreateProcessA(name, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    if (started_) {
      CloseHandle(process.hThread);
      process_ = process.hProcess;
      processId_ = process.dwProcessId;
      // Returns only when the double has reported its run, or after 20 seconds, so a test can look
      // for the process and its log line right away.
      WaitForSingleObject(ran_, 20000);
    }
  }
  ~HeldProgram() {
    // The release has to come before the wait; the other way round the held program would not end
    // and the wait would use up its 20 seconds.
    SetEvent(release_);
    if (process_) {
      WaitForSingleObject(process_, 20000);
      CloseHandle(process_);
    }
    CloseHandle(ran_);
    CloseHandle(release_);
    // Restored so that programs started later are not held.
    platform::setRootSetting("programs.hold", "0");
  }
  HeldProgram(const HeldProgram&) = delete;
  HeldProgram& operator=(const HeldProgram&) = delete;

  bool started() const { return started_; }
  DWORD processId() const { return processId_; }

 private:
  HANDLE release_ = nullptr;
  HANDLE ran_ = nullptr;
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
  BOOL started_ = FALSE;
};

// No viewer is registered, so the start fails and LaunchHelp falls back on the system's help call.
TEST(LaunchHelpTest, WithoutAHelpViewerTheTopicOfTheDriverFoldersFileIsAskedOfTheSystemsHelp) {
  EXPECT_NE(CLaunchUtil::LaunchHelp(1001, CString("pnqthelp.hlp")), 0);
  std::ifstream log(platform::rootPath() + "/user/help.log");
  std::string line;
  ASSERT_TRUE(std::getline(log, line));
  // The fields are the file, the command 1, which is HELP_CONTEXT, and the topic.
  EXPECT_EQ(line, "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\pnqthelp.hlp\t1\t1001");
  EXPECT_TRUE(runs().empty());
}

TEST(LaunchHelpTest, TheHelpViewerGetsTheTopicRightAfterItsOptionAndTheFileAsOneArgument) {
  registerDouble("winhlp32.exe");
  // LaunchHelp does not wait for the viewer, so the log may be read only after the double has
  // signalled its run.
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  // The blank in the file name shows that the path stays a single argument.
  EXPECT_NE(CLaunchUtil::LaunchHelp(1001, CString("pnqt help.hlp")), 0);
  ASSERT_EQ(WaitForSingleObject(ran, 20000), WAIT_OBJECT_0);
  CloseHandle(ran);
  const std::vector<Words> all = runs();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], (Words{"C:\\WINDOWS\\winhlp32.exe", "-n1001",
                           "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\pnqt help.hlp"}));
}

TEST(LaunchInterfaceTest, TheFaxProgramAndTheEditScanModeStartByTheirPaths) {
  // No fax program at all: nothing runs and the setting is given back.
  EXPECT_EQ(CLaunchUtil::LaunchInterface(PROCESS_FAX, 1500, 1), static_cast<int>(ERROR_FILE_NOT_FOUND));
  // The setting was raised to 1 before the start and put back to 0 when the start failed.
  EXPECT_EQ(faxSetting(), 0u);
  // 5 is no PROCESS_TYPE, so no command is built and the answer is the constant, not an error
  // code.
  EXPECT_EQ(CLaunchUtil::LaunchInterface(static_cast<PROCESS_TYPE>(5), 0, 0), CLaunchUtil::kNotStarted);
  EXPECT_TRUE(runs().empty());

  registerDouble("pnqtFax.exe");
  registerDouble("pnqtaiox.exe");
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  // The exact result depends on how the idle wait on the double ends, so the test asks only that a
  // start was tried and lets the semaphore prove the run.
  EXPECT_NE(CLaunchUtil::LaunchInterface(PROCESS_FAX, 1500, 1), CLaunchUtil::kNotStarted);
  ASSERT_EQ(WaitForSingleObject(ran, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(faxSetting(), 1u);
  EXPECT_NE(CLaunchUtil::LaunchInterface(PROCESS_EDIT_SCAN, 0, 1), CLaunchUtil::kNotStarted);
  ASSERT_EQ(WaitForSingleObject(ran, 20000), WAIT_OBJECT_0);
  CloseHandle(ran);
  const std::vector<Words> all = runs();
  ASSERT_EQ(all.size(), 2u);
  // Both programs are taken from the utilities' own folder.
  EXPECT_EQ(all[0], (Words{"C:\\Program Files\\PNQT\\pnqtFax.exe", "InvokeFSU"}));
  EXPECT_EQ(all[1], (Words{"C:\\Program Files\\PNQT\\pnqtaiox.exe", "/m=2"}));
}

TEST(LaunchInterfaceTest, ARunningFaxProgramIsFoundWithoutCaseAndStartsNothingUnlessAsked) {
  registerDouble("FaxCtr.exe");
  registerDouble("pnqtFax.exe");
  HeldProgram running("FaxCtr.exe");
  ASSERT_TRUE(running.started());
  EXPECT_EQ(CLaunchUtil::FindProcessByName(CString("faxctr.EXE")), static_cast<int>(running.processId()));
  // The search wants the whole file name; without its extension nothing matches.
  EXPECT_EQ(CLaunchUtil::FindProcessByName(CString("FaxCtr")), -1);
  EXPECT_EQ(CLaunchUtil::FindProcessByName(CString("pnqtFax.exe")), -1);

  EXPECT_EQ(CLaunchUtil::LaunchInterface(PROCESS_FAX, 1500, 1), CLaunchUtil::kNotStarted);
  // Nothing was started, yet the setting is 1, because it is written before the running program is
  // looked for.
  EXPECT_EQ(faxSetting(), 1u);
  ASSERT_EQ(runs().size(), 1u) << "only the running one";
  // Not only when missing: the fax program's own command, never an empty one.
  platform::setRootSetting("programs.hold", "0");
  // `running` still holds the semaphore of this name, so this opens the same one. Its first count
  // was used up in the constructor, and the wait below therefore answers to the new run.
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  EXPECT_NE(CLaunchUtil::LaunchInterface(PROCESS_FAX, 1500, 0), CLaunchUtil::kNotStarted);
  ASSERT_EQ(WaitForSingleObject(ran, 20000), WAIT_OBJECT_0);
  CloseHandle(ran);
  const std::vector<Words> all = runs();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1], (Words{"C:\\Program Files\\PNQT\\pnqtFax.exe", "InvokeFSU"}));
}

TEST(LaunchInstallHelperTest, OnlyABareProgramOfTheSystemFolderStartsWithItsArguments) {
  registerDouble("setup.exe");
  EXPECT_EQ(CLaunchUtil::LaunchInstallHelper(CString("setup.exe /s \"two words\"")), 1);
  // Read without a semaphore, because LaunchInstallHelper returns only after the program has
  // ended.
  const std::vector<Words> all = runs();
  ASSERT_EQ(all.size(), 1u) << "waited for";
  EXPECT_EQ(all[0], (Words{"C:\\WINDOWS\\system32\\setup.exe", "/s", "two words"}));
  // The first three carry a path, the fourth has no word at all, and "missing.exe" passes the name
  // check but cannot be started.
  for (const char* refused : {"..\\setup.exe /s", "C:\\Tools\\setup.exe", "sub\\setup.exe", "", "missing.exe"})
    EXPECT_EQ(CLaunchUtil::LaunchInstallHelper(CString(refused)), 0) << refused;
  EXPECT_EQ(runs().size(), 1u);
}

// The caller's window, which must keep working while a program runs.
std::atomic<bool> g_handled{false};
// Above WM_USER, where a window class may define messages of its own.
constexpr UINT kPing = WM_USER + 77;

LRESULT CALLBACK callerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPing) {
    // Set only when the message is dispatched to the window, which needs the launcher to serve the
    // queue. It is atomic because the other thread polls it.
    g_handled = true;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(LaunchGlyphenTest, ThePhotoListIsWrittenAndTheCallersWindowWorksUntilTheProgramEnds) {
  registerDouble("glyphen.exe");
  // Keeps the double running until the event is set, so there is a time in which the window can be
  // tested.
  platform::setRootSetting("programs.hold", "1");
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = callerProc;
  windowClass.lpszClassName = "LaunchCaller";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND caller = CreateWindowExA(0, "LaunchCaller", "caller", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(caller, nullptr);
  // Created before the launch, so the run is counted even if the double is faster than the other
  // thread.
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "PostInstallProgramsRelease");
  bool handledWhileRunning = false;
  // While the program runs, another thread posts to the caller's window and
  // waits (bounded) for it to be handled before letting the program end.
  std::thread other([&] {
    // Releases the program on a timeout too; otherwise LaunchGlyphen would go on waiting and the
    // test would hang.
    if (WaitForSingleObject(ran, 20000) != WAIT_OBJECT_0) return SetEvent(release), void();
    PostMessageA(caller, kPing, 0, 0);
    // The event is not set yet, so each wait serves as a pause of 10 ms; 2000 of them bound the
    // loop to about 20 seconds.
    for (int i = 0; i < 2000 && !g_handled; ++i) WaitForSingleObject(release, 10);
    handledWhileRunning = g_handled;
    SetEvent(release);
  });
  using namespace std::string_literals;
  // The s suffix keeps the NULs inside the literal; a plain C string would end after the first
  // photo. The call blocks this thread, which owns the window, so only its message loop can handle
  // the ping.
  const int result = CLaunchUtil::LaunchGlyphen(CString("C:\\Photos\\a.jpg\0C:\\Photos\\b.jpg\0\0"s));
  other.join();
  EXPECT_EQ(result, 1);
  // Written by the other thread and read only after join(), so the plain bool needs no lock.
  EXPECT_TRUE(handledWhileRunning);
  const std::vector<Words> all = runs();
  ASSERT_EQ(all.size(), 1u);
  ASSERT_EQ(all[0].size(), 3u);
  EXPECT_EQ(all[0][0], "C:\\WINDOWS\\system32\\glyphen.exe");
  EXPECT_EQ(all[0][1], "-h201");
  EXPECT_EQ(all[0][2], "C:\\WINDOWS\\Temp\\TempImage0.ini");
  // The folder appears once, and the files follow by name alone.
  EXPECT_EQ(platform::testing::readText(all[0][2]),
            "[Folder]\r\nC:\\Photos=\r\n[Files Checked]\r\na.jpg=\r\nb.jpg=\r\n\r\n");
  DestroyWindow(caller);
  CloseHandle(ran);
  CloseHandle(release);
}

TEST(LaunchGlyphenTest, EachListGetsANameOfItsOwnAndAPathWithoutAFolderStartsNothing) {
  registerDouble("glyphen.exe");
  // Takes the first name beforehand, so the launcher has to move on to TempImage1.ini and leave
  // this content alone.
  ASSERT_TRUE(platform::testing::writeText("C:\\WINDOWS\\Temp\\TempImage0.ini", "someone else's"));
  EXPECT_EQ(CLaunchUtil::LaunchGlyphen(CString("D:\\One Folder\\photo 1.jpg")), 1);
  EXPECT_EQ(platform::testing::readText("C:\\WINDOWS\\Temp\\TempImage0.ini"), "someone else's");
  EXPECT_EQ(platform::testing::readText("C:\\WINDOWS\\Temp\\TempImage1.ini"),
            "[Folder]\r\nD:\\One Folder=\r\n[Files Checked]\r\nphoto 1.jpg=\r\n\r\n");
  // Without a backslash there is no folder to write, so the call ends before any program is
  // started, and the count below stays at 1.
  EXPECT_EQ(CLaunchUtil::LaunchGlyphen(CString("photo.jpg")), 0);
  EXPECT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0][2], "C:\\WINDOWS\\Temp\\TempImage1.ini");
}

}  // namespace
