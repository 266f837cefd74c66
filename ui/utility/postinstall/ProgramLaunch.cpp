#include "ui/utility/postinstall/ProgramLaunch.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <algorithm>
#include <cctype>

namespace postinstall {

namespace {

// An installer may run for a long while; a wait never outlasts half an
// hour.
DWORD g_waitBound = 30 * 60 * 1000;

HANDLE CancelEvent() {
  static HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  return event;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Keeps the thread's windows answering while the program runs, their
// dialog keys included (the library's pre-translation, as the host's loop
// reaches it).
void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    CWinThread* thread = AfxGetThread();
    if (thread && thread->PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

CString ProgramFilesFolder() {
  // Read only: a user without administrator rights reads it all the same.
  CRegistry registry;
  if (!registry.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ)) return {};
  char folder[MAX_PATH] = {};
  DWORD size = sizeof folder - 1;
  DWORD type = REG_SZ;
  try {
    registry.Read(reinterpret_cast<BYTE*>(folder), &size, &type, "ProgramFilesDir");
  } catch (CRegistryException* error) {
    g_XkuSpy.OutputData(CString("Could not read ProgramFilesDir from registry"));
    error->Delete();
    folder[0] = '\0';
  }
  try {
    registry.Close();
  } catch (CRegistryException* error) {
    g_XkuSpy.OutputData(CString("Could not close registry"));
    error->Delete();
  }
  return type == REG_SZ || type == REG_EXPAND_SZ ? CString(folder) : CString();
}

std::vector<std::string> AllowedProgramFolders() {
  std::vector<std::string> folders;
  const CString programFiles = ProgramFilesFolder();
  if (!programFiles.IsEmpty()) folders.emplace_back(static_cast<LPCSTR>(programFiles));
  if (g_szMediaRootPath[0] != '\0') folders.emplace_back(g_szMediaRootPath);
  return folders;
}

bool LiesBelow(const std::string& path, const std::vector<std::string>& folders) {
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
  // No part may step out of its folder.
  std::string part;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      if (part == "." || part == "..") return false;
      part.clear();
    } else {
      part += path[i];
    }
  }
  const std::string lowered = Lower(path);
  for (std::string folder : folders) {
    if (folder.empty()) continue;
    if (folder.back() != '\\') folder += '\\';
    folder = Lower(folder);
    if (lowered.size() > folder.size() && lowered.compare(0, folder.size(), folder) == 0) return true;
  }
  return false;
}

util::ProductProgram CommandOf(const std::string& program, const std::string& argumentText) {
  return {program, util::argumentsOf(argumentText)};
}

bool SplitProgramLine(const std::string& line, util::ProductProgram& command) {
  const std::vector<std::string> folders = AllowedProgramFolders();
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  std::string program;
  std::string rest;
  if (line[start] == '"') {
    const std::size_t end = line.find('"', start + 1);
    if (end == std::string::npos) return false;
    program = line.substr(start + 1, end - start - 1);
    rest = line.substr(end + 1);
    if (!IsFile(program) || !LiesBelow(program, folders)) return false;
  } else {
    // The longest run of words that names a program: a file planted where
    // a shorter run leads ("C:\Program" before "C:\Program Files\...")
    // never runs in place of the program the line names.
    for (std::size_t end = line.find_first_of(" \t", start);; end = line.find_first_of(" \t", end + 1)) {
      const std::string candidate = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (IsFile(candidate) && LiesBelow(candidate, folders)) {
        program = candidate;
        rest = end == std::string::npos ? std::string() : line.substr(end);
      }
      if (end == std::string::npos) break;
    }
    if (program.empty()) return false;
  }
  command = CommandOf(program, rest);
  return true;
}

int Launch(const util::ProductProgram& command, bool wait) {
  // Only a program that is there, in the product's folder or on the media.
  if (!IsFile(command.application) || !LiesBelow(command.application, AllowedProgramFolders())) {
    g_XkuSpy.OutputData(CString("Launch Program(): no program in the product folder or on the media"));
    g_XkuSpy.OutputData(CString("CreateProcess() Return Code"));
    g_XkuSpy.OutputData(0);
    return -1;
  }
  // Cleared before the start: a cancel that comes once the program runs
  // ends the wait even if it comes before the wait begins.
  HANDLE cancel = CancelEvent();
  if (wait) ResetEvent(cancel);
  HANDLE process = nullptr;
  if (!util::startProductProgram(command, wait ? &process : nullptr)) {
    g_XkuSpy.OutputData(CString("CreateProcess() Return Code"));
    g_XkuSpy.OutputData(0);
    return -1;
  }
  if (!wait) {
    g_XkuSpy.OutputData(CString("CreateProcess() Return Code"));
    g_XkuSpy.OutputData(1);
    return -1;
  }
  const HANDLE handles[] = {process, cancel};
  const DWORD started = GetTickCount();
  int result = 0;
  for (;;) {
    const DWORD spent = GetTickCount() - started;
    if (spent >= g_waitBound) {
      g_XkuSpy.OutputData(CString("Launch Program(): the program outlived the wait"));
      break;
    }
    const DWORD answer = MsgWaitForMultipleObjects(2, handles, FALSE, g_waitBound - spent, QS_ALLINPUT);
    if (answer == WAIT_OBJECT_0) {
      result = 1;
      break;
    }
    if (answer == WAIT_OBJECT_0 + 1) {
      g_XkuSpy.OutputData(CString("Launch Program(): the wait was cancelled"));
      break;
    }
    if (answer == WAIT_OBJECT_0 + 2) PumpMessages();
    else if (answer != WAIT_TIMEOUT) break;
  }
  CloseHandle(process);
  g_XkuSpy.OutputData(CString("CreateProcess() Return Code"));
  g_XkuSpy.OutputData(result);
  return result;
}

DWORD ProgramWaitBound() { return g_waitBound; }
void SetProgramWaitBound(DWORD milliseconds) { g_waitBound = milliseconds; }
void CancelProgramWait() { SetEvent(CancelEvent()); }

int StartProgram(const CString& program, const CString& argumentText, BOOL wait) {
  g_XkuSpy.OutputData(CString("launch program file exe"));
  g_XkuSpy.OutputData(program + argumentText);
  return Launch(CommandOf(static_cast<LPCSTR>(program), static_cast<LPCSTR>(argumentText)), wait != FALSE);
}

}  // namespace postinstall
