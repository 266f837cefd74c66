/*
 * Turns each request into a Command, a program path with separate arguments, which start() hands
 * to CreateProcessA; whoever receives the Started record has to close its process handle. From
 * there two routes part: Create() waits only until the program is ready for input and leaves its
 * outcome in the thread's last error, which LaunchInterface() returns, while waitForEnd() stays
 * until the process ends and keeps the caller's messages moving. Photo printing first writes its
 * list to a temporary file. A fax launch raises a registry setting before the start and lowers it
 * if the start fails.
 */
#include "center/util/LaunchUtil.h"

#include "center/util/AIOFileList.h"
#include "center/util/FileUtilFunc.h"
#include "center/util/OwnModule.h"
#include "center/util/PathRules.h"
#include "center/util/UtilFunc.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/CSpy.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kFaxSetting = "FaxUsingSelectedDevice";
constexpr const char* kRunningFaxProgram = "FaxCtr.exe";
constexpr const char* kPhotoProgram = "glyphen.exe";
// Also the idle wait for the installation helper, since waitForEnd() serves both.
constexpr DWORD kPhotoProgramIdleMs = 1500;

// The two folder functions return the length without the NUL, or the size they need when the
// buffer is too small. A result of 0 or of at least the buffer size is therefore a failure and
// gives an empty string.
std::string folderFrom(UINT (*read)(LPSTR, UINT)) {
  char folder[MAX_PATH] = {};
  const UINT length = read(folder, sizeof folder);
  return length == 0 || length >= sizeof folder ? std::string() : std::string(folder, length);
}

// An empty folder stays empty; a lone backslash would mean the root of the current drive.
std::string withBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

// Keeps a name joined to a folder directly inside it: "setup.exe" passes, while "sub\setup.exe",
// "C:setup.exe" and ".." do not.
bool isBareProgramName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
}

// The application comes first because a started program takes the first word of its command line
// as its own name. Each word is quoted by itself, so "two words" arrives as one argument.
std::string commandLineOf(const std::string& application, const std::vector<std::string>& arguments) {
  std::string line = platform::quoteArgument(application);
  for (const std::string& argument : arguments) line.append(" ").append(platform::quoteArgument(argument));
  return line;
}

// A folder of that name does not count as the program.
bool fileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Carries the wanted process id into EnumWindowProc and the window back out, through the one
// parameter EnumWindows passes on.
struct WindowSearch {
  DWORD processId;
  HWND found;
};

}  // namespace

// ------------------------------------------------------------ help

int CLaunchUtil::LaunchHelp(int topic, const CString& helpFile) {
  const std::string windows = folderFrom(GetWindowsDirectoryA);
  if (windows.empty()) return 0;
  std::string helpPath = folderFrom(GetSystemDirectoryA);
  // Windows 9x keeps the help file right in the system folder. Elsewhere it lies with the printer
  // driver, in subfolder 2 on NT 4 and 3 otherwise, as in
  // C:\WINDOWS\system32\spool\drivers\w32x86\3\pnqthelp.hlp.
  if (CUtilFunc::Is9xOS()) {
    helpPath += "\\";
  } else {
    helpPath += "\\spool\\drivers\\w32x86\\";
    helpPath += CRegistry::GetOSVer() == CRegistry::OS_NT4 ? "2\\" : "3\\";
  }
  helpPath += helpFile.str();
  // The topic follows the option letter with no blank between them.
  const Command viewer{windows + "\\winhlp32.exe", {"-n" + std::to_string(topic), helpPath}};
  const Started started = start(viewer);
  if (started.started) {
    // The viewer is left to run on its own, so the handle is given up at once.
    CloseHandle(started.process);
    return 1;
  }
  // Reached when the viewer could not be started: the system's help call gets the same file and
  // topic. Without a main window the owner is null.
  CWnd* main = AfxGetMainWnd();
  return WinHelpA(main ? main->GetSafeHwnd() : nullptr, helpPath.c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(topic));
}

// ------------------------------------------------------- started programs

CLaunchUtil::Started CLaunchUtil::start(const Command& command) {
  Started result;
  if (command.application.empty()) {
    // No system call has failed here, so the reason is set by hand for callers that report the
    // last error.
    SetLastError(ERROR_INVALID_NAME);
    return result;
  }
  // CreateProcessA may write into the command line it is given, so it needs a buffer of its own
  // and not a constant string.
  std::string line = commandLineOf(command.application, command.arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(command.application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return result;
  // Only the process handle is passed on; the thread handle would leak if it were left open.
  CloseHandle(process.hThread);
  result.started = true;
  result.process = process.hProcess;
  result.processId = process.dwProcessId;
  return result;
}

// Returns 0 both when the program did not start and when it started but was not idle in time;
// `started` tells the two apart.
int CLaunchUtil::Create(const Command& command, int waitMs, bool* started) {
  const Started process = start(command);
  if (started) *started = process.started;
  if (!process.started) {
    // Taken before the message is built and logged, as those calls may change the last error, and
    // put back afterwards for LaunchInterface().
    const DWORD error = GetLastError();
    const std::string line = commandLineOf(command.application, command.arguments);
    CString text;
    text.Format("%s %s %s %u %s", "CLaunchUtil::Create failed to created process", line.c_str(), "The error code is",
                static_cast<unsigned>(error), ".\n");
    CSpy().OutputData(text);
    SetLastError(error);
    return 0;
  }
  // A negative wait becomes 0. Cast directly, -1 would turn into INFINITE and the call might not
  // return.
  const DWORD idle = WaitForInputIdle(process.process, static_cast<DWORD>(waitMs < 0 ? 0 : waitMs));
  const DWORD error = GetLastError();
  CloseHandle(process.process);
  // Set after CloseHandle so that closing cannot disturb it. Success is written explicitly,
  // because a call that succeeds need not reset an older error.
  SetLastError(idle == 0 ? ERROR_SUCCESS : error);
  return idle == 0 ? 1 : 0;
}

// Borrows the process handle; the caller closes it after the return.
void CLaunchUtil::waitForEnd(const Started& process, bool keepOnTop) {
  WaitForInputIdle(process.process, kPhotoProgramIdleMs);
  // The window may not exist yet at this point, so the call is repeated in the loop after each
  // round of messages.
  if (keepOnTop) KeepWindowToTop(process.processId);
  for (;;) {
    // With one handle, WAIT_OBJECT_0 means the process ended and WAIT_OBJECT_0 + 1 means a message
    // is waiting. Waiting on the process alone would freeze the caller's windows.
    const DWORD woken = MsgWaitForMultipleObjects(1, &process.process, FALSE, INFINITE, QS_ALLINPUT);
    if (woken != WAIT_OBJECT_0 + 1) break;  // ended, or the wait itself failed
    ProcessMessage();
    if (keepOnTop) KeepWindowToTop(process.processId);
  }
}

int CLaunchUtil::LaunchInstallHelper(const CString& command) {
  std::vector<std::string> words = platform::splitCommandLine(command.str());
  // The check comes before the name is joined to the system folder, so a command that carries a
  // path of its own never starts.
  if (words.empty() || !isBareProgramName(words.front())) return 0;
  const std::string system = folderFrom(GetSystemDirectoryA);
  if (system.empty()) return 0;
  const Command helper{withBackslash(system) + words.front(), std::vector<std::string>(words.begin() + 1, words.end())};
  const Started process = start(helper);
  if (!process.started) return 0;
  waitForEnd(process, false);
  CloseHandle(process.process);
  return 1;
}

// ---------------------------------------------------------- photo printing

int CLaunchUtil::ParsePathName(const CString& photos, CString& files, CString& folder) {
  // The folder ends at the last backslash of the first path.
  const CString first(static_cast<LPCSTR>(photos));
  // `first` was built from a C string and so ends at the first NUL. For "C:\Photos\a.jpg" the cut
  // is at 9 and the folder becomes "C:\Photos"; a name without a backslash is refused.
  const int firstCut = first.ReverseFind('\\');
  if (firstCut < 0) return 0;
  folder = first.Left(firstCut);
  CAIOFileList list;
  if (!list.CreateFileList(photos)) return 0;
  files.Empty();
  for (int i = 0; i < list.GetNumberOfFiles(); ++i) {
    CString name;
    CFileUtilFunc::GetFileNameWithExt(list.GetFileName(i), name);
    // One path without a file name refuses the whole list.
    if (name.IsEmpty()) return 0;
    // A newline cannot occur in a Windows file name, so CreateIniFile() can split the names at it
    // again.
    files += name;
    files += '\n';
  }
  return 1;
}

// If the file cannot be written in full, it is deleted and `iniPath` comes back empty.
int CLaunchUtil::CreateIniFile(CString photos, CString& iniPath) {
  CString files;
  CString folder;
  if (!ParsePathName(photos, files, folder)) return 0;
  if (!CFileUtilFunc::GetTempFilePath(iniPath, CString("ini"))) return 0;
  // Folder and file names are written as keys with nothing after the equals sign.
  std::string text = "[Folder]\r\n" + folder.str() + "=\r\n[Files Checked]\r\n";
  const std::string names = files.str();
  // ParsePathName() ends each name with a newline, so find() always succeeds. For "a.jpg\nb.jpg\n"
  // the ends are 5 and 11, and `at` goes 0, 6, 12, which is the size and stops the loop.
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = names.find('\n', at);
    text += names.substr(at, end - at) + "=\r\n";
    at = end + 1;
  }
  text += "\r\n";
  // TRUNCATE_EXISTING opens only a file that is already there, so GetTempFilePath() must have
  // created it.
  HANDLE file = CreateFileA(iniPath, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  const bool wrote = file != INVALID_HANDLE_VALUE &&
                     WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                     written == text.size();
  // Closed before the deletion below, which would fail while this handle, opened without sharing,
  // is still open.
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!wrote) {
    DeleteFileA(iniPath);
    iniPath.Empty();
    return 0;
  }
  return 1;
}

int CLaunchUtil::LaunchGlyphen(const CString& photos) {
  CString list;
  if (!CreateIniFile(photos, list)) return 0;
  // Where the system would find it: the system folder, then the Windows
  // folder; the system folder's name when neither holds it.
  std::string program = withBackslash(folderFrom(GetSystemDirectoryA)) + kPhotoProgram;
  const std::string windows = withBackslash(folderFrom(GetWindowsDirectoryA)) + kPhotoProgram;
  // The Windows folder is used only if it has the program and the system folder does not.
  if (!fileExists(program) && fileExists(windows)) program = windows;
  const Started process = start(Command{program, {"-h201", list.str()}});
  if (!process.started) return 0;
  waitForEnd(process, true);
  CloseHandle(process.process);
  return 1;
}

// ------------------------------------------- the fax program and edit-scan

CLaunchUtil::Command CLaunchUtil::faxCommand() {
  return Command{center::util::ownFolder().str() + "pnqtFax.exe", {"InvokeFSU"}};
}

// The answer of PreLaunchEditScanDlg() can be ignored, since it is 1 on every path.
CLaunchUtil::Command CLaunchUtil::editScanCommand() {
  CString command;
  PreLaunchEditScanDlg(command);
  return Command{command.str(), {"/m=2"}};
}

int CLaunchUtil::PreLaunchEditScanDlg(CString& command) {
  CString folder;
  // Outside the center program (a task of the request entry) the center
  // lies beside these utilities.
  if (!CUtilFunc::GetAIOPath(folder)) folder = center::util::ownFolder();
  // Joined without a separator, so either folder has to end with a backslash.
  command = folder + "pnqtaiox.exe";
  return 1;
}

int CLaunchUtil::PreFaxSetup() {
  // Written before the search, so the setting is 1 even when the fax program turns out to be
  // running already.
  UpdateRegForFax(1);
  return FindProcessByName(CString(kRunningFaxProgram)) != -1 ? 1 : 0;
}

// Acts only on a fax launch that failed, and then writes 0 whatever the setting was before.
void CLaunchUtil::PostCreate(PROCESS_TYPE type, int started) {
  if (type == PROCESS_FAX && !started) UpdateRegForFax(0);
}

// Create() opens the key or makes it if it is missing. A registry failure is logged and goes no
// further, so a launch continues without the setting.
void CLaunchUtil::UpdateRegForFax(unsigned long value) {
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_ALL_ACCESS);
    const DWORD number = static_cast<DWORD>(value);
    registry.Write(kFaxSetting, reinterpret_cast<const BYTE*>(&number), sizeof number, REG_DWORD);
  } catch (CRegistryException* error) {
    // The exception arrives as a pointer and has to be released by the handler.
    error->Delete();
    CString text;
    text.Format("%s %s %s", "Write data to registry", kFaxSetting, "failed.\n");
    CSpy().OutputData(text);
  }
}

int CLaunchUtil::LaunchInterface(PROCESS_TYPE type, int waitMs, int onlyIfNotRunning) {
  Command command;
  // PreFaxSetup() stands first in the condition below, so the setting is written whether or not
  // the caller asks about a running program.
  if (type == PROCESS_FAX) {
    // A running fax program is told apart only when the caller asks; else
    // the fax program's own command starts.
    if (PreFaxSetup() && onlyIfNotRunning) return kNotStarted;
    command = faxCommand();
  } else if (type == PROCESS_EDIT_SCAN) {
    command = editScanCommand();
  } else {
    PostCreate(type, 0);
    return kNotStarted;
  }
  bool started = false;
  Create(command, waitMs, &started);
  // Has to be read straight after Create(), because PostCreate() goes to the registry and may
  // change the last error. The result is 0 for a program that started and became idle, and 2, for
  // example, for a missing file.
  const int result = static_cast<int>(GetLastError());
  if (!started) PostCreate(type, 0);
  return result;
}

// ------------------------------------------------------- processes, windows

int CLaunchUtil::CompareProcessName(const char* path, const char* name) {
  // Compares only what follows the last backslash, without regard to case: "C:\X\FaxCtr.exe"
  // matches "faxctr.EXE" but not "FaxCtr".
  if (!path || !name) return 0;
  const char* last = std::strrchr(path, '\\');
  return platform::equalsIgnoreCase(last ? last + 1 : path, name) ? 1 : 0;
}

int CLaunchUtil::GetProcessName(unsigned long /*pid*/, CString& name) {
  name.Empty();
  return 0;
}

// Answers the id of the first match in the snapshot, or -1 when there is none or no snapshot could
// be taken.
int CLaunchUtil::FindProcessByName(const CString& name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE || !snapshot) return -1;
  PROCESSENTRY32 entry{};
  // Process32First fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  int found = -1;
  // After a match the loop still steps to the next entry before it tests `found`, so the id has to
  // be copied out of `entry` at once.
  for (BOOL more = Process32First(snapshot, &entry); more && found == -1; more = Process32Next(snapshot, &entry))
    if (CompareProcessName(entry.szExeFile, name)) found = static_cast<int>(entry.th32ProcessID);
  CloseHandle(snapshot);
  return found;
}

BOOL CALLBACK CLaunchUtil::EnumWindowProc(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // TRUE continues the enumeration, and the FALSE below ends it at the first top-level window of
  // the process.
  if (owner != search->processId) return TRUE;
  search->found = window;
  return FALSE;
}

// Does nothing for a process that has no window yet.
void CLaunchUtil::KeepWindowToTop(unsigned long pid) {
  WindowSearch search{static_cast<DWORD>(pid), nullptr};
  EnumWindows(&CLaunchUtil::EnumWindowProc, reinterpret_cast<LPARAM>(&search));
  if (search.found) BringWindowToTop(search.found);
}

void CLaunchUtil::ProcessMessage() {
  // At most 20 messages a round, so a busy queue cannot keep waitForEnd() from looking at the
  // process again. PeekMessageA does not block when the queue is empty.
  for (int i = 0; i < 20; ++i) {
    MSG message{};
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
