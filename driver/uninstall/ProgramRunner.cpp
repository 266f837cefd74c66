/*
 * Starts outside programs for the uninstall, decides which INF commands may run, and waits for a
 * program's end while the uninstaller's windows stay responsive. An INF line goes from
 * RunExecuteLines to ParseExecuteCommand, which refuses it or fills a ProgramCall, and then to
 * RunAndWait; unstQMX starts its one fixed program itself and shares just the waiting loop.
 * SetProgramFilesDirId has to be applied to the INF before its lines are read, because directory
 * ids are replaced as the text is fetched. A refused, failed or timed-out command does not keep
 * the following lines from running.
 */
#include "driver/uninstall/ProgramRunner.h"

#include "driver/uninstall/Model.h"
#include "driver/uninstall/UnstLog.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace uninstall {
namespace {

// Empties the queue instead of taking one message: MsgWaitForMultipleObjects wakes for input that
// arrived since the queue was last looked at, so messages left behind would not wake it again.
void dispatchWaitingMessages() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Waits for the process's end, at most `milliseconds`, dispatching the
// thread's messages meanwhile; true when it ended.
bool waitForEnd(HANDLE process, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    // The unsigned difference stays right when the tick count wraps. Past the next test it is
    // below the limit, so the remaining time cannot underflow: with a limit of 300 ms and 120
    // gone, the next wait is 180.
    const DWORD elapsed = GetTickCount() - start;
    // A last look, for a program that ended while messages were being dispatched beyond the limit.
    if (elapsed >= milliseconds) return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    const DWORD woken = MsgWaitForMultipleObjects(1, &process, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) return true;
    // With one handle, index 1 means that input is waiting. A time-out or a failed wait leaves the
    // loop as "not ended".
    if (woken != WAIT_OBJECT_0 + 1) return false;
    dispatchWaitingMessages();
  }
}

// The buffer starts zeroed, so a query that writes nothing gives an empty folder.
std::string folderOf(UINT (*query)(LPSTR, UINT)) {
  char folder[MAX_PATH] = {};
  query(folder, sizeof folder);
  return folder;
}

// The length test comes first so that the character after the folder exists, with at least one
// more behind it. Asking for the backslash keeps "C:\Program Files\Nuvela K4700\x.exe" from
// counting as below "C:\Program Files\Nuvela K470".
bool startsWithFolder(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() + 1 &&
         platform::equalsIgnoreCase(path.substr(0, folder.size()), folder) && path[folder.size()] == '\\';
}

// Whether `program` is one of the driver's recorded files, directly in one
// of the folders the driver's files go to.
bool isRecordedDriverFile(const std::string& program, const std::vector<FileListEntry>& recorded) {
  const std::size_t slash = program.rfind('\\');
  if (slash == std::string::npos) return false;
  // The folder keeps its final backslash and is compared as a whole, so a subfolder does not pass
  // for its parent.
  const std::string folder = program.substr(0, slash + 1);
  const std::string name = program.substr(slash + 1);
  const std::string system = folderOf(GetSystemDirectoryA);
  // Without the system folder just the bare suffixes would be left to compare with.
  if (system.empty()) return false;
  const bool driverFolder = std::any_of(std::begin(kDriverFolders), std::end(kDriverFolders), [&](const char* suffix) {
    return platform::equalsIgnoreCase(folder, system + suffix);
  });
  return driverFolder && std::any_of(recorded.begin(), recorded.end(), [&](const FileListEntry& entry) {
           return platform::equalsIgnoreCase(entry.name, name);
         });
}

}  // namespace

std::string ProgramFilesDir() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return {};
  char value[260] = {};
  // One byte is held back so that the zeroed buffer still ends in a NUL when the stored string has
  // none. A value of more than 259 bytes fails the query and counts as absent.
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, "ProgramFilesDir", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

bool RunAndWait(const ProgramCall& call, bool wait, DWORD milliseconds) {
  std::string commandLine = platform::quoteArgument(call.program);
  for (const std::string& argument : call.arguments) commandLine.append(" ").append(platform::quoteArgument(argument));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNA;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(call.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      NORMAL_PRIORITY_CLASS | DETACHED_PROCESS, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  bool ended = true;
  if (wait)
    ended = waitForEnd(process.hProcess, milliseconds == 0 ? kLongestWaitMs : std::min(milliseconds, kLongestWaitMs));
  // Closing the handle does not end the program; after a time-out it runs on by itself.
  CloseHandle(process.hProcess);
  return ended;
}

bool ParseExecuteCommand(const std::string& command, const std::vector<FileListEntry>& recorded, ProgramCall& call) {
  // Lowering ASCII letters keeps the length, so a position found here also fits the original
  // command.
  std::string lower = platform::toLowerAscii(command);
  std::size_t end = std::string::npos;
  for (std::size_t at = lower.find(".exe"); at != std::string::npos; at = lower.find(".exe", at + 1)) {
    // In "x.exec.exe -u" the first hit is followed by "c" and passed over; the second, at 6, is
    // followed by a blank and gives an end of 10.
    if (at + 4 == lower.size() || lower[at + 4] == ' ' || lower[at + 4] == '\t') {
      end = at + 4;
      break;
    }
  }
  if (end == std::string::npos) return false;
  std::size_t begin = command.find_first_not_of(" \t");
  std::string program = command.substr(begin, end - begin);
  // The folder tests below compare spelling, so a path that could lead elsewhere than it reads is
  // refused first.
  if (program.find("..") != std::string::npos || program.find('/') != std::string::npos) return false;
  // Without a programs folder this stays empty, which startsWithFolder refuses; just the recorded
  // driver files can then pass.
  const std::string modelFolder = ProgramFilesDir().empty() ? "" : ProgramFilesDir() + "\\" + kModelName;
  // Anything else in the system's folders is not the product's: their
  // other programs, and a program planted in a folder anyone may write to
  // (the Windows folder's Temp), never run.
  if (!startsWithFolder(program, modelFolder) && !isRecordedDriverFile(program, recorded)) return false;
  // The result is written from here on, so a refusal leaves the caller's ProgramCall as it was.
  call.program = program;
  // The arguments by the system's rules, behind a stand-in program name.
  call.arguments = platform::splitCommandLine("x " + command.substr(end));
  call.arguments.erase(call.arguments.begin());
  return true;
}

void SetProgramFilesDirId(HINF inf) {
  const std::string folder = ProgramFilesDir();
  if (!folder.empty()) SetupSetDirectoryIdA(inf, 32768, folder.c_str());
}

void RunExecuteLines(HINF inf, const char* section, const char* key, const std::vector<FileListEntry>& recorded) {
  INFCONTEXT line{};
  if (!SetupFindFirstLineA(inf, section, key, &line)) {
    UnstLog("Could not find Pre/Post Execute section \n");
    return;
  }
  // In a do-while, "continue" goes to the condition, so a skipped line still moves on to the next
  // match.
  do {
    char text[260] = {};
    // A line too long for the buffer fails here and is passed over.
    if (!SetupGetLineTextA(&line, nullptr, nullptr, nullptr, text, sizeof text, nullptr)) continue;
    const std::string fields = text;
    const auto comma = fields.find(',');
    if (comma == std::string::npos) continue;  // no command field
    // The command ends at a second comma. Without one the count becomes huge and substr stops at
    // the end of the text.
    const std::string command = fields.substr(comma + 1, fields.find(',', comma + 1) - comma - 1);
    UnstLog(" Execute: %s\n", command.c_str());
    ProgramCall call;
    if (!ParseExecuteCommand(command, recorded, call)) {
      UnstLog(" Execute: refused <%s>: not a program of the product or the system\n", command.c_str());
      continue;
    }
    // The limit counts in whole seconds: less than one (500 ms) is none,
    // and the program is waited for to its end.
    const long limit = std::strtol(fields.substr(0, comma).c_str(), nullptr, 0) / 1000 * 1000;
    // The number may be hexadecimal: 0x2710 is read as 10000. 2999 becomes 2000, and a negative
    // limit is clamped to 0, which RunAndWait takes as its longest wait.
    RunAndWait(call, true, static_cast<DWORD>(std::clamp(limit, 0L, static_cast<long>(kLongestWaitMs))));
  } while (SetupFindNextMatchLineA(&line, key, &line));
}

// A failed start and a time-out are logged and not returned, so the caller goes on either way.
void unstQMX() {
  UnstLog("Uninstall QMX start\n");
  const std::string path = folderOf(GetSystemDirectoryA) + "\\pnqtcoms.exe";
  UnstLog("UnstQMX: Torvik unreg CreateProcess <%s %s>\n", path.c_str(), "-uninstall");
  char commandLine[] = "-uninstall";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(path.c_str(), commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS | DETACHED_PROCESS,
                      nullptr, nullptr, &startup, &process)) {
    UnstLog("unstQMX: CreateProcess <%s> failed with code %lu\n", path.c_str(),
            static_cast<unsigned long>(GetLastError()));
    return;
  }
  CloseHandle(process.hThread);
  UnstLog("unstQMX: CreateProcess for <%s> was successful\n", path.c_str());
  if (waitForEnd(process.hProcess, kServerWaitMs)) UnstLog("unstQMX: Torvik was unregistered\n");
  else
    UnstLog("unstQMX: <%s> did not end within %lu ms; going on\n", path.c_str(),
            static_cast<unsigned long>(kServerWaitMs));
  CloseHandle(process.hProcess);
}

}  // namespace uninstall
